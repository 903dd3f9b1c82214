/*
 * Ties an object's transform to a body in the scene's physics world. The settings live in this
 * component's fields; setters also pass them to the body when there is one, and CreateBody hands
 * them over when it makes one, so they can be set before or after. Around a step, SyncBeforeStep
 * carries transform changes to the body and SyncAfterStep carries the simulated motion back.
 * syncedVersion_ remembers the transform version last brought in line, which is how a write from
 * outside is told from the component's own.
 */
#include "platform/engine/Rigidbody.h"

#include "platform/engine/Collider.h"
#include "platform/engine/GameObject.h"
#include "platform/base/Log.h"
#include "platform/engine/Scene.h"
#include "platform/physics/PhysicsWorld.h"

namespace kav {

Rigidbody::~Rigidbody() {
    PhysicsSystem::SetStepped(this, false);
    // OnDestroy empties body_, so a body already destroyed there is not destroyed a second time.
    if (world_ && !body_.IsNull()) world_->DestroyBody(body_);
    if (token_) PhysicsSystem::ForgetToken(token_);
}

void Rigidbody::Awake() { CreateBody(); }

void Rigidbody::CreateBody() {
    // With no scene yet there is no physics world to join; OnEnable tries again.
    if (hasBody() || !gameObject()->scene()) return;
    world_ = &gameObject()->scene()->physics();
    token_ = PhysicsSystem::NewToken(this);
    stepOrder_ = PhysicsSystem::NewStepOrder();
    BodyDef def;
    def.type = kinematic_ ? BodyDef::Type::Kinematic : BodyDef::Type::Dynamic;
    def.position = transform().position().xy();
    def.angle = transform().rotationZ();
    def.mass = mass_ > 0 ? mass_ : 1;
    def.useGravity = useGravity_;
    def.gravityScale = gravityScale_;
    def.linearDamping = linearDamping_;
    def.angularDamping = angularDamping_;
    def.fixedRotation = fixedRotation_;
    def.bullet = bullet_;
    def.owner = token_;
    body_ = world_->CreateBody(def);
    // The body was made from this transform, so the next sync need not move it again.
    syncedVersion_ = transform().version();
    // Colliders made before the body move onto it.
    for (Collider* c : gameObject()->GetComponentsInChildren<Collider>(true))
        if (c->isActiveAndEnabled()) c->Attach();
}

void Rigidbody::OnEnable() {
    if (!hasBody()) CreateBody();
    if (!hasBody()) return;
    // A reused object (a pool) may have been moved while it was off.
    world_->SetTransform(body_, transform().position().xy(), transform().rotationZ());
    syncedVersion_ = transform().version();
    // Enabled only after the move, so the body doesn't rejoin the simulation at the place where it
    // was switched off.
    world_->SetEnabled(body_, true);
    PhysicsSystem::SetStepped(this, true);
}

void Rigidbody::OnDisable() {
    PhysicsSystem::SetStepped(this, false);
    if (hasBody()) world_->SetEnabled(body_, false);
}

void Rigidbody::OnDestroy() {
    PhysicsSystem::SetStepped(this, false);
    if (world_ && hasBody()) world_->DestroyBody(body_);
    // With the handle empty, hasBody() is false and the calls that check it leave the world alone.
    body_ = {};
}

void Rigidbody::SetMass(float mass) {
    if (mass <= 0) {
        Log::Warn("Rigidbody of {}: mass {} ignored", gameObject() ? gameObject()->name : "?", mass);
        return;
    }
    mass_ = mass;
    if (hasBody()) world_->SetMass(body_, mass);
}

void Rigidbody::SetKinematic(bool kinematic) {
    kinematic_ = kinematic;
    if (hasBody()) {
        // A place written to the transform just before the switch is where
        // the body goes: without this the switch would forget it and the
        // body would stay where it was.
        if (transform().version() != syncedVersion_)
            world_->SetTransform(body_, transform().position().xy(), transform().rotationZ());
        world_->SetKinematic(body_, kinematic);
        // Marks the place as delivered, so SyncBeforeStep does not send it again.
        syncedVersion_ = transform().version();
    }
}

void Rigidbody::SetUseGravity(bool use) {
    useGravity_ = use;
    if (hasBody()) world_->SetGravityEnabled(body_, use);
}

void Rigidbody::SetGravityScale(float scale) {
    gravityScale_ = scale;
    if (hasBody()) world_->SetGravityScale(body_, scale);
}

void Rigidbody::SetLinearDamping(float d) {
    linearDamping_ = d;
    if (hasBody()) world_->SetLinearDamping(body_, d);
}

void Rigidbody::SetAngularDamping(float d) {
    angularDamping_ = d;
    if (hasBody()) world_->SetAngularDamping(body_, d);
}

void Rigidbody::SetFixedRotation(bool fixed) {
    fixedRotation_ = fixed;
    if (hasBody()) world_->SetFixedRotation(body_, fixed);
}

void Rigidbody::SetBullet(bool bullet) {
    bullet_ = bullet;
    if (hasBody()) world_->SetBullet(body_, bullet);
}

Vector2 Rigidbody::velocity() const { return hasBody() ? world_->GetLinearVelocity(body_) : Vector2{}; }
// Unlike mass or damping, velocity has no field here: set before the body exists, it is lost.
void Rigidbody::SetVelocity(Vector2 v) {
    if (hasBody()) world_->SetLinearVelocity(body_, v);
}
float Rigidbody::angularVelocity() const { return hasBody() ? world_->GetAngularVelocity(body_) : 0.f; }
void Rigidbody::SetAngularVelocity(float dps) {
    if (hasBody()) world_->SetAngularVelocity(body_, dps);
}
// After a write to the transform this still gives the body's old place until the next sync.
Vector2 Rigidbody::position() const { return hasBody() ? world_->GetPosition(body_) : transform().position().xy(); }
float Rigidbody::rotation() const { return hasBody() ? world_->GetAngle(body_) : transform().rotationZ(); }

void Rigidbody::AddForce(Vector2 f, ForceMode mode) {
    if (!hasBody()) return;
    switch (mode) {
        case ForceMode::Force: world_->AddForce(body_, f); break;
        // Multiplying by the mass cancels the division by it when force becomes acceleration: with
        // mass 2, an acceleration of 3 is sent as a force of 6.
        case ForceMode::Acceleration: world_->AddForce(body_, f * mass_); break;
        case ForceMode::Impulse: world_->AddImpulse(body_, f); break;
        case ForceMode::VelocityChange: world_->AddImpulse(body_, f * mass_); break;
    }
}

void Rigidbody::AddRelativeForce(Vector2 local, ForceMode mode) {
    AddForce(transform().TransformDirection(local), mode);
}

void Rigidbody::AddForceAtPosition(Vector2 f, Vector2 p, ForceMode mode) {
    if (!hasBody()) return;
    switch (mode) {
        case ForceMode::Force: world_->AddForceAtPosition(body_, f, p); break;
        case ForceMode::Acceleration: world_->AddForceAtPosition(body_, f * mass_, p); break;
        case ForceMode::Impulse: world_->AddImpulseAtPosition(body_, f, p); break;
        case ForceMode::VelocityChange: world_->AddImpulseAtPosition(body_, f * mass_, p); break;
    }
}

void Rigidbody::AddTorque(float torque, ForceMode mode) {
    if (!hasBody()) return;
    switch (mode) {
        case ForceMode::Force:
        case ForceMode::Acceleration: world_->AddTorque(body_, torque); break;
        case ForceMode::Impulse:
        case ForceMode::VelocityChange: world_->AddAngularImpulse(body_, torque); break;
    }
}

void Rigidbody::AddExplosionForce(float force, Vector3 pos, float radius, float up, ForceMode mode) {
    if (!hasBody()) return;
    const bool impulse = mode == ForceMode::Impulse || mode == ForceMode::VelocityChange;
    // The world takes one strength and one flag, so the mode is split in two: VelocityChange with
    // force 5 and mass 2 becomes an impulse of 10.
    const float scale = (mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange) ? mass_ : 1.f;
    world_->AddExplosionForce(body_, force * scale, pos.xy(), radius, up, impulse);
}

void Rigidbody::SyncBeforeStep() {
    if (!hasBody()) return;
    const unsigned v = transform().version();
    // Nothing wrote the transform since the last sync, so the body keeps its simulated motion
    // instead of being placed anew.
    if (v == syncedVersion_) return;
    if (kinematic_) world_->MoveKinematic(body_, transform().position().xy(), transform().rotationZ());
    else world_->SetTransform(body_, transform().position().xy(), transform().rotationZ());
    syncedVersion_ = v;
}

void Rigidbody::SyncAfterStep() {
    // A kinematic body follows its transform, not the reverse, and a sleeping one has no new
    // motion to copy.
    if (!hasBody() || kinematic_ || !world_->IsAwake(body_)) return;
    // A contact handler that placed the object has the last word: the body
    // follows it before the next step.
    if (transform().version() != syncedVersion_) return;
    Vector2 p = world_->GetPosition(body_);
    Vector3 cur = transform().position();
    // The physics is flat, so the object's own z is kept.
    transform().SetPosition({p.x, p.y, cur.z});
    transform().SetRotationZ(world_->GetAngle(body_));
    // The two writes above change the version; without this the next SyncBeforeStep would take
    // them for a teleport.
    syncedVersion_ = transform().version();
}

}  // namespace kav
