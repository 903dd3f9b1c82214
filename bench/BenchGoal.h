#pragma once
// How a benchmark with a goal reports itself: the figure it measured, the
// floor it is held against (the same work done by the bare library, or
// nothing when the goal is absolute), the goal, and whether it was met. The
// three numbers go into the benchmark's counters (shown in the table and in
// --benchmark_format=json) and the verdict into its label, e.g.
//
//   BM_SimSpeed   ...  figure=5.1k floor=0 goal=4k   met: ... 5100x real time ...
//
// A goal missed is still a finished benchmark: the label says "MISSED" so a
// reader of the table sees it at once.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace kav::bench {

/// Publishes figure, floor and goal and sets the label to "met: ..." or
/// "MISSED: ..."; `met` is the caller's verdict, `what` one short line.
inline void ReportGoal(benchmark::State& state, double figure, double floor, double goal, bool met,
                       const std::string& what) {
    state.counters["figure"] = figure;
    state.counters["floor"] = floor;
    state.counters["goal"] = goal;
    state.SetLabel(std::string(met ? "met: " : "MISSED: ") + what);
}

/// The p-th percentile (0..100) of `samples` (sorted in place); 0 for none.
inline double Percentile(std::vector<double>& samples, double p) {
    if (samples.empty()) return 0;
    std::sort(samples.begin(), samples.end());
    const double rank = p / 100.0 * static_cast<double>(samples.size() - 1);
    const size_t lo = static_cast<size_t>(std::floor(rank));
    const size_t hi = std::min(samples.size() - 1, lo + 1);
    const double t = rank - static_cast<double>(lo);
    return samples[lo] + (samples[hi] - samples[lo]) * t;
}

/// Formats a number with up to `digits` decimals, for labels.
inline std::string Num(double v, int digits = 2) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", digits, v);
    return buffer;
}

}  // namespace kav::bench
