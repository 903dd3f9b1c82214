#pragma once
// PhysicsWorld: the rigid-body world of one scene (Box2D underneath, hidden).
// World units, x across, y up; angles in degrees and angular speeds in
// degrees per second, positive counter-clockwise (at angle θ a body's up axis
// is (−sin θ, cos θ)). Forces are mass × units/s², impulses mass × units/s,
// torques mass × units² × radians/s² (the usual physical units).
//
// Who calls what, when:
// - Main thread only. The owner (the engine's scene) calls Step once per
//   fixed physics step. Step runs the solver, then hands the step's contact
//   events to the contact handler, in order, and returns.
// - Everything else may be called between steps, including from the
//   contact handler. While the handler runs, DestroyBody and DestroyCollider
//   only mark their target: it reads as not valid at once, later events that
//   name it are still delivered with that side's `gone` set, and it is really
//   taken out of the world when delivery ends. Other changes apply at once.
// - Every operation on an id that is not valid (never made, destroyed, or of
//   a destroyed body) logs a warning and does nothing (getters give zero).
//
// Bodies and colliders are referred to by BodyId / ColliderId; owner tokens
// (BodyDef::owner, ColliderDef::owner) let the wrapper map them back.

#include "platform/engine/Math.h"
#include "platform/physics/BodyDef.h"
#include "platform/physics/BodyId.h"
#include "platform/physics/ColliderDef.h"
#include "platform/physics/ColliderId.h"
#include "platform/physics/ContactEvent.h"
#include "platform/physics/DebugShape.h"
#include "platform/physics/RayHit.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace kav {

struct WorldState;

class PhysicsWorld {
public:
    static constexpr int LAYER_COUNT = 32;
    static constexpr uint32_t ALL_LAYERS = 0xffffffffu;
    static constexpr int VELOCITY_ITERATIONS = 8;
    static constexpr int POSITION_ITERATIONS = 3;

    using ContactHandler = std::function<void(const ContactEvent&)>;
    using ShapeVisitor = std::function<void(const DebugShape&)>;

    explicit PhysicsWorld(Vector2 gravity = {0, -9.81f});
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // ---- World --------------------------------------------------------------

    void SetGravity(Vector2 gravity);
    Vector2 GetGravity() const;

    /// Whether colliders on layers a and b meet (symmetric; every pair meets
    /// at first). Pairs already touching that stop meeting end with an Exit.
    void SetLayerCollision(int a, int b, bool collide);
    bool GetLayerCollision(int a, int b) const;

    /// Advances the world by dt seconds (dt > 0) and then delivers the step's
    /// contact events to the handler. Must not be called from the handler.
    void Step(float dt);

    /// The function Step hands each contact event to, after the solver has
    /// finished. Replacing it from inside the handler takes effect next step.
    void SetContactHandler(ContactHandler handler);
    /// The events of the last step in delivery order (`gone` flags unset).
    const std::vector<ContactEvent>& StepEvents() const;
    /// True while the contact handler is being called.
    bool IsDelivering() const;

    // ---- Bodies -------------------------------------------------------------

    BodyId CreateBody(const BodyDef& def);
    /// Takes the body and all its colliders out of the world (deferred while
    /// delivering). Touching pairs report Exit with the next step.
    void DestroyBody(BodyId body);
    bool IsValid(BodyId body) const;
    int BodyCount() const;

    uint64_t GetOwner(BodyId body) const;
    BodyDef::Type GetType(BodyId body) const;

    /// Body origin in the world.
    Vector2 GetPosition(BodyId body) const;
    /// Degrees, not wrapped (a body that turned twice reads 720).
    float GetAngle(BodyId body) const;
    Vector2 GetCenterOfMass(BodyId body) const;
    /// Teleports the body (no velocity: a kinematic body moved this way
    /// pushes nothing out of the way, it just appears there). A body already
    /// at that pose (as GetPosition and GetAngle give it) is left alone.
    void SetTransform(BodyId body, Vector2 position, float angle);
    void SetPosition(BodyId body, Vector2 position);
    void SetAngle(BodyId body, float angle);

    /// Moves a kinematic body to the pose during the next Step: the body gets
    /// the velocity that reaches the pose in that one step (so it pushes
    /// dynamic bodies on its way), lands exactly there, and its velocity is
    /// zero again after the step. A later call before the step replaces the
    /// target. On a body that is not kinematic it is a teleport (warning).
    void MoveKinematic(BodyId body, Vector2 position, float angle);

    Vector2 GetLinearVelocity(BodyId body) const;
    void SetLinearVelocity(BodyId body, Vector2 velocity);
    float GetAngularVelocity(BodyId body) const;  // degrees per second
    void SetAngularVelocity(BodyId body, float degreesPerSecond);
    /// Velocity of the body's material at a world point (includes spin).
    Vector2 GetVelocityAtPoint(BodyId body, Vector2 worldPoint) const;

    /// Forces and torques act during the next Step only (then cleared);
    /// impulses change the velocity at once. All of them wake the body and do
    /// nothing on a body that is not dynamic.
    void AddForce(BodyId body, Vector2 force);
    void AddForceAtPosition(BodyId body, Vector2 force, Vector2 worldPoint);
    /// Force given in the body's own axes (x right of its up, y its up).
    void AddRelativeForce(BodyId body, Vector2 localForce);
    /// Velocity changes by impulse / mass.
    void AddImpulse(BodyId body, Vector2 impulse);
    void AddImpulseAtPosition(BodyId body, Vector2 impulse, Vector2 worldPoint);
    void AddRelativeImpulse(BodyId body, Vector2 localImpulse);
    /// Positive torque turns counter-clockwise (toward growing angle).
    void AddTorque(BodyId body, float torque);
    void AddAngularImpulse(BodyId body, float impulse);
    /// A blast at worldPos: the body is pushed along the line from the blast
    /// to its centre of mass, with `force` × (1 − distance / radius) — full at
    /// the centre, falling off linearly, nothing at or beyond `radius`
    /// (radius 0 means full force at any distance). The distance is measured
    /// from worldPos itself; `upwardsModifier` only tilts the push, as if the
    /// blast sat that much lower (−y) than it does, lifting what it throws.
    /// `asImpulse` applies it as an impulse (mass × units/s) instead of a
    /// force for the next step. Applied at the centre of mass: no spin.
    void AddExplosionForce(BodyId body, float force, Vector2 worldPos, float radius, float upwardsModifier = 0,
                           bool asImpulse = false);

    /// Kinematic: stops where it is (velocities zeroed), follows only what it
    /// is told, pushes dynamic bodies and is pushed by nothing; it also stops
    /// touching static and other kinematic bodies (Exit). Back to dynamic it
    /// starts at rest with its mass. Box2D rebuilds the body's contacts on
    /// each switch: touching pairs report Exit now and Enter next step.
    void SetKinematic(BodyId body, bool kinematic);
    bool IsKinematic(BodyId body) const;
    void SetGravityEnabled(BodyId body, bool enabled);
    bool IsGravityEnabled(BodyId body) const;
    void SetGravityScale(BodyId body, float scale);
    /// A disabled body keeps its state but takes part in nothing; its
    /// touching pairs end (Exit) and begin again after it is enabled.
    void SetEnabled(BodyId body, bool enabled);
    bool IsEnabled(BodyId body) const;
    bool IsAwake(BodyId body) const;
    /// mass > 0; keeps the centre of mass where the colliders put it.
    void SetMass(BodyId body, float mass);
    float GetMass(BodyId body) const;
    void SetLinearDamping(BodyId body, float damping);
    void SetAngularDamping(BodyId body, float damping);
    void SetFixedRotation(BodyId body, bool fixed);
    void SetBullet(BodyId body, bool bullet);

    // ---- Colliders ----------------------------------------------------------

    /// Attaches a collider; gives a null id (and a warning) for a shape
    /// without area. The body's mass stays as set; the centre of mass moves.
    ColliderId AddCollider(BodyId body, const ColliderDef& def);
    /// Removes the collider (deferred while delivering).
    void DestroyCollider(ColliderId collider);
    bool IsValid(ColliderId collider) const;
    int ColliderCount() const;
    /// Number of convex pieces the collider is made of in the world.
    int GetPieceCount(ColliderId collider) const;

    BodyId GetBody(ColliderId collider) const;
    std::vector<ColliderId> GetColliders(BodyId body) const;
    uint64_t GetOwner(ColliderId collider) const;
    std::string_view GetTag(ColliderId collider) const;
    void SetTag(ColliderId collider, std::string_view tag);
    int GetLayer(ColliderId collider) const;
    void SetLayer(ColliderId collider, int layer);
    bool IsTrigger(ColliderId collider) const;
    void SetTrigger(ColliderId collider, bool isTrigger);
    void SetFriction(ColliderId collider, float friction);
    void SetRestitution(ColliderId collider, float restitution);

    // ---- Queries ------------------------------------------------------------

    /// The closest collider on a layer of `layerMask` (bit n = layer n) that
    /// the ray from `origin` along `direction` (any length, not zero) meets
    /// within `maxDistance`. A ray ignores a collider that contains its
    /// origin. Triggers count unless hitTriggers is false.
    std::optional<RayHit> RayCast(Vector2 origin, Vector2 direction, float maxDistance,
                                  uint32_t layerMask = ALL_LAYERS, bool hitTriggers = true) const;
    /// Every collider the ray meets, once each at its nearest point, nearest first.
    std::vector<RayHit> RayCastAll(Vector2 origin, Vector2 direction, float maxDistance,
                                   uint32_t layerMask = ALL_LAYERS, bool hitTriggers = true) const;
    /// Colliders on the mask's layers that contain the point / touch the
    /// circle, each once.
    std::vector<ColliderId> OverlapPoint(Vector2 point, uint32_t layerMask = ALL_LAYERS,
                                         bool hitTriggers = true) const;
    std::vector<ColliderId> OverlapCircle(Vector2 center, float radius, uint32_t layerMask = ALL_LAYERS,
                                          bool hitTriggers = true) const;

    /// Calls `visit` for every convex piece of every collider of every enabled
    /// body, in world coordinates. The visitor must not change the world.
    void ForEachShape(const ShapeVisitor& visit) const;

private:
    void DeliverEvents();
    void ApplyDeferredDestruction();
    void DestroyBodyNow(uint32_t index);
    void DestroyColliderNow(uint32_t index);

    std::unique_ptr<WorldState> state_;
};

}  // namespace kav
