/*
 * Supplies UiTweener with the fill amount of the object's sprite, looked up again on each step.
 */
#include "platform/ui/UiTweenFill.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/UiSprite.h"

namespace kav {

UiTweenFill* UiTweenFill::Begin(GameObject* object, float duration, float to) {
    if (!object) return nullptr;
    auto* tw = object->GetComponent<UiTweenFill>();
    if (!tw) tw = object->AddComponent<UiTweenFill>();
    tw->from = tw->value();
    tw->to = to;
    tw->duration = duration;
    tw->ResetToBeginning();
    tw->PlayForward();
    return tw;
}

float UiTweenFill::value() const {
    auto* s = gameObject()->GetComponent<UiSprite>();
    return s ? s->fillAmount : 1.f;
}

void UiTweenFill::Apply(float t) {
    // The end value is assigned as it is, because from + (to - from) can miss `to` slightly in
    // float rounding.
    if (auto* s = gameObject()->GetComponent<UiSprite>()) s->fillAmount = t == 1 ? to : from + (to - from) * t;
}

}  // namespace kav
