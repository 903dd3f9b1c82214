#pragma once
// BodyDef: everything a body starts with, passed to PhysicsWorld::CreateBody.
// World units; angles in degrees, positive counter-clockwise (an egg at angle
// θ has its up axis at (−sin θ, cos θ)).

#include "platform/engine/Math.h"

#include <cstdint>

namespace kav {

struct BodyDef {
    /// Static bodies never move; kinematic bodies move only where they are
    /// put (or by the velocity they are given) and are not pushed by anything;
    /// dynamic bodies are moved by forces, gravity and contacts.
    enum class Type { Static, Kinematic, Dynamic };

    Type type = Type::Dynamic;
    /// Position of the body's origin (not its centre of mass).
    Vector2 position{};
    float angle = 0;  // degrees
    Vector2 linearVelocity{};
    float angularVelocity = 0;  // degrees per second
    /// The body's mass, whatever its colliders' densities add up to; the
    /// densities only share it out (they place the centre of mass and give the
    /// rotational inertia). Must be greater than 0. Static and kinematic
    /// bodies keep it for when they become dynamic.
    float mass = 1;
    bool useGravity = true;
    float gravityScale = 1;  // applies while useGravity is on
    float linearDamping = 0;
    float angularDamping = 0;
    bool fixedRotation = false;
    /// Continuous collision against other dynamic bodies (fast small objects).
    bool bullet = false;
    /// A disabled body takes part in nothing: no contacts, no queries, no motion.
    bool enabled = true;
    bool allowSleep = true;
    /// The wrapper's token for this body, handed back in contacts and hits.
    uint64_t owner = 0;
};

}  // namespace kav
