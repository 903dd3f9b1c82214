#pragma once
// SimpleStalker: keeps its object with another one, every physics step.
// - Plain mode: its object stands at the followed object's position plus
//   `offsetFollow`.
// - Smoothed mode (SetTranformToFallow with no offset): x and y move 30% of
//   the way to the followed object's each step, z stays, and the behaviour
//   switches itself off 2.5 s later.
// It does nothing while nothing is followed, so an instance acts only where
// `transformToFollow` is set on it.

#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"

namespace kav {

class GameObject;

class SimpleStalker : public Behaviour {
public:
    static constexpr float SMOOTH_FOLLOW_FRACTION = 0.3f;
    static constexpr float SMOOTH_FOLLOW_DURATION = 2.5f;

    /// The followed object (a handle: following stops when it is destroyed).
    Ref<GameObject> transformToFollow;
    Vector3 offsetFollow{};

    /// Follows `tranformFollow` at `offsetFollowing` (plain mode).
    void SetTranformToFallow(GameObject* tranformFollow, Vector3 offsetFollowing);
    /// Follows `tranformFollow` smoothly for 2.5 s, then stops.
    void SetTranformToFallow(GameObject* tranformFollow);

    bool smoothed() const { return smoothed_; }

protected:
    void FixedUpdate() override;

private:
    bool smoothed_ = false;
};

}  // namespace kav
