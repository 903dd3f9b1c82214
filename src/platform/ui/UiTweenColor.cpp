/*
 * Supplies UiTweener with the colour of the object's widget; without a widget a run still plays
 * but changes nothing.
 */
#include "platform/ui/UiTweenColor.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/UiWidget.h"

namespace kav {

UiTweenColor* UiTweenColor::Begin(GameObject* object, float duration, Color to) {
    if (!object) return nullptr;
    auto* tw = object->GetComponent<UiTweenColor>();
    if (!tw) tw = object->AddComponent<UiTweenColor>();
    tw->from = tw->value();
    tw->to = to;
    tw->duration = duration;
    // Puts the factor back to 0; a reused tween that had finished would otherwise have no time
    // left to play.
    tw->ResetToBeginning();
    tw->PlayForward();
    return tw;
}

Color UiTweenColor::value() const {
    auto* w = gameObject()->GetComponent<UiWidget>();
    return w ? w->color : Color::White();
}

void UiTweenColor::Apply(float t) {
    if (auto* w = gameObject()->GetComponent<UiWidget>()) w->color = t == 1 ? to : Color::Lerp(from, to, t);
}

}  // namespace kav
