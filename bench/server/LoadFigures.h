#pragma once
// What the server load tools measure with: percentiles of latencies.

#include <algorithm>
#include <cmath>
#include <vector>

namespace kav::bench {

/// The `p`-th percentile (0..100) of `samples` (sorted in place); 0 when empty.
inline double Percentile(std::vector<double>& samples, double p) {
    if (samples.empty()) return 0;
    std::sort(samples.begin(), samples.end());
    return samples[static_cast<std::size_t>(std::floor(p / 100.0 * static_cast<double>(samples.size() - 1)))];
}

struct LatencySummary {
    double requestsPerSecond = 0;
    double p50Ms = 0;
    double p99Ms = 0;
};

/// The rate and percentiles of the latencies (ms) each thread recorded over
/// `elapsedSeconds`.
inline LatencySummary Summarise(const std::vector<std::vector<double>>& perThread, double elapsedSeconds) {
    std::vector<double> all;
    for (const auto& l : perThread) all.insert(all.end(), l.begin(), l.end());
    LatencySummary s;
    s.requestsPerSecond = elapsedSeconds > 0 ? static_cast<double>(all.size()) / elapsedSeconds : 0;
    s.p50Ms = Percentile(all, 50);
    s.p99Ms = Percentile(all, 99);
    return s;
}

}  // namespace kav::bench
