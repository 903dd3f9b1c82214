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

}  // namespace kav::bench
