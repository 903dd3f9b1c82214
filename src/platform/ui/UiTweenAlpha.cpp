/*
 * Supplies UiTweener with an alpha to move, preferring the object's widget and turning to its
 * panel only when there is no widget.
 */
#include "platform/ui/UiTweenAlpha.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/UiPanel.h"
#include "platform/ui/UiWidget.h"

namespace kav {

UiTweenAlpha* UiTweenAlpha::Begin(GameObject* object, float duration, float to) {
    if (!object) return nullptr;
    auto* tw = object->GetComponent<UiTweenAlpha>();
    if (!tw) tw = object->AddComponent<UiTweenAlpha>();
    // Read before the reset, which shows `from`: a fade interrupted at 0.4 goes on from 0.4
    // without a jump.
    tw->from = tw->value();
    tw->to = to;
    tw->duration = duration;
    tw->ResetToBeginning();
    tw->PlayForward();
    return tw;
}

float UiTweenAlpha::value() const {
    if (auto* w = widget_.Of(*gameObject())) return w->alpha();
    if (auto* p = panel_.Of(*gameObject())) return p->alpha;
    return 1;
}

void UiTweenAlpha::Apply(float t) {
    const float a = t == 1 ? to : from + (to - from) * t;
    if (auto* w = widget_.Of(*gameObject())) w->SetAlpha(a);
    else if (auto* p = panel_.Of(*gameObject())) p->alpha = a;
}

}  // namespace kav
