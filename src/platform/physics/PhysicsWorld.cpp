/*
 * Advances the rigid-body world and hands out its contacts afterwards. Step turns pending
 * kinematic targets into velocities, lets Box2D solve, swaps the gathered events from `incoming`
 * into `events` and delivers them. Destruction put off during delivery waits in the doomed lists
 * until the last handler call returns. Step refuses to run while either `stepping` or `delivering`
 * is set.
 */
#include "platform/physics/PhysicsWorld.h"

#include "platform/base/Log.h"
#include "platform/physics/internal/WorldState.h"

namespace kav {

namespace {

bool ValidLayer(int layer) { return layer >= 0 && layer < PhysicsWorld::LAYER_COUNT; }

}  // namespace

PhysicsWorld::PhysicsWorld(Vector2 gravity) : state_(std::make_unique<WorldState>(gravity)) {}

PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::SetGravity(Vector2 gravity) { state_->world.SetGravity(ToB2(gravity)); }

Vector2 PhysicsWorld::GetGravity() const { return FromB2(state_->world.GetGravity()); }

void PhysicsWorld::SetLayerCollision(int a, int b, bool collide) {
    if (!ValidLayer(a) || !ValidLayer(b)) {
        Log::Warn("Physics: layer pair {} / {} is out of range 0..31", a, b);
        return;
    }
    if (state_->filter.Get(a, b) == collide) return;
    state_->filter.Set(a, b, collide);
    // Pairs already in contact are filtered again in the next step.
    for (const ColliderSlot& c : state_->colliders) {
        if (c.layer != a && c.layer != b) continue;
        for (b2Fixture* f : c.pieces) f->Refilter();
    }
}

bool PhysicsWorld::GetLayerCollision(int a, int b) const {
    if (!ValidLayer(a) || !ValidLayer(b)) return false;
    return state_->filter.Get(a, b);
}

void PhysicsWorld::Step(float dt) {
    WorldState& s = *state_;
    if (s.stepping || s.delivering) {
        Log::Error("Physics: Step called from inside a step or a contact handler; skipped");
        return;
    }
    // Written as a negation so that NaN is refused along with zero and negative steps.
    if (!(dt > 0)) {
        Log::Warn("Physics: Step with a time step of {} s skipped", dt);
        return;
    }
    ++s.stepCount;
    // Events waiting in `incoming` force a full step even with no bodies left, so the Exit of the
    // last destroyed body is still delivered.
    if (s.liveBodies == 0 && s.incoming.empty() && s.movers.empty()) {
        // Nothing to move and nothing to tell (the persistent scene's world,
        // most of the time): Box2D's step would only run its timers.
        s.events.clear();
        return;
    }
    s.stepping = true;

    for (uint32_t index : s.movers) {
        BodySlot& slot = s.bodies[index];
        if (!slot.body || !slot.hasMoveTarget) continue;
        b2Vec2 delta = ToB2(slot.movePosition) - slot.body->GetPosition();
        // The difference is not wrapped: going from 350 degrees to a target of 10 turns back by
        // 340, not forward by 20.
        float turn = slot.moveAngle * DEG2RAD - slot.body->GetAngle();
        slot.body->SetLinearVelocity((1.0f / dt) * delta);
        slot.body->SetAngularVelocity(turn / dt);
    }

    s.world.Step(dt, VELOCITY_ITERATIONS, POSITION_ITERATIONS);

    for (uint32_t index : s.movers) {
        BodySlot& slot = s.bodies[index];
        if (!slot.body || !slot.hasMoveTarget) continue;
        // Land exactly on the target; the velocity was for this step only.
        slot.body->SetTransform(ToB2(slot.movePosition), slot.moveAngle * DEG2RAD);
        slot.body->SetLinearVelocity(b2Vec2_zero);
        slot.body->SetAngularVelocity(0);
        slot.hasMoveTarget = false;
    }
    s.movers.clear();

    s.recorder.RecordStays();
    s.events.clear();
    // `events` was just cleared, so the swap also leaves `incoming` empty for what happens between
    // this step and the next.
    s.events.swap(s.incoming);
    s.stepping = false;

    DeliverEvents();
}

void PhysicsWorld::DeliverEvents() {
    WorldState& s = *state_;
    if (!s.handler || s.events.empty()) return;
    // The handler may replace itself; this step keeps the one it started with.
    ContactHandler handler = s.handler;
    s.delivering = true;
    for (const ContactEvent& recorded : s.events) {
        // Works on a copy so that the `gone` flags stay out of the list StepEvents returns. Both
        // sides are checked again for each event, because an earlier handler call may have
        // destroyed one.
        ContactEvent e = recorded;
        e.a.gone = !s.IsLive(e.a.collider);
        e.b.gone = !s.IsLive(e.b.collider);
        handler(e);
    }
    s.delivering = false;
    ApplyDeferredDestruction();
}

void PhysicsWorld::ApplyDeferredDestruction() {
    WorldState& s = *state_;
    // Swap out first: ending contacts below may not add to the lists we walk.
    std::vector<uint32_t> colliders, bodies;
    colliders.swap(s.doomedColliders);
    bodies.swap(s.doomedBodies);
    for (uint32_t index : colliders) {
        ColliderSlot& c = s.colliders[index];
        // Skips colliders that are already gone and those whose body is doomed too; the body loop
        // below takes the latter out.
        if (!c.pieces.empty() && !s.bodies[c.body].destroyPending) DestroyColliderNow(index);
    }
    for (uint32_t index : bodies) {
        if (s.bodies[index].body) DestroyBodyNow(index);
    }
}

void PhysicsWorld::SetContactHandler(ContactHandler handler) { state_->handler = std::move(handler); }

// The reference is to the live list, which the next Step clears and refills; copy it to keep the
// events longer.
const std::vector<ContactEvent>& PhysicsWorld::StepEvents() const { return state_->events; }

bool PhysicsWorld::IsDelivering() const { return state_->delivering; }

}  // namespace kav
