#pragma once
// Rigidbody: puts its object under the scene's physics. The body starts at
// the object's transform; after every step the transform follows the body.
// Writing the transform of a dynamic body teleports it; a kinematic body
// follows its transform (so tweens move it) and pushes what it meets.
// Colliders on the object and its children attach to the nearest Rigidbody
// above them. Set `mass` etc. on the component before or after creation.
//
// The fight's units: world units, seconds, degrees; mass as authored.

#include <cstdint>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/physics/BodyId.h"

namespace kav {

class PhysicsWorld;
class Collider;

enum class ForceMode {
    Force,           ///< mass × units/s², over the next step
    Acceleration,    ///< units/s², over the next step, whatever the mass
    Impulse,         ///< mass × units/s, at once
    VelocityChange,  ///< units/s, at once, whatever the mass
};

class Rigidbody : public Component {
public:
    ~Rigidbody() override;

    float mass() const { return mass_; }
    void SetMass(float mass);
    bool isKinematic() const { return kinematic_; }
    void SetKinematic(bool kinematic);
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool use);
    void SetGravityScale(float scale);
    void SetLinearDamping(float damping);
    void SetAngularDamping(float damping);
    void SetFixedRotation(bool fixed);
    void SetBullet(bool bullet);

    Vector2 velocity() const;
    void SetVelocity(Vector2 v);
    /// Degrees per second, counter-clockwise positive.
    float angularVelocity() const;
    void SetAngularVelocity(float degreesPerSecond);
    Vector2 position() const;
    float rotation() const;

    void AddForce(Vector2 force, ForceMode mode = ForceMode::Force);
    /// In the body's own axes: x to the right of its up, y along its up.
    void AddRelativeForce(Vector2 localForce, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(Vector2 force, Vector2 worldPoint, ForceMode mode = ForceMode::Force);
    /// Positive turns counter-clockwise.
    void AddTorque(float torque, ForceMode mode = ForceMode::Force);
    /// A blast at `position`: full at the centre, nothing beyond `radius`.
    void AddExplosionForce(float force, Vector3 position, float radius, float upwardsModifier = 0,
                           ForceMode mode = ForceMode::Force);

    BodyId bodyId() const { return body_; }
    PhysicsWorld* world() const { return world_; }
    bool hasBody() const { return !body_.IsNull(); }

    /// Engine use: brings transform and body in line around a step.
    void SyncBeforeStep();
    void SyncAfterStep();
    /// Engine use: where this body comes in the order of syncing (the order
    /// the bodies were made); 0 before it has a body.
    uint64_t stepOrder() const { return stepOrder_; }
    uint64_t ownerToken() const { return token_; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void CreateBody();
    float mass_ = 1;
    bool kinematic_ = false;
    bool useGravity_ = true;
    float gravityScale_ = 1;
    float linearDamping_ = 0;
    float angularDamping_ = 0.05f;
    bool fixedRotation_ = false;
    bool bullet_ = false;
    PhysicsWorld* world_ = nullptr;
    BodyId body_;
    uint64_t token_ = 0;
    uint64_t stepOrder_ = 0;
    unsigned syncedVersion_ = ~0u;
};

}  // namespace kav
