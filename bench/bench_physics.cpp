// Cost of one physics step: PhysicsWorld (contact recording and delivery
// included) next to the bare b2World::Step of the same world built directly
// with Box2D. An arena with a floor and two walls holds 2, 50 or 150 dynamic
// bodies, every other one an egg, dropped in a grid so they keep colliding.

#include "platform/physics/EggOutline.h"
#include "platform/physics/PhysicsWorld.h"

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <memory>

namespace {

using namespace kav;

// At 50 steps a second, the 400 steps of a drop cover 8 simulated seconds.
constexpr float STEP = 1.0f / 50.0f;
// Steps before the pile is rebuilt: long enough to land and pile up, short
// enough that the bodies are still shoving each other (sleep is off too).
constexpr int STEPS_PER_DROP = 400;
constexpr float BALL_RADIUS = 0.4f;
constexpr float EGG_WIDTH = 0.8f, EGG_HEIGHT = 1.04f;

// Fills rows of 15 from the bottom up, spanning x from -8.4 to 8.4: body 17 is column 2 of row 1,
// at (-6, 2.8). The spacing of 1.2 by 1.3 exceeds the egg's height of 1.04, which leaves room
// between neighbours at the start.
Vector2 GridSpot(int i) {
    const int columns = 15;
    return {-8.4f + 1.2f * static_cast<float>(i % columns), 1.5f + 1.3f * static_cast<float>(i / columns)};
}

// Centre and half extents of each box. The floor's top lies at y = 0 and the walls' inner faces at
// x = -10 and 10, reaching up to y = 20, above the highest of 150 bodies at y = 13.2.
struct Arena {
    float x, y, hx, hy;
} const ARENA[] = {{0, -0.5f, 11, 0.5f}, {-10.5f, 10, 0.5f, 10}, {10.5f, 10, 0.5f, 10}};

// The contact handler keeps a reference to `events`, so the counter must outlive the returned
// world; it is not reset here, so counts add up over rebuilt piles.
std::unique_ptr<PhysicsWorld> BuildOurs(int bodies, int& events) {
    auto world = std::make_unique<PhysicsWorld>(Vector2{0, -10});
    for (const Arena& a : ARENA) {
        BodyDef def;
        def.type = BodyDef::Type::Static;
        def.position = {a.x, a.y};
        ColliderDef box = ColliderDef::Box({a.hx, a.hy});
        // The half height tells the boxes apart: 10 for a wall, 0.5 for the floor.
        box.tag = a.hy > 1 ? "Border" : "Ground";
        world->AddCollider(world->CreateBody(def), box);
    }
    for (int i = 0; i < bodies; ++i) {
        BodyDef def;
        def.position = GridSpot(i);
        // Degrees here, radians in BuildBare. The factor 37 gives neighbours different tilts: body
        // 10 gets 370 % 360 = 10 degrees.
        def.angle = static_cast<float>(i * 37 % 360);
        def.mass = 1.5f;
        def.allowSleep = false;
        BodyId body = world->CreateBody(def);
        ColliderDef shape = i % 2 ? ColliderDef::Egg(EGG_WIDTH, EGG_HEIGHT) : ColliderDef::Circle(BALL_RADIUS);
        shape.tag = "Egg";
        shape.restitution = 0.3f;
        world->AddCollider(body, shape);
    }
    world->SetContactHandler([&events](const ContactEvent&) { ++events; });
    return world;
}

// Must mirror BuildOurs in positions, angles, shapes, restitution and mass; a change to one alone
// would make the two timings incomparable.
std::unique_ptr<b2World> BuildBare(int bodies) {
    auto world = std::make_unique<b2World>(b2Vec2(0, -10));
    for (const Arena& a : ARENA) {
        b2BodyDef def;
        def.position.Set(a.x, a.y);
        b2PolygonShape box;
        box.SetAsBox(a.hx, a.hy);
        world->CreateBody(&def)->CreateFixture(&box, 0);
    }
    for (int i = 0; i < bodies; ++i) {
        Vector2 at = GridSpot(i);
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.position.Set(at.x, at.y);
        def.angle = static_cast<float>(i * 37 % 360) * DEG2RAD;
        def.allowSleep = false;
        b2Body* body = world->CreateBody(&def);
        b2FixtureDef fd;
        fd.density = 1;
        fd.restitution = 0.3f;
        if (i % 2) {
            // A Box2D polygon is convex and holds at most b2_maxPolygonVertices points, so the egg
            // is made of several fixtures on one body.
            for (const std::vector<Vector2>& piece : EggOutline::Pieces(EGG_WIDTH, EGG_HEIGHT)) {
                b2Vec2 vertices[b2_maxPolygonVertices];
                for (size_t k = 0; k < piece.size(); ++k) vertices[k].Set(piece[k].x, piece[k].y);
                b2PolygonShape polygon;
                polygon.Set(vertices, static_cast<int32>(piece.size()));
                fd.shape = &polygon;
                body->CreateFixture(&fd);
            }
        } else {
            b2CircleShape circle;
            circle.m_radius = BALL_RADIUS;
            fd.shape = &circle;
            body->CreateFixture(&fd);
        }
        b2MassData mass;
        body->GetMassData(&mass);
        // Inertia grows in proportion to mass, so it is scaled by the same ratio, and before
        // mass.mass is overwritten. A ball of density 1 weighs about 0.503, giving a factor of
        // about 2.98.
        mass.I *= 1.5f / mass.mass;
        mass.mass = 1.5f;
        // Has to follow the last CreateFixture, since adding a fixture with density recomputes the
        // body's mass and would discard this override.
        body->SetMassData(&mass);
    }
    return world;
}

void BM_PhysicsWorldStep(benchmark::State& state) {
    const int bodies = static_cast<int>(state.range(0));
    int events = 0;
    std::unique_ptr<PhysicsWorld> world = BuildOurs(bodies, events);
    int steps = 0;
    for (auto _ : state) {
        // The rebuild comes before the step, so the first pile gets 399 steps and later ones 400.
        // Building is kept out of the timing.
        if (++steps % STEPS_PER_DROP == 0) {
            state.PauseTiming();
            world = BuildOurs(bodies, events);
            state.ResumeTiming();
        }
        world->Step(STEP);
    }
    // Both totals run across all piles of this run, so the ratio doesn't depend on how many
    // iterations the library chose.
    state.counters["events/step"] = benchmark::Counter(static_cast<double>(events) / static_cast<double>(steps));
}

// Rebuilds at the same step numbers as BM_PhysicsWorldStep, so both time piles of the same age.
void BM_Box2DStep(benchmark::State& state) {
    const int bodies = static_cast<int>(state.range(0));
    std::unique_ptr<b2World> world = BuildBare(bodies);
    int steps = 0;
    for (auto _ : state) {
        if (++steps % STEPS_PER_DROP == 0) {
            state.PauseTiming();
            world = BuildBare(bodies);
            state.ResumeTiming();
        }
        // Solver effort grows with these iteration counts, so they are taken from PhysicsWorld.
        world->Step(STEP, PhysicsWorld::VELOCITY_ITERATIONS, PhysicsWorld::POSITION_ITERATIONS);
    }
}

BENCHMARK(BM_PhysicsWorldStep)->Arg(2)->Arg(50)->Arg(150)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Box2DStep)->Arg(2)->Arg(50)->Arg(150)->Unit(benchmark::kMicrosecond);

}  // namespace
