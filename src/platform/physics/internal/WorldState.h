#pragma once
// WorldState: what PhysicsWorld keeps behind its public header: the b2World,
// the slot tables that ids index into, the contact bookkeeping and the event
// buffers. Internal to the physics module (the only header with Box2D types
// besides the filter and the recorder).
//
// Fixture user data holds the collider slot index + 1, body user data the
// body slot index + 1, so Box2D callbacks find their records without
// pointers that a growing table would move.

#include "platform/physics/BodyDef.h"
#include "platform/physics/BodyId.h"
#include "platform/physics/ColliderId.h"
#include "platform/physics/ContactEvent.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/internal/ContactRecorder.h"
#include "platform/physics/internal/LayerFilter.h"
#include "platform/physics/internal/PairRecord.h"

#include <box2d/box2d.h>

#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace kav {

inline b2Vec2 ToB2(Vector2 v) { return {v.x, v.y}; }
inline Vector2 FromB2(b2Vec2 v) { return {v.x, v.y}; }

struct BodySlot {
    b2Body* body = nullptr;  // null when the slot is free
    uint32_t generation = 0;
    bool destroyPending = false;
    float mass = 1;
    float gravityScale = 1;
    bool gravityEnabled = true;
    bool hasMoveTarget = false;
    Vector2 movePosition{};
    float moveAngle = 0;  // degrees
    uint64_t owner = 0;
    std::vector<uint32_t> colliders;  // slot indices
};

struct ColliderSlot {
    std::vector<b2Fixture*> pieces;  // empty when the slot is free
    uint32_t generation = 0;
    bool destroyPending = false;
    uint32_t body = 0;  // body slot index
    int layer = 0;
    std::string_view tag;
    uint64_t owner = 0;
};

struct WorldState {
    explicit WorldState(Vector2 gravity);
    ~WorldState();

    b2World world;
    LayerFilter filter{*this};
    ContactRecorder recorder{*this};

    std::vector<BodySlot> bodies;
    std::vector<uint32_t> freeBodies;
    std::vector<ColliderSlot> colliders;
    std::vector<uint32_t> freeColliders;
    std::vector<uint32_t> movers;  // bodies with a kinematic move target
    std::unordered_set<std::string> tags;  // node-based: views into it stay valid
    std::unordered_map<uint64_t, PairRecord> pairs;

    uint64_t stepCount = 0;
    std::vector<ContactEvent> incoming;  // written by the recorder and by changes between steps
    std::vector<ContactEvent> events;    // the last step's, being delivered
    PhysicsWorld::ContactHandler handler;
    bool stepping = false;
    bool delivering = false;
    std::vector<uint32_t> doomedBodies;     // destroyed during delivery
    std::vector<uint32_t> doomedColliders;  // destroyed during delivery
    int liveBodies = 0;

    /// The live record an id names, or null (logs `what` as a warning).
    BodySlot* Body(BodyId id, const char* what);
    const BodySlot* Body(BodyId id, const char* what) const;
    ColliderSlot* Collider(ColliderId id, const char* what);
    const ColliderSlot* Collider(ColliderId id, const char* what) const;
    bool IsLive(BodyId id) const;
    bool IsLive(ColliderId id) const;

    BodyId BodyIdOf(uint32_t index) const { return {index, bodies[index].generation}; }
    ColliderId ColliderIdOf(uint32_t index) const { return {index, colliders[index].generation}; }
    static uint32_t ColliderIndexOf(const b2Fixture* fixture) {
        // Box2D 2.4 offers no const accessor for the user data.
        return static_cast<uint32_t>(const_cast<b2Fixture*>(fixture)->GetUserData().pointer - 1);
    }

    std::string_view Intern(std::string_view tag);
    /// Gives a dynamic body its set mass with the colliders' distribution.
    void ApplyMass(uint32_t bodyIndex);
    /// Whether a query should see this fixture.
    bool Visible(const b2Fixture* fixture, uint32_t layerMask, bool hitTriggers) const;
};

}  // namespace kav
