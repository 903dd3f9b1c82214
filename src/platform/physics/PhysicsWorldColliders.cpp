// PhysicsWorld: colliders, each one or more Box2D fixtures on one body.

#include "platform/base/Log.h"
#include "platform/physics/ConvexPieces.h"
#include "platform/physics/EggOutline.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/internal/WorldState.h"

#include <algorithm>
#include <cmath>

namespace kav {

// The pieces are cut to the limit of the Box2D we build (tools/box2d); headers
// of another build of it would give polygons of another size.
static_assert(b2_maxPolygonVertices == ConvexPieces::MAX_VERTICES,
              "Box2D's headers are not those of our own build of it");

namespace {

// Box2D asserts on a polygon without area; such a piece is dropped first.
constexpr float MIN_TWICE_AREA = 1e-5f;

// The shapes of one collider, held by value before any fixture exists. That lets AddCollider see
// that nothing usable came out and refuse the collider before it takes a slot.
struct Pieces {
    std::vector<b2CircleShape> circles;
    std::vector<b2PolygonShape> polygons;
};

// Works on the convex hull of the corners, so dents in a concave outline are filled in. The offset
// is added last, since moving a shape does not change its area.
void AddPolygon(Pieces& out, const std::vector<Vector2>& corners, Vector2 offset) {
    std::vector<Vector2> hull = ConvexPieces::Hull(corners);
    // Three corners on a line have no area and end here, and so does a triangle with legs of 0.002
    // and 0.004, whose doubled area is 0.000008. The area is signed, so corners in clockwise order
    // would be dropped as well.
    if (hull.size() < 3 || ConvexPieces::TwiceSignedArea(hull) < MIN_TWICE_AREA) return;
    for (const std::vector<Vector2>& piece : ConvexPieces::Split(hull)) {
        // Splitting a good hull can still leave a sliver; only that piece is skipped.
        if (ConvexPieces::TwiceSignedArea(piece) < MIN_TWICE_AREA) continue;
        // Has room only as long as Split keeps each piece within MAX_VERTICES, which the
        // static_assert above ties to this size.
        b2Vec2 vertices[b2_maxPolygonVertices];
        int count = 0;
        for (Vector2 v : piece) vertices[count++] = ToB2(v + offset);
        b2PolygonShape shape;
        shape.Set(vertices, count);
        out.polygons.push_back(shape);
    }
}

// Returns no pieces at all when the shape is too small, which the caller takes as a refusal. Sizes
// that are NaN fail the comparisons and end the same way. The angle is read for boxes only.
Pieces BuildPieces(const ColliderDef& def) {
    Pieces out;
    switch (def.shape) {
        case ColliderDef::Shape::Circle:
            if (def.radius > ConvexPieces::WELD_DISTANCE) {
                b2CircleShape circle;
                circle.m_radius = def.radius;
                circle.m_p = ToB2(def.offset);
                out.circles.push_back(circle);
            }
            break;
        case ColliderDef::Shape::Box:
            if (def.halfExtents.x > ConvexPieces::WELD_DISTANCE && def.halfExtents.y > ConvexPieces::WELD_DISTANCE) {
                b2PolygonShape box;
                box.SetAsBox(def.halfExtents.x, def.halfExtents.y, ToB2(def.offset), def.angle * DEG2RAD);
                out.polygons.push_back(box);
            }
            break;
        case ColliderDef::Shape::Polygon:
            AddPolygon(out, def.points, def.offset);
            break;
        case ColliderDef::Shape::Egg:
            if (def.eggWidth > 0 && def.eggHeight > 0) {
                // Each egg piece goes through the same hull, split and area test as a free
                // polygon, so one that is too thin drops out without losing the rest.
                for (const std::vector<Vector2>& piece : EggOutline::Pieces(def.eggWidth, def.eggHeight))
                    AddPolygon(out, piece, def.offset);
            }
            break;
    }
    return out;
}

const char* ShapeName(ColliderDef::Shape shape) {
    switch (shape) {
        case ColliderDef::Shape::Circle: return "circle";
        case ColliderDef::Shape::Box: return "box";
        case ColliderDef::Shape::Polygon: return "polygon";
        case ColliderDef::Shape::Egg: return "egg";
    }
    return "shape";
}

}  // namespace

// Checks the body and builds the shapes before touching the collider table, so a refused collider
// uses up no slot and returns a default id.
ColliderId PhysicsWorld::AddCollider(BodyId bodyId, const ColliderDef& def) {
    WorldState& s = *state_;
    if (!s.Body(bodyId, "AddCollider")) return {};
    Pieces pieces = BuildPieces(def);
    if (pieces.circles.empty() && pieces.polygons.empty()) {
        Log::Warn("Physics: {} collider '{}' has no area; not added", ShapeName(def.shape), def.tag);
        return {};
    }
    int layer = def.layer;
    // The layer is replaced here and not refused: 32 or -1 becomes 0 and the collider is still
    // added.
    if (layer < 0 || layer >= LAYER_COUNT) {
        Log::Warn("Physics: collider '{}' layer {} is out of range 0..31; using 0", def.tag, layer);
        layer = 0;
    }

    uint32_t index;
    if (!s.freeColliders.empty()) {
        index = s.freeColliders.back();
        s.freeColliders.pop_back();
    } else {
        index = static_cast<uint32_t>(s.colliders.size());
        s.colliders.emplace_back();
    }
    ColliderSlot& slot = s.colliders[index];
    // Counts on from the slot's last use and skips 0 on wrapping, as CreateBody does for bodies.
    uint32_t generation = slot.generation + 1;
    if (generation == 0) generation = 1;
    slot = ColliderSlot{};
    slot.generation = generation;
    slot.body = bodyId.index;
    slot.layer = layer;
    slot.tag = s.Intern(def.tag);
    slot.owner = def.owner;

    b2FixtureDef fd;
    fd.friction = def.friction;
    fd.restitution = def.restitution;
    // Box2D expects a density of zero or more; -1 becomes 0.
    fd.density = std::max(def.density, 0.0f);
    fd.isSensor = def.isTrigger;
    // The same index for all pieces, stored one higher as for bodies, so a report on any fixture
    // leads back to this one collider.
    fd.userData.pointer = index + 1;
    b2Body* body = s.bodies[bodyId.index].body;
    // The slot is complete before the fixtures exist: Box2D may ask the
    // filter about them as soon as they are in the broad phase.
    for (const b2CircleShape& c : pieces.circles) {
        // CreateFixture clones the shape, so pointing at a local one is fine and fd can be reused
        // for the next piece.
        fd.shape = &c;
        slot.pieces.push_back(body->CreateFixture(&fd));
    }
    for (const b2PolygonShape& p : pieces.polygons) {
        fd.shape = &p;
        slot.pieces.push_back(body->CreateFixture(&fd));
    }
    s.bodies[bodyId.index].colliders.push_back(index);
    // Box2D recomputes the body's mass from densities as fixtures are added, so the slot's mass is
    // applied after the last one.
    s.ApplyMass(bodyId.index);
    return {index, generation};
}

void PhysicsWorld::DestroyCollider(ColliderId id) {
    WorldState& s = *state_;
    if (!s.Collider(id, "DestroyCollider")) return;
    // A queued collider keeps its fixtures for now; ColliderCount and GetColliders already leave
    // it out by its flag.
    if (s.delivering) {
        s.colliders[id.index].destroyPending = true;
        s.doomedColliders.push_back(id.index);
        return;
    }
    DestroyColliderNow(id.index);
}

void PhysicsWorld::DestroyColliderNow(uint32_t index) {
    WorldState& s = *state_;
    ColliderSlot& slot = s.colliders[index];
    BodySlot& body = s.bodies[slot.body];
    // Fixtures go before the record so their Exit events still find it.
    for (b2Fixture* f : slot.pieces) body.body->DestroyFixture(f);
    std::erase(body.colliders, index);
    // Removing fixtures makes Box2D recompute the mass too. This must come before the reset below,
    // which wipes slot.body.
    s.ApplyMass(slot.body);
    uint32_t generation = slot.generation;
    slot = ColliderSlot{};
    slot.generation = generation;
    s.freeColliders.push_back(index);
}

bool PhysicsWorld::IsValid(ColliderId id) const { return state_->IsLive(id); }

// Counts by walking the table. The test for pieces comes first, so the body index of a free slot
// is not used; colliders on a body queued for destruction are left out as well.
int PhysicsWorld::ColliderCount() const {
    const WorldState& s = *state_;
    int count = 0;
    for (const ColliderSlot& c : s.colliders)
        if (!c.pieces.empty() && !c.destroyPending && !s.bodies[c.body].destroyPending) ++count;
    return count;
}

// Circles and boxes have exactly one piece; a polygon or egg can have several.
int PhysicsWorld::GetPieceCount(ColliderId id) const {
    const ColliderSlot* c = state_->Collider(id, "GetPieceCount");
    return c ? static_cast<int>(c->pieces.size()) : 0;
}

BodyId PhysicsWorld::GetBody(ColliderId id) const {
    const ColliderSlot* c = state_->Collider(id, "GetBody");
    return c ? state_->BodyIdOf(c->body) : BodyId{};
}

// Lists colliders in the order they were added, without those queued for destruction.
std::vector<ColliderId> PhysicsWorld::GetColliders(BodyId id) const {
    std::vector<ColliderId> out;
    const BodySlot* b = state_->Body(id, "GetColliders");
    if (!b) return out;
    for (uint32_t c : b->colliders)
        if (!state_->colliders[c].destroyPending) out.push_back(state_->ColliderIdOf(c));
    return out;
}

uint64_t PhysicsWorld::GetOwner(ColliderId id) const {
    const ColliderSlot* c = state_->Collider(id, "GetOwner");
    return c ? c->owner : 0;
}

std::string_view PhysicsWorld::GetTag(ColliderId id) const {
    const ColliderSlot* c = state_->Collider(id, "GetTag");
    return c ? c->tag : std::string_view{};
}

void PhysicsWorld::SetTag(ColliderId id, std::string_view tag) {
    if (ColliderSlot* c = state_->Collider(id, "SetTag")) c->tag = state_->Intern(tag);
}

int PhysicsWorld::GetLayer(ColliderId id) const {
    const ColliderSlot* c = state_->Collider(id, "GetLayer");
    return c ? c->layer : 0;
}

void PhysicsWorld::SetLayer(ColliderId id, int layer) {
    ColliderSlot* c = state_->Collider(id, "SetLayer");
    if (!c) return;
    if (layer < 0 || layer >= LAYER_COUNT) {
        Log::Warn("Physics: SetLayer {} is out of range 0..31; kept {}", layer, c->layer);
        return;
    }
    c->layer = layer;
    // Box2D keeps its filter decision for existing pairs until told otherwise. Refilter has them
    // judged again, so the new layer must already be stored.
    for (b2Fixture* f : c->pieces) f->Refilter();
}

bool PhysicsWorld::IsTrigger(ColliderId id) const {
    const ColliderSlot* c = state_->Collider(id, "IsTrigger");
    // One piece speaks for all, since AddCollider and SetTrigger give them the same flag. A live
    // collider has at least one, because AddCollider refuses empty ones.
    return c && c->pieces.front()->IsSensor();
}

void PhysicsWorld::SetTrigger(ColliderId id, bool isTrigger) {
    ColliderSlot* c = state_->Collider(id, "SetTrigger");
    if (!c) return;
    for (b2Fixture* f : c->pieces) f->SetSensor(isTrigger);
    state_->ApplyMass(c->body);
}

void PhysicsWorld::SetFriction(ColliderId id, float friction) {
    ColliderSlot* c = state_->Collider(id, "SetFriction");
    if (!c) return;
    // Box2D mixes friction into each contact when it is made; refresh the
    // ones already touching.
    for (b2Fixture* f : c->pieces) {
        // Box2D mixes friction as the root of the product: 0.4 against 0.9 gives 0.6 in the
        // contact.
        f->SetFriction(friction);
        // This list belongs to the body and also holds contacts of its other fixtures, and f may
        // be on either side of a contact, so both sides are compared.
        for (b2ContactEdge* e = f->GetBody()->GetContactList(); e; e = e->next)
            if (e->contact->GetFixtureA() == f || e->contact->GetFixtureB() == f) e->contact->ResetFriction();
    }
}

void PhysicsWorld::SetRestitution(ColliderId id, float restitution) {
    ColliderSlot* c = state_->Collider(id, "SetRestitution");
    if (!c) return;
    for (b2Fixture* f : c->pieces) {
        f->SetRestitution(restitution);
        // Restitution is fixed in a contact when it is made, just like friction, but Box2D mixes
        // it by taking the larger: 0.5 against 0.2 gives 0.5.
        for (b2ContactEdge* e = f->GetBody()->GetContactList(); e; e = e->next)
            if (e->contact->GetFixtureA() == f || e->contact->GetFixtureB() == f) e->contact->ResetRestitution();
    }
}

}  // namespace kav
