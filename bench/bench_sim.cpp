// Goals of the headless simulation, measured in this process with the same
// runner `kavrona sim` uses:
//
//   BM_SimSpeed      how many times faster than real time ordinary matches
//                    play headless: the real seconds a person would have
//                    spent playing them (frames × frame time) over the wall
//                    time they took here. Goal 2000×.
//   BM_SimSoakRss    the growth of resident memory over 10 minutes of play
//                    (real seconds of the simulated game, matches one after
//                    the other), measured from the end of the first match, by
//                    when every cache has been filled. Goal 1 MB.

#include "BenchGoal.h"

#include "app/SimRecord.h"
#include "app/SimRunner.h"
#include "platform/base/Log.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>

namespace {

using namespace kav;

constexpr double SPEED_GOAL = 2000;
constexpr double SOAK_GOAL_MB = 1;
constexpr double SOAK_SECONDS = 600;
constexpr int SPEED_MATCHES = 4;

double ResidentMb() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

SimRunner::Setup Ordinary(uint64_t seed) {
    SimRunner::Setup s;
    s.seed = seed;
    s.difficulty = 0.5f;
    s.skill = 0.5f;
    return s;
}

void BM_SimSpeed(benchmark::State& state) {
    Log::Init("", true);  // as `kavrona sim` logs: warnings only, to stderr
    double played = 0, wall = 0;
    int matches = 0;
    for (auto _ : state) {
        SimRunner runner(Ordinary(11));
        std::string error;
        if (!runner.Start(error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        const double before = runner.simulatedSeconds();
        const auto t0 = std::chrono::steady_clock::now();
        for (int i = 1; i <= SPEED_MATCHES; ++i) {
            SimMatchRecord m;
            runner.PlayMatch(i, m);
            matches += m.finished ? 1 : 0;
        }
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        played += runner.simulatedSeconds() - before;
    }
    const double speed = wall > 0 ? played / wall : 0;
    state.counters["matches"] = matches;
    bench::ReportGoal(state, speed, 0, SPEED_GOAL, speed >= SPEED_GOAL,
                      bench::Num(played, 0) + " s of play in " + bench::Num(wall * 1000, 1) + " ms: " +
                          bench::Num(speed, 0) + "x real time, goal >= 2000x");
}
BENCHMARK(BM_SimSpeed)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SimSoakRss(benchmark::State& state) {
    Log::Init("", true);
    double growth = 0, start = 0, end = 0;
    int matches = 0;
    for (auto _ : state) {
        SimRunner runner(Ordinary(12));
        std::string error;
        if (!runner.Start(error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        SimMatchRecord first;
        runner.PlayMatch(++matches, first);
        start = ResidentMb();
        const double from = runner.simulatedSeconds();
        while (runner.simulatedSeconds() - from < SOAK_SECONDS) {
            SimMatchRecord m;
            runner.PlayMatch(++matches, m);
            if (!m.finished) break;
        }
        end = ResidentMb();
        growth = end - start;
    }
    state.counters["matches"] = matches;
    bench::ReportGoal(state, growth, 0, SOAK_GOAL_MB, growth <= SOAK_GOAL_MB,
                      "RSS " + bench::Num(start, 1) + " -> " + bench::Num(end, 1) + " MB over 10 min of play (" +
                          std::to_string(matches) + " matches): growth " + bench::Num(growth, 2) + " MB, goal <= 1 MB");
}
BENCHMARK(BM_SimSoakRss)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
