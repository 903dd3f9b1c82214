// Goals of the headless simulation, measured in this process with the same
// runner `kavrona sim` uses:
//
//   BM_SimSpeed      how many times faster than real time the matches of
//                    `kavrona sim --matches 20 --seed 5` play headless: the
//                    real seconds a person would have spent playing them
//                    (frames × frame time) over the CPU time this process
//                    spent on them. The same matches are played SPEED_RUNS
//                    times and the best run counts, so that a busy machine
//                    slows the figure down as little as it can; the median
//                    and the slowest are printed beside it. Goal 4000×.
//   BM_SimSoakRss    the growth of resident memory over 10 minutes of play
//                    (real seconds of the simulated game, matches one after
//                    the other), measured from the end of the first match, by
//                    when every cache has been filled. Goal 1 MB.

#include "BenchGoal.h"

#include "app/SimRecord.h"
#include "app/SimRunner.h"
#include "platform/base/Log.h"

#include <benchmark/benchmark.h>

#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using namespace kav;

constexpr double SPEED_GOAL = 4000;
constexpr double SOAK_GOAL_MB = 1;
constexpr double SOAK_SECONDS = 600;
constexpr int SPEED_MATCHES = 20;
constexpr uint64_t SPEED_SEED = 5;
constexpr int SPEED_RUNS = 5;

double ProcessCpuSeconds() {
    timespec ts{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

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
    struct Run {
        double played = 0, cpu = 0;
        double speed() const { return cpu > 0 ? played / cpu : 0; }
    };
    std::vector<Run> runs;
    int matches = 0;
    for (auto _ : state) {
        for (int r = 0; r < SPEED_RUNS; ++r) {
            SimRunner::Setup setup;  // as `kavrona sim` plays without options
            setup.seed = SPEED_SEED;
            SimRunner runner(setup);
            std::string error;
            if (!runner.Start(error)) {
                state.SkipWithError(error.c_str());
                return;
            }
            const double before = runner.simulatedSeconds();
            const double t0 = ProcessCpuSeconds();
            for (int i = 1; i <= SPEED_MATCHES; ++i) {
                SimMatchRecord m;
                runner.PlayMatch(i, m);
                matches += m.finished ? 1 : 0;
            }
            runs.push_back({runner.simulatedSeconds() - before, ProcessCpuSeconds() - t0});
        }
        std::sort(runs.begin(), runs.end(), [](const Run& a, const Run& b) { return a.speed() > b.speed(); });
        state.SetIterationTime(runs.front().cpu);
    }
    const Run& best = runs.front();
    const double median = runs[runs.size() / 2].speed(), slowest = runs.back().speed();
    state.counters["matches"] = matches;
    state.counters["median"] = median;
    bench::ReportGoal(state, best.speed(), 0, SPEED_GOAL, best.speed() >= SPEED_GOAL,
                      bench::Num(best.played, 0) + " s of play in " + bench::Num(best.cpu * 1000, 1) +
                          " ms of CPU, the best of " + std::to_string(SPEED_RUNS) + " runs: " +
                          bench::Num(best.speed(), 0) + "x real time (median " + bench::Num(median, 0) +
                          "x, slowest " + bench::Num(slowest, 0) + "x), goal >= 4000x");
}
BENCHMARK(BM_SimSpeed)->Iterations(1)->Unit(benchmark::kMillisecond)->UseManualTime();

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
