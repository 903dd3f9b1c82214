/*
 * Turns Box2D's contacts between single fixtures into events between whole colliders. BeginContact
 * and EndContact count the touching fixture pairs under one key per collider pair, so the first
 * raises Enter and the last to go raises Exit. RecordStays then walks the world's contact list for
 * pairs that began earlier. Events are found again by their index in state_.incoming, so that list
 * must not be reordered or emptied between Step and RecordStays.
 */
#include "platform/physics/internal/ContactRecorder.h"

#include "platform/physics/internal/WorldState.h"

namespace kav {

void ContactRecorder::BeginContact(b2Contact* contact) {
    uint32_t ia = WorldState::ColliderIndexOf(contact->GetFixtureA());
    uint32_t ib = WorldState::ColliderIndexOf(contact->GetFixtureB());
    auto [it, created] = state_.pairs.try_emplace(PairRecord::Key(ia, ib));
    PairRecord& pair = it->second;
    if (created) {
        pair.a = state_.ColliderIdOf(std::min(ia, ib));
        pair.b = state_.ColliderIdOf(std::max(ia, ib));
    }
    // For a collider of two pieces landing in one step, the count goes 0 to 1 and creates the
    // Enter, then 1 to 2 and merely adds points to it. A piece arriving in a later step changes
    // the count alone.
    if (pair.touchingPieces++ == 0) {
        pair.enterStep = state_.stepCount;
        // An index, because push_back may reallocate the list and leave a pointer dangling.
        pair.enterEvent = state_.incoming.size();
        state_.incoming.push_back(MakeEvent(ContactEvent::Kind::Enter, pair, contact));
    } else if (pair.enterStep == state_.stepCount) {
        // Another piece of the same collider arrived in the same step.
        AddPoints(state_.incoming[pair.enterEvent], pair, contact);
    }
}

void ContactRecorder::EndContact(b2Contact* contact) {
    uint32_t ia = WorldState::ColliderIndexOf(contact->GetFixtureA());
    uint32_t ib = WorldState::ColliderIndexOf(contact->GetFixtureB());
    auto it = state_.pairs.find(PairRecord::Key(ia, ib));
    if (it == state_.pairs.end()) return;
    if (--it->second.touchingPieces > 0) return;
    // MakeEvent reads the pair record, so the erase has to come after it.
    state_.incoming.push_back(MakeEvent(ContactEvent::Kind::Exit, it->second, contact));
    state_.pairs.erase(it);
}

void ContactRecorder::RecordStays() {
    for (b2Contact* c = state_.world.GetContactList(); c; c = c->GetNext()) {
        if (!c->IsTouching()) continue;
        uint32_t ia = WorldState::ColliderIndexOf(c->GetFixtureA());
        uint32_t ib = WorldState::ColliderIndexOf(c->GetFixtureB());
        auto it = state_.pairs.find(PairRecord::Key(ia, ib));
        if (it == state_.pairs.end()) continue;
        PairRecord& pair = it->second;
        if (pair.enterStep == state_.stepCount) continue;  // reported as Enter this step
        // The first touching piece met in this step creates the Stay; the pair's further pieces
        // find stayStep already set and add their points to that event.
        if (pair.stayStep != state_.stepCount) {
            pair.stayStep = state_.stepCount;
            pair.stayEvent = state_.incoming.size();
            state_.incoming.push_back(MakeEvent(ContactEvent::Kind::Stay, pair, c));
        } else {
            AddPoints(state_.incoming[pair.stayEvent], pair, c);
        }
    }
}

ContactEvent ContactRecorder::MakeEvent(ContactEvent::Kind kind, const PairRecord& pair, b2Contact* contact) const {
    ContactEvent e;
    e.kind = kind;
    auto fill = [&](ContactEvent::Side& side, ColliderId id) {
        const ColliderSlot& c = state_.colliders[id.index];
        side.collider = id;
        side.body = state_.BodyIdOf(c.body);
        side.colliderOwner = c.owner;
        side.bodyOwner = state_.bodies[c.body].owner;
        side.tag = c.tag;
    };
    fill(e.a, pair.a);
    fill(e.b, pair.b);
    e.isTrigger = contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor();
    // Must come before the velocity below, which is measured at the first point.
    AddPoints(e, pair, contact);

    b2Body* bodyA = state_.bodies[state_.colliders[pair.a.index].body].body;
    b2Body* bodyB = state_.bodies[state_.colliders[pair.b.index].body].body;
    if (e.pointCount > 0) {
        b2Vec2 p = ToB2(e.points[0]);
        e.relativeVelocity = FromB2(bodyB->GetLinearVelocityFromWorldPoint(p) - bodyA->GetLinearVelocityFromWorldPoint(p));
    } else {
        // Sensor contacts carry no manifold points, so the bodies' linear velocities stand in and
        // rotation is left out.
        e.relativeVelocity = FromB2(bodyB->GetLinearVelocity() - bodyA->GetLinearVelocity());
    }
    return e;
}

void ContactRecorder::AddPoints(ContactEvent& event, const PairRecord& pair, b2Contact* contact) const {
    int count = contact->GetManifold()->pointCount;
    if (count == 0) return;
    b2WorldManifold manifold;
    contact->GetWorldManifold(&manifold);
    // Box2D's normal runs from its fixture A to B; the event's sides may be
    // the other way round.
    bool flipped = WorldState::ColliderIndexOf(contact->GetFixtureA()) != pair.a.index;
    // The first piece to supply points sets the normal, running from side a to side b; points
    // added later keep it. If pair.a is slot 3 and Box2D's fixture A belongs to slot 7, the normal
    // is negated.
    if (event.pointCount == 0) event.normal = FromB2(flipped ? -manifold.normal : manifold.normal);
    for (int i = 0; i < count && event.pointCount < ContactEvent::MAX_POINTS; ++i)
        event.points[static_cast<size_t>(event.pointCount++)] = FromB2(manifold.points[i]);
}

}  // namespace kav
