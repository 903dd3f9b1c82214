/*
 * Decides per key whether a request may pass, by counting what the key has left. Take refills a
 * bucket from the time since its last use, so no timer runs, and calls Forget under the same
 * mutex.
 */
#include "server/RateLimiter.h"

#include <algorithm>

namespace kav::server {

namespace {
/// How often full buckets are swept out of the table.
constexpr std::chrono::seconds SWEEP_EVERY{10};
}  // namespace

RateLimiter::RateLimiter(double rate, double burst) : rate_(std::max(rate, 1e-6)), burst_(std::max(burst, 1.0)) {}

bool RateLimiter::Take(const std::string& key, Clock::time_point now) {
    std::lock_guard lock(mutex_);
    if (now - lastSweep_ > SWEEP_EVERY) Forget(now);
    auto [it, fresh] = buckets_.try_emplace(key, Bucket{burst_, now});
    Bucket& bucket = it->second;
    if (!fresh) {
        double seconds = std::chrono::duration<double>(now - bucket.at).count();
        // At rate 2 and burst 5, a bucket at 0.5 holds 2.5 a second later, and 1.5 once this
        // request is taken.
        bucket.requests = std::min(burst_, bucket.requests + std::max(0.0, seconds) * rate_);
        bucket.at = now;
    }
    if (bucket.requests < 1) return false;
    bucket.requests -= 1;
    return true;
}

void RateLimiter::Forget(Clock::time_point now) {
    lastSweep_ = now;
    std::erase_if(buckets_, [&](const auto& entry) {
        const Bucket& b = entry.second;
        // A refilled bucket equals a new one, so dropping it changes no answer.
        return b.requests + std::chrono::duration<double>(now - b.at).count() * rate_ >= burst_;
    });
}

}  // namespace kav::server
