/*
 * Eases an object's local position toward a target. Begin aims and enables the mover, and Update
 * takes one step a frame until it arrives, moving through MoveKeepingClip so a panel's clip offset
 * follows.
 */
#include "platform/ui/UiSpringMover.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/ui/UiPanel.h"

#include <cmath>

namespace kav {

UiSpringMover* UiSpringMover::Begin(GameObject* object, Vector3 target, float strength) {
    if (!object) return nullptr;
    UiSpringMover* m = object->GetComponent<UiSpringMover>();
    if (!m) m = object->AddComponent<UiSpringMover>();
    m->target = target;
    m->strength = strength;
    m->SetEnabled(true);
    return m;
}

void UiSpringMover::MoveKeepingClip(GameObject* object, Vector3 delta) {
    Transform& t = object->transform;
    t.SetLocalPosition(t.localPosition() + delta);
    if (UiPanel* p = object->GetComponent<UiPanel>()) {
        // The offset is in the panel's own units; its position in its parent's.
        Vector3 s = t.localScale();
        // With a scale of 2, a move of 10 takes 5 off the offset. An axis scaled to nearly zero
        // keeps its offset, which avoids the division.
        p->clipOffset -= Vector2{std::fabs(s.x) > 1e-6f ? delta.x / s.x : 0, std::fabs(s.y) > 1e-6f ? delta.y / s.y : 0};
    }
}

void UiSpringMover::Update() {
    const float dt = ignoreTimeScale ? Time::unscaledDeltaTime : Time::deltaTime;
    Vector3 pos = transform().localPosition();
    Vector3 gap = target - pos;
    Vector3 step;
    if (gap.Magnitude() < 0.01f) {
        step = gap;
    } else {
        const float f = 1.f - std::exp(-strength * dt);
        step = gap * f;
    }
    MoveKeepingClip(gameObject(), step);
    if ((target - transform().localPosition()).Magnitude() < 0.01f) {
        MoveKeepingClip(gameObject(), target - transform().localPosition());
        // Disabled before the event, so a handler that calls Begin again leaves the mover running.
        SetEnabled(false);
        onFinished.Raise(this);
    }
}

}  // namespace kav
