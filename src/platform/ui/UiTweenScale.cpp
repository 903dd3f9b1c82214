/*
 * Supplies UiTweener with the object's local scale, each axis moving on its own.
 */
#include "platform/ui/UiTweenScale.h"

#include "platform/engine/GameObject.h"

namespace kav {

UiTweenScale* UiTweenScale::Begin(GameObject* object, float duration, Vector3 to) {
    if (!object) return nullptr;
    auto* tw = object->GetComponent<UiTweenScale>();
    // A tween already on the object is reused, and keeps its ease, delay and style; only the ends
    // and the duration are set here.
    if (!tw) tw = object->AddComponent<UiTweenScale>();
    tw->from = object->transform.localScale();
    tw->to = to;
    tw->duration = duration;
    tw->ResetToBeginning();
    tw->PlayForward();
    return tw;
}

void UiTweenScale::SetStartToCurrentValue() { from = transform().localScale(); }
void UiTweenScale::SetEndToCurrentValue() { to = transform().localScale(); }

void UiTweenScale::Apply(float t) { transform().SetLocalScale(t == 1 ? to : from + (to - from) * t); }

}  // namespace kav
