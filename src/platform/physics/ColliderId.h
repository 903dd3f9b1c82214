#pragma once
// ColliderId: a checkable handle to a collider of one PhysicsWorld (one
// collider may be several convex pieces inside the world). Like BodyId it
// outlives what it names; PhysicsWorld::IsValid tells whether it is live.

#include <cstdint>

namespace kav {

struct ColliderId {
    uint32_t index = 0;
    uint32_t generation = 0;  // 0 never names a collider

    constexpr bool IsNull() const { return generation == 0; }
    constexpr bool operator==(const ColliderId&) const = default;
};

}  // namespace kav
