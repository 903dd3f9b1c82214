#pragma once
// ContactEvent: one report of a step about a pair of colliders, read after
// PhysicsWorld::Step returns (never during it).
//
// - Enter: the pair started touching during the step.
// - Stay: the pair was touching after the step and did not start this step.
// - Exit: the pair stopped touching: during the step, or since the previous
//   step because a collider or body was destroyed, disabled, turned
//   kinematic or moved to a layer that ignores the other. Such an Exit comes
//   with the next step's events and may name a collider that is already gone.
//
// A collider made of several pieces (an egg) counts as one: Enter when its
// first piece touches, Exit when its last piece lets go. Sides are ordered
// the same way for every event of a pair.

#include "platform/engine/Math.h"
#include "platform/physics/BodyId.h"
#include "platform/physics/ColliderId.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace kav {

struct ContactEvent {
    enum class Kind { Enter, Stay, Exit };
    static constexpr int MAX_POINTS = 4;

    struct Side {
        ColliderId collider;
        BodyId body;
        uint64_t colliderOwner = 0;
        uint64_t bodyOwner = 0;
        /// The collider's tag; stays readable for the world's lifetime.
        std::string_view tag;
        /// Set during delivery to the contact handler: this side was destroyed
        /// (now or by a handler earlier in the same delivery). Its tokens and tag
        /// are still those it had.
        bool gone = false;
    };

    Kind kind = Kind::Enter;
    Side a, b;
    /// Either collider is a trigger: no points, nothing was pushed.
    bool isTrigger = false;
    /// Unit normal in world space pointing from a toward b; zero without points.
    Vector2 normal{};
    /// Contact points in world units (midway between the two surfaces). Exit
    /// events usually have none.
    std::array<Vector2, MAX_POINTS> points{};
    int pointCount = 0;
    /// Velocity of b minus velocity of a at the first point (at the bodies'
    /// centres without points). For Enter it is taken before the step resolved
    /// the impact, so it is the closing speed.
    Vector2 relativeVelocity{};

    /// The same event seen from b: sides swapped, normal and velocity reversed.
    ContactEvent Flipped() const {
        ContactEvent e = *this;
        e.a = b;
        e.b = a;
        e.normal = -normal;
        e.relativeVelocity = -relativeVelocity;
        return e;
    }
};

}  // namespace kav
