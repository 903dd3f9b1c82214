#pragma once
// RayHit: where a ray from PhysicsWorld::RayCast met a collider.

#include "platform/engine/Math.h"
#include "platform/physics/BodyId.h"
#include "platform/physics/ColliderId.h"

#include <cstdint>

namespace kav {

struct RayHit {
    Vector2 point{};   // world units
    Vector2 normal{};  // unit surface normal at the point, facing the ray's origin
    float distance = 0;  // from the origin, world units
    float fraction = 0;  // distance / maxDistance of the cast
    ColliderId collider;
    BodyId body;
    uint64_t colliderOwner = 0;
    uint64_t bodyOwner = 0;
};

}  // namespace kav
