/*
 * Ties the Box2D world to its filter and recorder and turns ids into slot records. Lookups go
 * through IsLive, which treats anything awaiting destruction as already gone, and Visible hides
 * the same records from queries. ApplyMass overrides the mass Box2D derives from the fixtures.
 */
#include "platform/physics/internal/WorldState.h"

#include "platform/base/Log.h"

namespace kav {

WorldState::WorldState(Vector2 gravity) : world(ToB2(gravity)) {
    // Box2D keeps these raw pointers, and both objects refer back to this state, so it must stay
    // at one address.
    world.SetContactFilter(&filter);
    world.SetContactListener(&recorder);
}

WorldState::~WorldState() {
    // b2World's destructor frees fixtures without ending their contacts;
    // nothing must be recorded into a half-destroyed state.
    world.SetContactListener(nullptr);
    // Members are destroyed in reverse order, so the filter goes before the world that points to
    // it.
    world.SetContactFilter(nullptr);
}

BodySlot* WorldState::Body(BodyId id, const char* what) {
    return const_cast<BodySlot*>(static_cast<const WorldState*>(this)->Body(id, what));
}

const BodySlot* WorldState::Body(BodyId id, const char* what) const {
    if (IsLive(id)) return &bodies[id.index];
    Log::Warn("Physics: {} on a body that does not exist (slot {}, generation {})", what, id.index, id.generation);
    return nullptr;
}

ColliderSlot* WorldState::Collider(ColliderId id, const char* what) {
    return const_cast<ColliderSlot*>(static_cast<const WorldState*>(this)->Collider(id, what));
}

const ColliderSlot* WorldState::Collider(ColliderId id, const char* what) const {
    if (IsLive(id)) return &colliders[id.index];
    Log::Warn("Physics: {} on a collider that does not exist (slot {}, generation {})", what, id.index,
              id.generation);
    return nullptr;
}

bool WorldState::IsLive(BodyId id) const {
    if (id.IsNull() || id.index >= bodies.size()) return false;
    const BodySlot& s = bodies[id.index];
    // The generation check rejects an old id whose slot has been reused: an id with generation 2
    // fails once the slot holds 3.
    return s.body && s.generation == id.generation && !s.destroyPending;
}

bool WorldState::IsLive(ColliderId id) const {
    if (id.IsNull() || id.index >= colliders.size()) return false;
    const ColliderSlot& s = colliders[id.index];
    if (s.pieces.empty() || s.generation != id.generation || s.destroyPending) return false;
    // A collider counts as gone as soon as its body is doomed, even if its own flag is not set.
    return !bodies[s.body].destroyPending;
}

std::string_view WorldState::Intern(std::string_view tag) {
    // A tag already present yields the existing string, so equal tags share storage.
    return *tags.emplace(tag).first;
}

void WorldState::ApplyMass(uint32_t bodyIndex) {
    BodySlot& slot = bodies[bodyIndex];
    b2Body* body = slot.body;
    if (body->GetType() != b2_dynamicBody) return;

    // Triggers carry no mass. When every solid collider has zero density the
    // shapes still share the mass out by area.
    auto accumulate = [&](bool useDensity) {
        b2MassData total;
        total.mass = 0;
        total.center.SetZero();
        total.I = 0;
        for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
            if (f->IsSensor()) continue;
            b2MassData piece;
            f->GetShape()->ComputeMass(&piece, useDensity ? f->GetDensity() : 1.0f);
            total.mass += piece.mass;
            total.center += piece.mass * piece.center;
            total.I += piece.I;
        }
        return total;
    };
    b2MassData data = accumulate(true);
    if (data.mass <= 0) data = accumulate(false);

    b2MassData wanted;
    wanted.mass = slot.mass;
    wanted.center.SetZero();
    // Without a solid collider the inertia stays zero, and Box2D then gives the body no turning
    // response to torque.
    wanted.I = 0;
    if (data.mass > 0) {
        // Pieces of mass 2 at x = 0 and 6 at x = 4 put the centre at 24 / 8 = 3. With slot.mass 4
        // the inertia is then scaled by 4 / 8.
        wanted.center = (1.0f / data.mass) * data.center;
        wanted.I = data.I * (slot.mass / data.mass);  // about the body origin, as SetMassData expects
    }
    // Box2D refuses this while the world is locked, so it must run outside Step.
    body->SetMassData(&wanted);
}

bool WorldState::Visible(const b2Fixture* fixture, uint32_t layerMask, bool hitTriggers) const {
    if (fixture->IsSensor() && !hitTriggers) return false;
    uint32_t index = ColliderIndexOf(fixture);
    const ColliderSlot& c = colliders[index];
    if (c.destroyPending || bodies[c.body].destroyPending) return false;
    // Layer 5 is seen when bit 5 of the mask (0x20) is set.
    return (layerMask >> c.layer) & 1u;
}

}  // namespace kav
