// The cost of one game tick of a fight next to the bare physics step of the
// same world, with 150 extra bodies in the ring.
//
// A tick is one frame that runs exactly one physics step: input, every
// behaviour, the step with its contacts, invokes, routines and tweens, the
// pooled effects the fight spawns — on the busiest fight (BusyFight: a real
// round played by the automatic player and the computer, 150 broken-shell
// pieces thrown about, nothing drawn).
//
// The floor is b2World::Step of a Box2D world recorded from the fight's
// world at the start of the measurement (RecordedWorld), stepped as often,
// with the same throws of the pieces and a jump of each egg every second.
//
//   BM_FightTickVsBareStep  goal: mean tick <= 1.25 x the bare step, and
//                           <= bare + 20 us while the bare step is under 80 us
//   BM_FightTickP99         goal: 99th percentile of the tick <= 0.75 ms

#include "BenchGoal.h"
#include "BusyFight.h"
#include "RecordedWorld.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

namespace {

using namespace kav;

constexpr int WARM_UP_TICKS = 300;
constexpr int MEASURED_TICKS = 3000;
constexpr int TICKS_PER_EGG_JUMP = 50;
constexpr double RATIO_GOAL = 1.25;
constexpr double ABOVE_GOAL_US = 20;
constexpr double SMALL_STEP_US = 80;
constexpr double P99_GOAL_MS = 0.75;

struct Measurement {
    bool ok = false;
    std::string error;
    double tickMeanUs = 0, bareMeanUs = 0, tickP99Us = 0, bareP99Us = 0;
    double physicsMeanUs = 0;  ///< our physics step within the tick
    int bodies = 0;
};

using Clock = std::chrono::steady_clock;
double Us(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

Measurement Measure() {
    Measurement m;
    bench::BusyFight fight(31);
    if (!fight.Start(m.error)) return m;
    for (int i = 0; i < WARM_UP_TICKS; ++i) fight.Tick();
    if (!fight.RoundGoesOn()) {
        m.error = "the round ended during the warm-up";
        return m;
    }

    Scene* scene = SceneManager::GetActiveScene();
    bench::RecordedWorld bare(scene->physics(), 0.5f);
    m.bodies = bare.world->GetBodyCount();
    const float step = Time::fixedDeltaTime;

    // The physics step of the tick (ours: solver, contact recording and
    // delivery to the behaviours) is timed on its own too.
    Engine& engine = Engine::Get();
    auto step0 = engine.onPhysicsStep;
    double physicsUs = 0;
    engine.onPhysicsStep = [&](Scene& sc, float dt) {
        const auto t0 = Clock::now();
        step0(sc, dt);
        physicsUs += Us(Clock::now() - t0);
    };
    std::vector<double> ticks, steps;
    ticks.reserve(MEASURED_TICKS);
    steps.reserve(MEASURED_TICKS);
    // Tick and bare step take turns, so that both meet the same load of the
    // machine.
    for (int i = 0; i < MEASURED_TICKS; ++i) {
        const auto t0 = Clock::now();
        fight.Tick();
        ticks.push_back(Us(Clock::now() - t0));

        if (i % bench::BusyFight::TICKS_PER_THROW == 0)
            for (size_t k = 0; k < bare.light.size(); ++k)
                bare.light[k]->SetLinearVelocity(b2Vec2(static_cast<float>(k % 7) - 3.f, 9.f));
        if (i % TICKS_PER_EGG_JUMP == 0)
            for (b2Body* egg : bare.heavy) egg->SetLinearVelocity(b2Vec2((i / TICKS_PER_EGG_JUMP) % 2 ? 6.f : -6.f, 14.f));
        const auto t1 = Clock::now();
        bare.Step(step);
        steps.push_back(Us(Clock::now() - t1));
    }
    engine.onPhysicsStep = step0;
    m.physicsMeanUs = physicsUs / MEASURED_TICKS;
    if (!fight.RoundGoesOn()) {
        m.error = "the round ended during the measurement";
        return m;
    }
    auto mean = [](const std::vector<double>& v) {
        double sum = 0;
        for (double x : v) sum += x;
        return v.empty() ? 0 : sum / static_cast<double>(v.size());
    };
    m.tickMeanUs = mean(ticks);
    m.bareMeanUs = mean(steps);
    m.tickP99Us = bench::Percentile(ticks, 99);
    m.bareP99Us = bench::Percentile(steps, 99);
    m.ok = true;
    return m;
}

const Measurement& TheMeasurement() {
    static const Measurement m = Measure();
    return m;
}

void BM_FightTickVsBareStep(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(TheMeasurement());
    const Measurement& m = TheMeasurement();
    if (!m.ok) {
        state.SkipWithError(m.error.c_str());
        return;
    }
    const double ratio = m.bareMeanUs > 0 ? m.tickMeanUs / m.bareMeanUs : 0;
    const double above = m.tickMeanUs - m.bareMeanUs;
    const bool met = ratio <= RATIO_GOAL && (m.bareMeanUs >= SMALL_STEP_US || above <= ABOVE_GOAL_US);
    state.counters["bodies"] = m.bodies;
    state.counters["ratio"] = ratio;
    state.counters["ourStepUs"] = m.physicsMeanUs;
    bench::ReportGoal(state, m.tickMeanUs, m.bareMeanUs, RATIO_GOAL * m.bareMeanUs, met,
                      "tick " + bench::Num(m.tickMeanUs, 1) + " us vs bare step " + bench::Num(m.bareMeanUs, 1) +
                          " us (" + bench::Num(ratio, 2) + "x, +" + bench::Num(above, 1) +
                          " us) at 150 extra bodies; goal <= 1.25x and <= +20 us under an 80 us step");
}
BENCHMARK(BM_FightTickVsBareStep)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FightTickP99(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(TheMeasurement());
    const Measurement& m = TheMeasurement();
    if (!m.ok) {
        state.SkipWithError(m.error.c_str());
        return;
    }
    const double p99 = m.tickP99Us / 1000;
    bench::ReportGoal(state, p99, m.bareP99Us / 1000, P99_GOAL_MS, p99 <= P99_GOAL_MS,
                      "tick p99 " + bench::Num(p99, 3) + " ms (bare step p99 " + bench::Num(m.bareP99Us / 1000, 3) +
                          " ms) at 150 extra bodies, goal <= 0.75 ms");
}
BENCHMARK(BM_FightTickP99)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
