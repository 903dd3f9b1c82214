#pragma once
// ColliderDef: the shape and material of one collider, passed to
// PhysicsWorld::AddCollider. Lengths in world units in the body's own frame,
// angles in degrees. Build one with the Circle/Box/Polygon/Egg helpers and
// then set the material fields.

#include "platform/engine/Math.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kav {

struct ColliderDef {
    enum class Shape {
        Circle,   // radius around offset
        Box,      // halfExtents around offset, turned by angle
        Polygon,  // the convex hull of points; hulls of more than ConvexPieces::MAX_VERTICES corners are split into pieces
        Egg,      // the egg outline of EggOutline, eggWidth by eggHeight around offset, head toward +y
    };

    Shape shape = Shape::Circle;
    float radius = 0.5f;
    Vector2 halfExtents{0.5f, 0.5f};
    float angle = 0;  // Box only, degrees
    Vector2 offset{};  // centre of the circle, box or egg in the body's frame; moves polygon points too
    std::vector<Vector2> points;  // Polygon only, body frame
    float eggWidth = 1.0f;
    float eggHeight = 1.3f;

    float friction = 0.2f;
    float restitution = 0;
    /// Only shares out the body's mass among its colliders (see BodyDef::mass).
    float density = 1;
    /// A trigger reports contacts but pushes nothing and carries no mass.
    bool isTrigger = false;
    int layer = 0;  // 0..31, see PhysicsWorld::SetLayerCollision
    std::string tag;
    /// The wrapper's token for this collider, handed back in contacts and hits.
    uint64_t owner = 0;

    static ColliderDef Circle(float radius, Vector2 offset = {}) {
        ColliderDef d;
        d.shape = Shape::Circle;
        d.radius = radius;
        d.offset = offset;
        return d;
    }
    static ColliderDef Box(Vector2 halfExtents, Vector2 offset = {}, float angle = 0) {
        ColliderDef d;
        d.shape = Shape::Box;
        d.halfExtents = halfExtents;
        d.offset = offset;
        d.angle = angle;
        return d;
    }
    static ColliderDef Polygon(std::vector<Vector2> points) {
        ColliderDef d;
        d.shape = Shape::Polygon;
        d.points = std::move(points);
        return d;
    }
    static ColliderDef Egg(float width, float height, Vector2 offset = {}) {
        ColliderDef d;
        d.shape = Shape::Egg;
        d.eggWidth = width;
        d.eggHeight = height;
        d.offset = offset;
        return d;
    }
};

}  // namespace kav
