// PhysicsWorld: ray casts, overlap tests and the debug shape walk.

#include "platform/base/Log.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/internal/WorldState.h"

#include <algorithm>

namespace kav {

namespace {

// Answers questions about the world without changing it: what a ray hits, which colliders lie at a
// point or in a circle, and which shapes there are to draw. Box2D reports single fixtures while a
// collider may own several, so the collectors filter each fixture through Visible and map it to
// its collider. Both ray casts go through CastRay, which ignores a collider that holds the ray's
// origin; RayCast then picks the nearest hit, and RayCastAll sorts them and keeps one per
// collider. ForEachShape asks Box2D for no query and walks the slot tables directly.
bool ColliderContains(const WorldState& s, uint32_t collider, b2Vec2 point) {
    for (const b2Fixture* f : s.colliders[collider].pieces)
        if (f->TestPoint(point)) return true;
    return false;
}

// Steers the cast by what ReportFixture returns: -1 skips the fixture, 1 lets the ray go on at
// full length, and a fraction shortens it to that point.
class RayCollector : public b2RayCastCallback {
public:
    RayCollector(const WorldState& s, b2Vec2 origin, float maxDistance, uint32_t mask, bool triggers, bool all)
        : s_(s), origin_(origin), maxDistance_(maxDistance), mask_(mask), triggers_(triggers), all_(all) {}

    float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
        if (!s_.Visible(fixture, mask_, triggers_)) return -1;  // as if the fixture were not there
        uint32_t collider = WorldState::ColliderIndexOf(fixture);
        // Box2D skips a piece that holds the origin but not the neighbouring
        // piece of the same collider, whose inner edge the ray then "hits".
        if (ColliderContains(s_, collider, origin_)) return -1;
        RayHit hit;
        hit.point = FromB2(point);
        hit.normal = FromB2(normal);
        hit.fraction = fraction;
        // The ray is exactly maxDistance long, so a fraction of 0.25 on a length of 20 is a
        // distance of 5.
        hit.distance = fraction * maxDistance_;
        hit.collider = s_.ColliderIdOf(collider);
        hit.body = s_.BodyIdOf(s_.colliders[collider].body);
        hit.colliderOwner = s_.colliders[collider].owner;
        hit.bodyOwner = s_.bodies[s_.colliders[collider].body].owner;
        hits.push_back(hit);
        // Box2D reports in no particular order: clipping the ray to this hit
        // keeps only nearer ones coming. Returning 0 would stop at whatever
        // came first.
        return all_ ? 1 : fraction;
    }

    // May hold several hits even when only the nearest is wanted, because a far one can be
    // reported before a nearer one. RayCast therefore still looks for the smallest fraction.
    std::vector<RayHit> hits;

private:
    const WorldState& s_;
    b2Vec2 origin_;
    float maxDistance_;
    uint32_t mask_;
    bool triggers_;
    bool all_;
};

// Finds the colliders under a point (probe null) or touching a probe shape.
class OverlapCollector : public b2QueryCallback {
public:
    // The probe is placed unrotated at the given point, so its own coordinates are relative to
    // that point.
    OverlapCollector(const WorldState& s, const b2Shape* probe, b2Vec2 at, uint32_t mask, bool triggers)
        : s_(s), probe_(probe), at_(at, b2Rot(0)), mask_(mask), triggers_(triggers) {}

    // Box2D offers fixtures whose enlarged bounding boxes meet the query box, so each still needs
    // the exact test. Returning true keeps the query going; false would end it early.
    bool ReportFixture(b2Fixture* fixture) override {
        if (!s_.Visible(fixture, mask_, triggers_)) return true;
        ColliderId id = s_.ColliderIdOf(WorldState::ColliderIndexOf(fixture));
        // Another piece has already put this collider in the list. Checking here keeps the result
        // free of duplicates and saves the exact test.
        if (std::find(found.begin(), found.end(), id) != found.end()) return true;
        // The zeros are child indices; circles and polygons have just one child.
        bool touches = probe_ ? b2TestOverlap(probe_, 0, fixture->GetShape(), 0, at_, fixture->GetBody()->GetTransform())
                              : fixture->TestPoint(at_.p);
        if (touches) found.push_back(id);
        return true;
    }

    std::vector<ColliderId> found;

private:
    const WorldState& s_;
    const b2Shape* probe_;
    b2Transform at_;
    uint32_t mask_;
    bool triggers_;
};

std::vector<RayHit> CastRay(const WorldState& s, Vector2 origin, Vector2 direction, float maxDistance, uint32_t mask,
                            bool triggers, bool all) {
    // Only the direction counts, not its length: from (1, 1) with direction (0, 5) and a distance
    // of 10 the ray ends at (1, 11).
    Vector2 unit = direction.Normalized();
    // Box2D asserts on a ray of no length. The negated comparison also stops a distance of NaN.
    if (unit == Vector2{} || !(maxDistance > 0)) {
        Log::Warn("Physics: ray cast with direction ({}, {}) and length {} skipped", direction.x, direction.y,
                  maxDistance);
        return {};
    }
    b2Vec2 from = ToB2(origin);
    RayCollector collector(s, from, maxDistance, mask, triggers, all);
    s.world.RayCast(&collector, from, ToB2(origin + unit * maxDistance));
    // A member of a local object is not moved out on return by itself; without std::move the hits
    // would be copied.
    return std::move(collector.hits);
}

}  // namespace

// Returns nullopt both when nothing was hit and when CastRay skipped the ray.
std::optional<RayHit> PhysicsWorld::RayCast(Vector2 origin, Vector2 direction, float maxDistance, uint32_t layerMask,
                                            bool hitTriggers) const {
    std::vector<RayHit> hits = CastRay(*state_, origin, direction, maxDistance, layerMask, hitTriggers, false);
    if (hits.empty()) return std::nullopt;
    return *std::min_element(hits.begin(), hits.end(),
                             [](const RayHit& a, const RayHit& b) { return a.fraction < b.fraction; });
}

std::vector<RayHit> PhysicsWorld::RayCastAll(Vector2 origin, Vector2 direction, float maxDistance,
                                             uint32_t layerMask, bool hitTriggers) const {
    std::vector<RayHit> hits = CastRay(*state_, origin, direction, maxDistance, layerMask, hitTriggers, true);
    std::sort(hits.begin(), hits.end(), [](const RayHit& a, const RayHit& b) { return a.fraction < b.fraction; });
    // A ray through an egg crosses several of its pieces; keep where it entered.
    std::vector<RayHit> nearest;
    // Relies on the sort above: the first hit met for a collider is its nearest. A at 0.2, B at
    // 0.3 and A at 0.4 leave A at 0.2 and B at 0.3.
    for (const RayHit& h : hits) {
        bool seen = std::any_of(nearest.begin(), nearest.end(), [&](const RayHit& n) { return n.collider == h.collider; });
        if (!seen) nearest.push_back(h);
    }
    return nearest;
}

std::vector<ColliderId> PhysicsWorld::OverlapPoint(Vector2 point, uint32_t layerMask, bool hitTriggers) const {
    OverlapCollector collector(*state_, nullptr, ToB2(point), layerMask, hitTriggers);
    // A box of no size is enough, since Box2D counts boxes that merely touch as overlapping.
    b2AABB box;
    box.lowerBound = ToB2(point);
    box.upperBound = ToB2(point);
    state_->world.QueryAABB(&collector, box);
    return std::move(collector.found);
}

std::vector<ColliderId> PhysicsWorld::OverlapCircle(Vector2 center, float radius, uint32_t layerMask,
                                                    bool hitTriggers) const {
    b2CircleShape probe;
    // A negative radius becomes 0. The probe's own centre stays at its default of zero, because
    // the collector already places it.
    probe.m_radius = std::max(radius, 0.0f);
    OverlapCollector collector(*state_, &probe, ToB2(center), layerMask, hitTriggers);
    b2AABB box;
    // The box must enclose the whole circle, or colliders near its edge would not be offered:
    // centre (3, 4) with radius 2 gives (1, 2) to (5, 6).
    box.lowerBound = ToB2(center - Vector2{probe.m_radius, probe.m_radius});
    box.upperBound = ToB2(center + Vector2{probe.m_radius, probe.m_radius});
    state_->world.QueryAABB(&collector, box);
    return std::move(collector.found);
}

// Calls the visitor once per fixture, not per collider, so a collider of three pieces is visited
// three times with the same id.
void PhysicsWorld::ForEachShape(const ShapeVisitor& visit) const {
    const WorldState& s = *state_;
    for (uint32_t bi = 0; bi < s.bodies.size(); ++bi) {
        const BodySlot& body = s.bodies[bi];
        // A null body marks a free slot. Disabled bodies and those queued for destruction are left
        // out too.
        if (!body.body || body.destroyPending || !body.body->IsEnabled()) continue;
        const b2Transform& xf = body.body->GetTransform();
        // Refilled for each piece of the body, so fields of the other kind may hold old values:
        // centre and radius mean nothing for a polygon.
        DebugShape shape;
        shape.bodyType = body.body->GetType() == b2_staticBody      ? BodyDef::Type::Static
                         : body.body->GetType() == b2_kinematicBody ? BodyDef::Type::Kinematic
                                                                    : BodyDef::Type::Dynamic;
        shape.awake = body.body->IsAwake();
        for (uint32_t ci : body.colliders) {
            const ColliderSlot& c = s.colliders[ci];
            if (c.destroyPending) continue;
            shape.collider = s.ColliderIdOf(ci);
            shape.layer = c.layer;
            for (const b2Fixture* f : c.pieces) {
                shape.isTrigger = f->IsSensor();
                if (f->GetType() == b2Shape::e_circle) {
                    auto* circle = static_cast<const b2CircleShape*>(f->GetShape());
                    shape.kind = DebugShape::Kind::Circle;
                    // Fixtures store body coordinates. With the body at (10, 0) and turned 90
                    // degrees, a circle at (1, 0) is reported at (10, 1).
                    shape.center = FromB2(b2Mul(xf, circle->m_p));
                    shape.radius = circle->m_radius;
                    shape.vertexCount = 0;
                } else if (f->GetType() == b2Shape::e_polygon) {
                    auto* polygon = static_cast<const b2PolygonShape*>(f->GetShape());
                    shape.kind = DebugShape::Kind::Polygon;
                    shape.vertexCount = polygon->m_count;
                    for (int i = 0; i < polygon->m_count; ++i)
                        shape.vertices[static_cast<size_t>(i)] = FromB2(b2Mul(xf, polygon->m_vertices[i]));
                } else {
                    // BuildPieces makes only circles and polygons; a fixture of another type would
                    // be skipped without a visit.
                    continue;
                }
                visit(shape);
            }
        }
    }
}

}  // namespace kav
