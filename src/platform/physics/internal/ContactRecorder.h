#pragma once
// ContactRecorder: Box2D's contact listener. It only writes down what Box2D
// reports (the world is locked while it runs) into WorldState::incoming:
// Enter when a collider pair starts touching, Exit when it stops. After the
// solver, RecordStays adds a Stay for every pair still touching that did not
// begin this step. Internal to the physics module.

#include "platform/physics/ContactEvent.h"
#include "platform/physics/internal/PairRecord.h"

#include <box2d/b2_world_callbacks.h>

namespace kav {

struct WorldState;

class ContactRecorder : public b2ContactListener {
public:
    explicit ContactRecorder(WorldState& state) : state_(state) {}

    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;
    /// Called once after each b2World::Step.
    void RecordStays();

private:
    ContactEvent MakeEvent(ContactEvent::Kind kind, const PairRecord& pair, b2Contact* contact) const;
    void AddPoints(ContactEvent& event, const PairRecord& pair, b2Contact* contact) const;

    WorldState& state_;
};

}  // namespace kav
