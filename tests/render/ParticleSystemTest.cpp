/*
 * Checks particle systems from emission to drawing: how many particles come out and when, how they
 * move and age, when a system counts as finished, and how named effects are loaded from JSON,
 * pooled and drawn. Tests build a system from a settings struct, start it with Play or fill it
 * with Emit, then move time on either through engine frames (RunFor, Frames) or by stepping that
 * one system with Simulate. Effect tests go through ParticleEffects instead, which loads named
 * definitions and spawns objects that return to Pool. The effect table, the pool, the captured log
 * and Application::headless are reached through static names, so a test that changes them affects
 * what runs after it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>

#include "engine/EngineFixture.h"
#include "render/AllocationCounter.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Pool.h"
#include "platform/render/Camera.h"
#include "platform/render/HeadlessBackend.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEffects.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/WorldRenderer.h"


using namespace kav;

namespace {

class ParticleTest : public EngineTest {
protected:
    void TearDown() override {
        // Effects are loaded into ParticleEffects through static calls, so without this the next
        // test would still find what this one loaded.
        ParticleEffects::ClearForTests();
        EngineTest::TearDown();
    }
    // A base for tests that count emission: a lifetime of 100 s outlasts the runs made with it,
    // and room for 1000 exceeds the counts they expect. Neither death nor the cap then hides a
    // particle, and particleCount() equals the number emitted.
    static ParticleSettings LongLived() {
        ParticleSettings s;
        s.lifetime = FloatRange(100);
        s.maxParticles = 1000;
        return s;
    }
    ParticleSystem* Make(const ParticleSettings& s) {
        return GameObject::Create("Effect")->AddComponent<ParticleSystem>(s);
    }
};

TEST_F(ParticleTest, EmissionCountsOverTime) {
    struct Case {
        const char* what;
        float rate;
        std::vector<ParticleSettings::Burst> bursts;
        bool looping;
        float delay;
        float runFor;
        int expected;
    };
    // With a cycle of 1 s, a rate of 20 gives 10 in half a second, stops at 20 without looping,
    // and reaches 50 in 2.5 s with it. Looping bursts over 2.2 s fire at 0, 0.5, 1, 1.5 and 2 s,
    // so 21 in all. A delay of 0.5 s leaves half of a 1 s run for emission, so 10.
    const Case cases[] = {
        {"rate, half a cycle", 20, {}, false, 0, 0.5f, 10},
        {"rate, whole cycle then stopped", 20, {}, false, 0, 3.f, 20},
        {"rate, looping on", 20, {}, true, 0, 2.5f, 50},
        {"bursts once", 0, {{0, 5}, {0.5f, 3}}, false, 0, 2.f, 8},
        {"bursts each cycle", 0, {{0, 5}, {0.5f, 3}}, true, 0, 2.2f, 5 + 3 + 5 + 3 + 5},
        {"start delay", 20, {}, false, 0.5f, 1.f, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ParticleSettings s = LongLived();
        s.duration = 1;
        s.rateOverTime = c.rate;
        s.bursts = c.bursts;
        s.looping = c.looping;
        s.startDelay = c.delay;
        ParticleSystem* ps = Make(s);
        ps->Play();
        RunFor(c.runFor);
        // Frames need not end exactly on the time asked for, so a rate may be one particle off.
        // The smallest burst is 3, so a missing or doubled burst still fails.
        EXPECT_NEAR(ps->particleCount(), c.expected, 1);
        GameObject::Destroy(ps->gameObject());
        Frames(1);
    }
}

TEST_F(ParticleTest, BurstsAtTheStartComeOutOnTheFrameOfPlay) {
    ParticleSettings s = LongLived();
    s.bursts = {{0, 12}};
    ParticleSystem* ps = Make(s);
    ps->Play();
    // No frame has run yet: Play itself must emit the bursts set at time 0.
    EXPECT_EQ(ps->particleCount(), 12);
}

TEST_F(ParticleTest, ParticlesDieAtTheEndOfTheirLifetimeAndThenTheSystemStops) {
    ParticleSettings s;
    s.bursts = {{0, 6}};
    s.duration = 0.1f;
    s.lifetime = FloatRange(0.3f);
    ParticleSystem* ps = Make(s);
    ps->Play();
    // Emission ended at 0.1 s, yet the system still counts as playing at 0.28 s because its
    // particles live on. At 0.32 s they have passed their 0.3 s, and isPlaying() turns false with
    // the last of them.
    RunFor(0.28f);
    EXPECT_EQ(ps->particleCount(), 6);
    EXPECT_TRUE(ps->isPlaying());
    RunFor(0.04f);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());
}

TEST_F(ParticleTest, StopEndsEmissionAndLetsParticlesFadeUnlessCleared) {
    ParticleSettings s = LongLived();
    s.looping = true;
    s.rateOverTime = 50;
    ParticleSystem* ps = Make(s);
    ps->Play();
    RunFor(0.2f);
    const int before = ps->particleCount();
    ps->Stop();
    RunFor(0.5f);
    // Had emission gone on, half a second at 50 a second would have added 25.
    EXPECT_EQ(ps->particleCount(), before);
    EXPECT_FALSE(ps->isEmitting());
    // With the clearing argument set, the particles are gone at once, without waiting for a frame.
    ps->Stop(true, true);
    EXPECT_EQ(ps->particleCount(), 0);

    // A trail turns its emission off and on without restarting.
    ps->Play();
    ps->SetEmission(false);
    RunFor(0.5f);
    EXPECT_EQ(ps->particleCount(), 0);
    // Time spent switched off is not made up for: 0.2 s at 50 a second gives 10, where counting
    // the half second before it would give 35.
    ps->SetEmission(true);
    RunFor(0.2f);
    EXPECT_NEAR(ps->particleCount(), 10, 1);
}

TEST_F(ParticleTest, TheBufferCapsParticlesAlive) {
    ParticleSettings s = LongLived();
    s.maxParticles = 30;
    ParticleSystem* ps = Make(s);
    ps->Emit(25);
    // The second call has room for 5 of its 25; the rest are dropped and the living ones stay.
    ps->Emit(25);
    EXPECT_EQ(ps->particleCount(), 30);
}

// Both systems have a burst at time 0, so a child that was reached by Play shows its 2 particles
// without a frame being run.
TEST_F(ParticleTest, PlayWithChildrenPlaysTheWholeEffect) {
    ParticleSettings s = LongLived();
    s.bursts = {{0, 2}};
    ParticleSystem* root = Make(s);
    GameObject* child = GameObject::Create("Child", &root->transform());
    auto* c = child->AddComponent<ParticleSystem>(s);
    root->Play(false);
    EXPECT_EQ(c->particleCount(), 0);
    root->Play(true);
    EXPECT_EQ(c->particleCount(), 2);
}

TEST_F(ParticleTest, DirectionsAreAsSeenOnScreenAndTurnWithTheObject) {
    ParticleSettings s = LongLived();
    // No spread and a single speed leave one possible velocity, so it can be compared exactly.
    s.cone = 0;
    s.speed = FloatRange(2);
    s.direction = 0;  // screen right is world −x
    ParticleSystem* ps = Make(s);
    ps->Emit(1);
    EXPECT_NEAR(ps->particles()[0].velocity.x, -2, 1e-4);
    EXPECT_NEAR(ps->particles()[0].velocity.y, 0, 1e-4);
    // Empties the buffer so that particles()[0] below is the newly emitted one.
    ps->Clear();
    ps->transform().SetRotationZ(90);  // head to the right on screen: its "up" points screen right
    // Settings may be changed on a live system; the next Emit uses them. Direction 90 is the
    // object's up, (0, 1), which the quarter turn takes to (-1, 0), hence -2 at speed 2.
    ps->settings.direction = 90;
    ps->Emit(1);
    EXPECT_NEAR(ps->particles()[0].velocity.x, -2, 1e-4);
    EXPECT_NEAR(ps->particles()[0].velocity.y, 0, 1e-4);
}

TEST_F(ParticleTest, WorldParticlesStayBehindLocalOnesFollowTheObject) {
    ParticleSettings s = LongLived();
    // Particles that do not move by themselves show just the effect of moving the object: one made
    // at 0 stays at 0 in world space, while the local one is carried along to 5.
    s.speed = FloatRange(0);
    ParticleSystem* world = Make(s);
    s.space = ParticleSettings::Space::Local;
    ParticleSystem* local = Make(s);
    world->Emit(1);
    local->Emit(1);
    world->transform().SetPosition({5, 1, 0});
    local->transform().SetPosition({5, 1, 0});
    EXPECT_NEAR(world->WorldPosition(world->particles()[0]).x, 0, 1e-5);
    EXPECT_NEAR(local->WorldPosition(local->particles()[0]).x, 5, 1e-5);
}

TEST_F(ParticleTest, GravityDragSizeAndColourOverLife) {
    ParticleSettings s;
    s.speed = FloatRange(0);
    s.lifetime = FloatRange(1);
    s.gravity = {0, -10};
    s.sizeOverLife.Add(0, 1);
    s.sizeOverLife.Add(1, 0);
    s.colorOverLife.Add(0, Color::White());
    s.colorOverLife.Add(1, Color::White().WithAlpha(0));
    s.SetStartSize(2);
    ParticleSystem* ps = Make(s);
    ps->Emit(1);
    // One step to half of the 1 s lifetime: velocity is -10 × 0.5 = -5, the size curve is at 0.5
    // of the start size 2, so 1, and alpha is halfway from 1 to 0.
    ps->Simulate(0.5f);
    const auto& p = ps->particles()[0];
    EXPECT_NEAR(p.velocity.y, -5, 1e-4);
    EXPECT_NEAR(ps->SizeOf(p), 1, 1e-4);
    EXPECT_NEAR(ps->ColorOf(p).a, 0.5f, 1e-4);
}

TEST_F(ParticleTest, HeadlessOrDrawnAParticleEndsOnTheFrameItsLifetimeIsUsedUp) {
    // A particle lives while the frame times summed since it was made stay
    // below its lifetime. Both ways of ageing are held against that sum, made
    // here particle by particle, through bursts, a steady rate, particles
    // dying at different ages and a change of game speed, in a roomy buffer
    // and in one that is always full.
    for (auto [headless, room] : {std::pair{false, 200}, {true, 200}, {false, 12}, {true, 12}}) {
        SCOPED_TRACE(std::string(headless ? "headless" : "drawn") + ", room for " + std::to_string(room));
        Application::headless = headless;
        ParticleSettings s;
        s.looping = true;
        s.duration = 0.5f;
        s.rateOverTime = 40;
        s.bursts = {{0, 9}, {0.3f, 5}};
        // Lifetimes spread from 0.05 to 0.9 s make particles of one burst die on different frames.
        // A cycle emits 20 by rate and 14 by bursts, or 68 a second; at a mean life near 0.475 s
        // about 32 are alive, well under 200 but far over 12.
        s.lifetime = FloatRange(0.05f, 0.9f);
        s.maxParticles = room;
        ParticleSystem* ps = Make(s);
        ps->Play();
        struct Alive {
            float lifetime, age;
        };
        std::vector<Alive> expected;
        // Play has already emitted the burst at time 0, so the model starts from those particles
        // at age 0.
        for (const auto& p : ps->particles()) expected.push_back({p.lifetime, 0});
        for (int frame = 0; frame < 300; ++frame) {
            // Steps of 0.02 s, then 0.005 s, then 0.0173 s, so a particle can live through a
            // change of step length.
            const float dt = frame < 100 ? 1 / 60.f * 1.2f : (frame < 200 ? 1 / 60.f * 0.3f : 0.0173f);
            ps->Simulate(dt);
            std::vector<Alive> survivors;
            for (Alive a : expected)
                if (a.age + dt < a.lifetime) survivors.push_back({a.lifetime, a.age + dt});
            // The survivors come first (headless, in an order of its own),
            // then the particles made this frame.
            const size_t count = static_cast<size_t>(ps->particleCount());
            const auto& now = ps->particles();
            ASSERT_EQ(now.size(), count) << "frame " << frame;
            // Also guards the loop below, which reads that many entries from the front.
            ASSERT_GE(now.size(), survivors.size()) << "frame " << frame;
            std::vector<float> got, wanted;
            for (size_t i = 0; i < survivors.size(); ++i) {
                got.push_back(now[i].lifetime);
                wanted.push_back(survivors[i].lifetime);
            }
            // Order is not part of the contract, so both lists are sorted and compared as sets of
            // lifetimes. Lifetimes are copied and never recalculated, so exact equality holds.
            std::sort(got.begin(), got.end());
            std::sort(wanted.begin(), wanted.end());
            ASSERT_EQ(got, wanted) << "frame " << frame;
            expected = survivors;
            // New particles enter at age 0: the frame that makes them does not age them.
            for (size_t i = survivors.size(); i < now.size(); ++i) expected.push_back({now[i].lifetime, 0});
            ASSERT_LE(ps->particleCount(), room);
        }
        EXPECT_GT(ps->particleCount(), 5);
        ps->Stop();
        // A step longer than the greatest lifetime, 0.9 s, ends all that is left once emission has
        // stopped.
        ps->Simulate(1);
        EXPECT_FALSE(ps->isPlaying());
    }
    // The flag is global and would otherwise carry over to later tests.
    Application::headless = false;
}

TEST_F(ParticleTest, OneShotEffectsGoBackToTheirPoolAndAreReused) {
    // The result counts effects, not systems: "pop" is a list whose first entry becomes the root
    // and whose second becomes a child, while "drizzle" shows that a single system needs no list.
    ASSERT_EQ(ParticleEffects::LoadText(R"({"effects": {
        "pop": [{"duration": 0.1, "bursts": [[0, 4]], "lifetime": 0.3}, {"name": "ring", "duration": 0.1, "bursts": [[0, 1]], "lifetime": 0.5}],
        "drizzle": {"looping": true, "rate": 10, "lifetime": 0.2}}})", "test"), 2);
    GameObject* first = ParticleEffects::Spawn("pop", {1, 2, 0});
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetComponent<ParticleSystem>()->particleCount(), 4);
    RunFor(0.4f);  // the root is done; its child ring still lives
    EXPECT_TRUE(first->activeSelf());
    RunFor(0.2f);
    // At 0.6 s the ring's 0.5 s are over too, and the whole object goes back to the pool by
    // itself.
    EXPECT_FALSE(first->activeSelf());
    EXPECT_EQ(Pool::CountAvailable("pop"), 1);

    GameObject* second = ParticleEffects::Spawn("pop", {3, 0, 0});
    // The same object comes back, placed at the new position.
    EXPECT_EQ(second, first);
    EXPECT_EQ(second->transform.position().x, 3);
    EXPECT_EQ(Pool::CountAvailable("pop"), 0);

    GameObject* rain = ParticleEffects::Spawn("drizzle", {});
    RunFor(2.f);
    EXPECT_TRUE(rain->activeSelf());  // a looping effect stays until its owner recycles it
    Pool::Recycle(rain);
    EXPECT_EQ(rain->GetComponent<ParticleSystem>()->particleCount(), 0);
    EXPECT_EQ(ParticleEffects::Spawn("nothing", {}), nullptr);
    EXPECT_TRUE(Log::CapturedContains("Effect not found: nothing"));
}

TEST_F(ParticleTest, BadContentIsReportedWithTheFileAndTheEffectAndSkipped) {
    // A bad field costs just that field: the effect still counts as loaded, keeps its rate of 5
    // and falls back to white. Text that does not parse, further down, loads nothing.
    EXPECT_EQ(ParticleEffects::LoadText(R"({"effects": {"spark": {"color": "#12345", "sprite": "blob", "rate": 5}}})",
                                        "effects.json"),
              1);
    EXPECT_TRUE(Log::CapturedContains("effects.json: effect \"spark\": bad color"));
    EXPECT_TRUE(Log::CapturedContains("effects.json: effect \"spark\": bad sprite"));
    auto systems = ParticleEffects::Systems("spark");
    ASSERT_EQ(systems.size(), 1u);
    EXPECT_EQ(systems[0].rateOverTime, 5);
    EXPECT_EQ(systems[0].startColor, Color::White());
    EXPECT_EQ(ParticleEffects::LoadText("[1, 2", "broken.json"), 0);
    EXPECT_TRUE(Log::CapturedContains("broken.json: not an effects file"));
}

TEST_F(ParticleTest, EveryEffectOfTheGameLoadsCleanlyAndPlays) {
    ASSERT_GT(ParticleEffects::LoadFile(ParticleEffects::DefaultFile()), 20);
    for (const char* name : {"jump", "kick", "ground_hit", "egg_hit", "shell_pieces", "bottom_kick", "head_block",
                             "smoke", "shiny_coin", "rain", "snow", "bar_full", "speed_lines", "power_burst", "fly_trail"})
        EXPECT_NE(ParticleEffects::Find(name), nullptr) << name;
    for (const std::string& name : ParticleEffects::Names()) {
        GameObject* o = ParticleEffects::Spawn(name, {});
        ASSERT_NE(o, nullptr) << name;
        auto* ps = o->GetComponent<ParticleSystem>();
        // Particles are added by hand so that the check does not depend on when an effect's own
        // emission begins.
        ps->Emit(3);
        RunFor(0.1f);
        EXPECT_TRUE(ps->IsAlive()) << name;
    }
    // Load problems are logged with the file's name in front, so a line containing it means that
    // some effect was not read cleanly.
    for (const auto& line : Log::Captured()) EXPECT_EQ(line.find("effects.json"), std::string::npos) << line;
}

TEST_F(ParticleTest, DrawnWithTheMeshesInSortingOrderAndWithoutAllocatingOnceSteady) {
    HeadlessBackend backend;
    BackendConfig config;
    config.width = 640;
    config.height = 480;
    ASSERT_TRUE(backend.Init(config));
    GameObject::Create("Camera")->AddComponent<Camera>();
    auto* mesh = GameObject::Create("Ground")->AddComponent<MeshRenderer>();
    mesh->sortingOrder = 0;
    ParticleSettings s;
    s.looping = true;
    s.rateOverTime = 200;
    s.lifetime = FloatRange(0.3f);
    s.maxParticles = 100;
    s.sortingOrder = 5;
    ParticleSystem* ps = Make(s);
    ps->Play();
    // Longer than the 0.3 s lifetime, so deaths now balance births at about 200 × 0.3 = 60
    // particles, below the cap of 100.
    RunFor(0.5f);
    auto frame = [&] {
        Frames(1);
        backend.BeginFrame(Color::Black());
        int drawn = WorldRenderer::Draw(backend);
        backend.EndFrame();
        return drawn;
    };
    EXPECT_EQ(frame(), 2);  // the mesh and the particle system
    // Draw counts renderers, whereas the backend counts one call for the mesh and one for each
    // particle.
    EXPECT_EQ(backend.lastFrameStats().drawCalls, 1 + ps->particleCount());
    EXPECT_GE(backend.lastFrameStats().flushes, 2);  // one layer each
    // Warm-up frames let buffers grow to their working size before the count is taken. Each
    // measured frame covers simulation as well as drawing, so neither may allocate.
    for (int i = 0; i < 10; ++i) frame();
    long before = AllocationCount();
    for (int i = 0; i < 60; ++i) frame();
    EXPECT_EQ(AllocationCount() - before, 0);
    backend.Shutdown();
}

}  // namespace

