#pragma once
// Collision: what a behaviour hears of a contact of its object's rigid body
// or collider, after the physics step (OnCollisionEnter/Stay/Exit). Always
// seen from the receiver: `collider`, `rigidbody` and `gameObject` are the
// OTHER side. An Exit may name something already destroyed: then those are
// null and only `tag` and `otherGone` tell what it was.

#include <array>
#include <string>

#include "platform/engine/Math.h"

namespace kav {

class Collider;
class Rigidbody;
class GameObject;

struct ContactPoint {
    Vector2 point;   ///< world units
    Vector2 normal;  ///< unit, pointing from the other side toward the receiver
};

struct Collision {
    Collider* collider = nullptr;     ///< the other collider
    Rigidbody* rigidbody = nullptr;   ///< the other body's component, if it has one
    GameObject* gameObject = nullptr; ///< the other collider's object
    std::string tag;                  ///< the other collider's tag
    bool otherGone = false;
    Collider* thisCollider = nullptr; ///< the receiver's own collider of this contact
    std::array<ContactPoint, 4> contacts{};
    int contactCount = 0;
    /// Velocity of the other side relative to the receiver at the first point.
    Vector2 relativeVelocity;

    const ContactPoint& GetContact(int i) const { return contacts[static_cast<size_t>(i)]; }
};

}  // namespace kav
