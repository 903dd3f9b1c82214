/*
 * Supplies UiTweener with the object's local position, so a move is relative to the parent.
 */
#include "platform/ui/UiTweenPosition.h"

#include "platform/engine/GameObject.h"

namespace kav {

UiTweenPosition* UiTweenPosition::Begin(GameObject* object, float duration, Vector3 to) {
    if (!object) return nullptr;
    auto* tw = object->GetComponent<UiTweenPosition>();
    if (!tw) tw = object->AddComponent<UiTweenPosition>();
    // Taken from the transform as it stands, so a new move begun during an old one starts where
    // the object is now.
    tw->from = object->transform.localPosition();
    tw->to = to;
    tw->duration = duration;
    tw->ResetToBeginning();
    tw->PlayForward();
    return tw;
}

void UiTweenPosition::SetStartToCurrentValue() { from = transform().localPosition(); }
void UiTweenPosition::SetEndToCurrentValue() { to = transform().localPosition(); }

void UiTweenPosition::Apply(float t) { transform().SetLocalPosition(t == 1 ? to : from + (to - from) * t); }

}  // namespace kav
