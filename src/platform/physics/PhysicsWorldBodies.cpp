// PhysicsWorld: creating, destroying and driving bodies.

#include "platform/base/Log.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/internal/WorldState.h"

namespace kav {

namespace {

// Turns body ids into Box2D bodies and drives them: creation, destruction, pose, velocity, forces,
// mass and gravity. An id is a slot index plus a generation; accessors look it up through
// WorldState first, and when that yields nothing, getters return a default and setters do nothing.
// Angles and angular velocities are in degrees on this interface and in radians inside Box2D, so
// they are converted here. While events are being delivered, DestroyBody only queues the slot, and
// DestroyBodyNow does the actual work. Mass lives in the slot and is put back through ApplyMass
// after changes that make Box2D work out its own.
b2BodyType ToB2Type(BodyDef::Type type) {
    switch (type) {
        case BodyDef::Type::Static: return b2_staticBody;
        case BodyDef::Type::Kinematic: return b2_kinematicBody;
        case BodyDef::Type::Dynamic: break;
    }
    return b2_dynamicBody;
}

// Inverse of ToB2Type. The dynamic case breaks out to the last return, so no path runs off the end
// and a value outside the enum also reads as Dynamic.
BodyDef::Type FromB2Type(b2BodyType type) {
    switch (type) {
        case b2_staticBody: return BodyDef::Type::Static;
        case b2_kinematicBody: return BodyDef::Type::Kinematic;
        case b2_dynamicBody: break;
    }
    return BodyDef::Type::Dynamic;
}

}  // namespace

// Takes the most recently freed slot, or appends one if none is free, fills it, and only then
// creates the b2Body from it. The id returned pairs the slot index with a new generation, so it
// differs from the id of the body that held the slot before.
BodyId PhysicsWorld::CreateBody(const BodyDef& def) {
    WorldState& s = *state_;
    uint32_t index;
    if (!s.freeBodies.empty()) {
        index = s.freeBodies.back();
        s.freeBodies.pop_back();
    } else {
        index = static_cast<uint32_t>(s.bodies.size());
        s.bodies.emplace_back();
    }
    BodySlot& slot = s.bodies[index];
    // Read before the reset below wipes it. A slot last used at generation 3 gives 4; at
    // 4294967295 the sum wraps to 0, and the next line turns that into 1.
    uint32_t generation = slot.generation + 1;
    if (generation == 0) generation = 1;  // 0 is the null id
    slot = BodySlot{};
    slot.generation = generation;
    slot.owner = def.owner;
    slot.mass = def.mass;
    // Written as a negated comparison so that NaN lands here too: 0, -2 and NaN all end up as a
    // mass of 1.
    if (!(def.mass > 0)) {
        Log::Warn("Physics: body mass {} is not positive; using 1", def.mass);
        slot.mass = 1;
    }
    slot.gravityScale = def.gravityScale;
    slot.gravityEnabled = def.useGravity;

    b2BodyDef bd;
    bd.type = ToB2Type(def.type);
    bd.position = ToB2(def.position);
    bd.angle = def.angle * DEG2RAD;
    bd.linearVelocity = ToB2(def.linearVelocity);
    bd.angularVelocity = def.angularVelocity * DEG2RAD;
    // The slot keeps the real scale even when gravity starts off, so SetGravityEnabled can bring
    // it back later.
    bd.gravityScale = def.useGravity ? def.gravityScale : 0;
    bd.linearDamping = def.linearDamping;
    bd.angularDamping = def.angularDamping;
    bd.fixedRotation = def.fixedRotation;
    bd.bullet = def.bullet;
    bd.enabled = def.enabled;
    bd.allowSleep = def.allowSleep;
    // Stored one higher than the index, so slot 0 becomes 1 and stays distinct from 0, Box2D's
    // default for user data. Whoever reads it has to subtract 1.
    bd.userData.pointer = index + 1;
    slot.body = s.world.CreateBody(&bd);
    // b2BodyDef has no field for mass, so it is applied separately, once the slot has both its
    // mass and its body.
    s.ApplyMass(index);
    ++s.liveBodies;
    return {index, generation};
}

void PhysicsWorld::DestroyBody(BodyId id) {
    WorldState& s = *state_;
    if (!s.Body(id, "DestroyBody")) return;
    // During delivery the b2Body and its records stay whole, and the slot is only marked and
    // queued. BodyCount subtracts the length of this queue, so an index must not be in it twice.
    if (s.delivering) {
        s.bodies[id.index].destroyPending = true;
        s.doomedBodies.push_back(id.index);
        return;
    }
    DestroyBodyNow(id.index);
}

// Takes a bare index and checks nothing, so the caller must know that the slot holds a body. Box2D
// frees the fixtures along with their body, which is why the colliders are only cleared here and
// not destroyed one by one.
void PhysicsWorld::DestroyBodyNow(uint32_t index) {
    WorldState& s = *state_;
    BodySlot& slot = s.bodies[index];
    // Box2D ends the body's contacts first, while our records still describe
    // its colliders, so the Exit events carry their tags and tokens.
    s.world.DestroyBody(slot.body);
    for (uint32_t c : slot.colliders) {
        ColliderSlot& collider = s.colliders[c];
        // These pointers dangle once the body is gone. An empty list is also how ColliderCount
        // recognises a free slot. The generation is left alone, for AddCollider to count on from.
        collider.pieces.clear();
        collider.destroyPending = false;
        s.freeColliders.push_back(c);
    }
    // The generation has to outlive the reset: a slot freed at 7 hands out 8 next. Starting over
    // would give out ids that old holders may still keep.
    uint32_t generation = slot.generation;
    slot = BodySlot{};
    slot.generation = generation;
    s.freeBodies.push_back(index);
    --s.liveBodies;
}

bool PhysicsWorld::IsValid(BodyId id) const { return state_->IsLive(id); }

// Queued bodies stay in liveBodies until DestroyBodyNow runs, so they are subtracted: 10 live with
// 2 queued counts as 8.
int PhysicsWorld::BodyCount() const { return state_->liveBodies - static_cast<int>(state_->doomedBodies.size()); }

uint64_t PhysicsWorld::GetOwner(BodyId id) const {
    const BodySlot* b = state_->Body(id, "GetOwner");
    return b ? b->owner : 0;
}

// A failed lookup reads as Static, the same as a real static body; IsValid tells the two apart.
BodyDef::Type PhysicsWorld::GetType(BodyId id) const {
    const BodySlot* b = state_->Body(id, "GetType");
    return b ? FromB2Type(b->body->GetType()) : BodyDef::Type::Static;
}

Vector2 PhysicsWorld::GetPosition(BodyId id) const {
    const BodySlot* b = state_->Body(id, "GetPosition");
    return b ? FromB2(b->body->GetPosition()) : Vector2{};
}

// Box2D does not wrap the angle, so a body that has turned one and a half times reads 540, not
// 180.
float PhysicsWorld::GetAngle(BodyId id) const {
    const BodySlot* b = state_->Body(id, "GetAngle");
    return b ? b->body->GetAngle() * RAD2DEG : 0;
}

// Differs from GetPosition, which gives the body's origin, as soon as the colliders are not
// balanced around that origin.
Vector2 PhysicsWorld::GetCenterOfMass(BodyId id) const {
    const BodySlot* b = state_->Body(id, "GetCenterOfMass");
    return b ? FromB2(b->body->GetWorldCenter()) : Vector2{};
}

namespace {

// Box2D's SetTransform moves every fixture in the broad phase and has the
// next step look for new contacts even when the body stays where it is. The
// angle is compared in degrees, as GetAngle hands it out, so that a pose read
// back from the body counts as the same.
bool AtPose(const b2Body* body, Vector2 position, float degrees) {
    return body->GetPosition() == ToB2(position) && body->GetAngle() * RAD2DEG == degrees;
}

}  // namespace

// Teleports: the body does not sweep through the space between, and its velocity stays as it was.
void PhysicsWorld::SetTransform(BodyId id, Vector2 position, float angle) {
    BodySlot* b = state_->Body(id, "SetTransform");
    if (b && !AtPose(b->body, position, angle)) b->body->SetTransform(ToB2(position), angle * DEG2RAD);
}

// Hands the angle back in Box2D's own radians, so moving the body does not round its angle through
// degrees.
void PhysicsWorld::SetPosition(BodyId id, Vector2 position) {
    BodySlot* b = state_->Body(id, "SetPosition");
    if (b && b->body->GetPosition() != ToB2(position)) b->body->SetTransform(ToB2(position), b->body->GetAngle());
}

void PhysicsWorld::SetAngle(BodyId id, float angle) {
    BodySlot* b = state_->Body(id, "SetAngle");
    if (b && b->body->GetAngle() * RAD2DEG != angle) b->body->SetTransform(b->body->GetPosition(), angle * DEG2RAD);
}

// For a kinematic body this only records where to go; the b2Body is not touched here. Calls with
// (1, 0) and then (2, 0), with the first target still pending, leave one entry in movers and the
// target (2, 0).
void PhysicsWorld::MoveKinematic(BodyId id, Vector2 position, float angle) {
    BodySlot* b = state_->Body(id, "MoveKinematic");
    if (!b) return;
    if (b->body->GetType() != b2_kinematicBody) {
        Log::Warn("Physics: MoveKinematic on a body that is not kinematic (slot {}); teleported", id.index);
        b->body->SetTransform(ToB2(position), angle * DEG2RAD);
        return;
    }
    // The flag keeps a slot from entering movers twice while its target is pending.
    if (!b->hasMoveTarget) state_->movers.push_back(id.index);
    b->hasMoveTarget = true;
    b->movePosition = position;
    b->moveAngle = angle;
}

Vector2 PhysicsWorld::GetLinearVelocity(BodyId id) const {
    const BodySlot* b = state_->Body(id, "GetLinearVelocity");
    return b ? FromB2(b->body->GetLinearVelocity()) : Vector2{};
}

// Box2D ignores this on a static body, and wakes a sleeping one if the new velocity is not zero.
void PhysicsWorld::SetLinearVelocity(BodyId id, Vector2 velocity) {
    if (BodySlot* b = state_->Body(id, "SetLinearVelocity")) b->body->SetLinearVelocity(ToB2(velocity));
}

float PhysicsWorld::GetAngularVelocity(BodyId id) const {
    const BodySlot* b = state_->Body(id, "GetAngularVelocity");
    return b ? b->body->GetAngularVelocity() * RAD2DEG : 0;
}

void PhysicsWorld::SetAngularVelocity(BodyId id, float degreesPerSecond) {
    if (BodySlot* b = state_->Body(id, "SetAngularVelocity")) b->body->SetAngularVelocity(degreesPerSecond * DEG2RAD);
}

// Adds the part due to spin to the linear velocity. A body turning in place at 90 degrees per
// second (about 1.57 radians) gives about (0, 3.14) at a point 2 to the right of its centre of
// mass.
Vector2 PhysicsWorld::GetVelocityAtPoint(BodyId id, Vector2 worldPoint) const {
    const BodySlot* b = state_->Body(id, "GetVelocityAtPoint");
    return b ? FromB2(b->body->GetLinearVelocityFromWorldPoint(ToB2(worldPoint))) : Vector2{};
}

// Acts through the centre of mass, so it causes no spin. Box2D gathers forces for the next step
// and ignores them on bodies that are not dynamic; the true argument wakes a sleeping body, which
// would otherwise drop the force.
void PhysicsWorld::AddForce(BodyId id, Vector2 force) {
    if (BodySlot* b = state_->Body(id, "AddForce")) b->body->ApplyForceToCenter(ToB2(force), true);
}

// Off the centre of mass the force also turns the body: (0, 10) applied 2 to the right of the
// centre adds a torque of 20.
void PhysicsWorld::AddForceAtPosition(BodyId id, Vector2 force, Vector2 worldPoint) {
    if (BodySlot* b = state_->Body(id, "AddForceAtPosition"))
        b->body->ApplyForce(ToB2(force), ToB2(worldPoint), true);
}

// The force is given along the body's own axes and rotated into the world: with the body at 90
// degrees, (1, 0) pushes along (0, 1).
void PhysicsWorld::AddRelativeForce(BodyId id, Vector2 localForce) {
    if (BodySlot* b = state_->Body(id, "AddRelativeForce"))
        b->body->ApplyForceToCenter(b->body->GetWorldVector(ToB2(localForce)), true);
}

// Changes the velocity at once instead of over the next step: an impulse of 10 on a mass of 2 adds
// 5.
void PhysicsWorld::AddImpulse(BodyId id, Vector2 impulse) {
    if (BodySlot* b = state_->Body(id, "AddImpulse")) b->body->ApplyLinearImpulseToCenter(ToB2(impulse), true);
}

void PhysicsWorld::AddImpulseAtPosition(BodyId id, Vector2 impulse, Vector2 worldPoint) {
    if (BodySlot* b = state_->Body(id, "AddImpulseAtPosition"))
        b->body->ApplyLinearImpulse(ToB2(impulse), ToB2(worldPoint), true);
}

void PhysicsWorld::AddRelativeImpulse(BodyId id, Vector2 localImpulse) {
    if (BodySlot* b = state_->Body(id, "AddRelativeImpulse"))
        b->body->ApplyLinearImpulseToCenter(b->body->GetWorldVector(ToB2(localImpulse)), true);
}

// Torque is no angle, so unlike angular velocity it goes to Box2D without conversion.
void PhysicsWorld::AddTorque(BodyId id, float torque) {
    if (BodySlot* b = state_->Body(id, "AddTorque")) b->body->ApplyTorque(torque, true);
}

void PhysicsWorld::AddAngularImpulse(BodyId id, float impulse) {
    if (BodySlot* b = state_->Body(id, "AddAngularImpulse")) b->body->ApplyAngularImpulse(impulse, true);
}

void PhysicsWorld::AddExplosionForce(BodyId id, float force, Vector2 worldPos, float radius, float upwardsModifier,
                                     bool asImpulse) {
    BodySlot* b = state_->Body(id, "AddExplosionForce");
    if (!b) return;
    Vector2 center = FromB2(b->body->GetWorldCenter());
    float distance = Vector2::Distance(center, worldPos);
    float falloff = 1;
    // Strength falls off linearly: with radius 10 and distance 4 the falloff is 0.6, so a force of
    // 50 becomes 30. A radius of zero or less means full strength at any distance.
    if (radius > 0) {
        if (distance >= radius) return;
        falloff = 1 - distance / radius;
    }
    // Only the direction uses the lowered blast point; the distance above uses the real one. With
    // the centre at (0, 0), a blast at (-3, 0) and a modifier of 4, the push comes from (-3, -4)
    // and points along (0.6, 0.8).
    Vector2 direction = (center - (worldPos - Vector2{0, upwardsModifier})).Normalized();
    if (direction == Vector2{}) direction = {0, 1};  // a blast right at the centre throws upward
    b2Vec2 push = ToB2(direction * (force * falloff));
    if (asImpulse)
        b->body->ApplyLinearImpulseToCenter(push, true);
    else
        b->body->ApplyForceToCenter(push, true);
}

// Passing false means dynamic, so a static body turns dynamic as well.
void PhysicsWorld::SetKinematic(BodyId id, bool kinematic) {
    BodySlot* b = state_->Body(id, "SetKinematic");
    if (!b) return;
    b2BodyType wanted = kinematic ? b2_kinematicBody : b2_dynamicBody;
    if (b->body->GetType() == wanted) return;
    // Box2D lets a kinematic body coast at its last velocity; ours stays put
    // until it is moved.
    b->body->SetLinearVelocity(b2Vec2_zero);
    b->body->SetAngularVelocity(0);
    b->body->SetType(wanted);
    // SetType makes Box2D recompute the mass from the fixtures, so the slot's mass is put back. A
    // kinematic body has no mass in Box2D, hence only on the way to dynamic.
    if (!kinematic) state_->ApplyMass(id.index);
    b->body->SetAwake(true);
}

bool PhysicsWorld::IsKinematic(BodyId id) const {
    const BodySlot* b = state_->Body(id, "IsKinematic");
    return b && b->body->GetType() == b2_kinematicBody;
}

void PhysicsWorld::SetGravityEnabled(BodyId id, bool enabled) {
    BodySlot* b = state_->Body(id, "SetGravityEnabled");
    if (!b) return;
    b->gravityEnabled = enabled;
    // With a scale of 2, disabling passes 0 and enabling passes 2 again, because the slot's scale
    // is not overwritten.
    b->body->SetGravityScale(enabled ? b->gravityScale : 0);
    // A change of gravity scale does not wake a body by itself; one asleep would go on hanging or
    // resting as before.
    b->body->SetAwake(true);
}

bool PhysicsWorld::IsGravityEnabled(BodyId id) const {
    const BodySlot* b = state_->Body(id, "IsGravityEnabled");
    return b && b->gravityEnabled;
}

void PhysicsWorld::SetGravityScale(BodyId id, float scale) {
    BodySlot* b = state_->Body(id, "SetGravityScale");
    if (!b) return;
    b->gravityScale = scale;
    // While gravity is off the new scale is only remembered, and SetGravityEnabled applies it
    // later.
    if (b->gravityEnabled) b->body->SetGravityScale(scale);
    b->body->SetAwake(true);
}

// Disabling takes the fixtures out of the broad phase and ends their contacts, but the body keeps
// its slot and id and still counts in BodyCount.
void PhysicsWorld::SetEnabled(BodyId id, bool enabled) {
    if (BodySlot* b = state_->Body(id, "SetEnabled")) b->body->SetEnabled(enabled);
}

bool PhysicsWorld::IsEnabled(BodyId id) const {
    const BodySlot* b = state_->Body(id, "IsEnabled");
    return b && b->body->IsEnabled();
}

bool PhysicsWorld::IsAwake(BodyId id) const {
    const BodySlot* b = state_->Body(id, "IsAwake");
    return b && b->body->IsAwake();
}

void PhysicsWorld::SetMass(BodyId id, float mass) {
    BodySlot* b = state_->Body(id, "SetMass");
    if (!b) return;
    // Catches NaN as well. Unlike CreateBody, which falls back to 1, this keeps the mass the body
    // already has.
    if (!(mass > 0)) {
        Log::Warn("Physics: SetMass {} is not positive; kept {}", mass, b->mass);
        return;
    }
    b->mass = mass;
    state_->ApplyMass(id.index);
}

// Reports the slot's mass, so a static or kinematic body returns what was set, where Box2D itself
// would say 0.
float PhysicsWorld::GetMass(BodyId id) const {
    const BodySlot* b = state_->Body(id, "GetMass");
    return b ? b->mass : 0;
}

void PhysicsWorld::SetLinearDamping(BodyId id, float damping) {
    if (BodySlot* b = state_->Body(id, "SetLinearDamping")) b->body->SetLinearDamping(damping);
}

void PhysicsWorld::SetAngularDamping(BodyId id, float damping) {
    if (BodySlot* b = state_->Body(id, "SetAngularDamping")) b->body->SetAngularDamping(damping);
}

void PhysicsWorld::SetFixedRotation(BodyId id, bool fixed) {
    BodySlot* b = state_->Body(id, "SetFixedRotation");
    if (!b) return;
    b->body->SetFixedRotation(fixed);  // resets Box2D's own mass
    state_->ApplyMass(id.index);
}

// A bullet gets continuous collision against other moving bodies too, not just static ones, at a
// higher cost per step.
void PhysicsWorld::SetBullet(BodyId id, bool bullet) {
    if (BodySlot* b = state_->Body(id, "SetBullet")) b->body->SetBullet(bullet);
}

}  // namespace kav
