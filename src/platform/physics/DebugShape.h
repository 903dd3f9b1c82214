#pragma once
// DebugShape: one convex piece of a collider in world coordinates, handed out
// by PhysicsWorld::ForEachShape for a debug overlay.

#include "platform/engine/Math.h"
#include "platform/physics/BodyDef.h"
#include "platform/physics/ColliderId.h"
#include "platform/physics/ConvexPieces.h"

#include <array>

namespace kav {

struct DebugShape {
    enum class Kind { Circle, Polygon };
    static constexpr int MAX_VERTICES = ConvexPieces::MAX_VERTICES;

    Kind kind = Kind::Polygon;
    BodyDef::Type bodyType = BodyDef::Type::Dynamic;
    bool isTrigger = false;
    bool awake = true;
    int layer = 0;
    ColliderId collider;
    Vector2 center{};  // Circle
    float radius = 0;  // Circle
    std::array<Vector2, MAX_VERTICES> vertices{};  // Polygon, counter-clockwise
    int vertexCount = 0;
};

}  // namespace kav
