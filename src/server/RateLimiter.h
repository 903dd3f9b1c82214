#pragma once
// RateLimiter: at most `rate` requests a second for each key (a caller's
// token), with a burst: a token bucket of `burst` requests that refills at
// `rate` a second. A key idle long enough to have refilled is forgotten, so
// the table holds only callers active in the last few seconds. Safe from
// any thread.

#include <chrono>
#include <mutex>
#include <string>
#include <unordered_map>

namespace kav::server {

class RateLimiter {
public:
    using Clock = std::chrono::steady_clock;

    /// `rate` requests a second (above 0), `burst` at once (at least 1).
    RateLimiter(double rate, double burst);

    /// Takes one request of `key` at `now`: false when its bucket is empty
    /// (the request is refused and costs nothing).
    bool Take(const std::string& key, Clock::time_point now = Clock::now());

private:
    struct Bucket {
        double requests = 0;
        Clock::time_point at;
    };
    void Forget(Clock::time_point now);

    double rate_;
    double burst_;
    std::mutex mutex_;
    std::unordered_map<std::string, Bucket> buckets_;
    Clock::time_point lastSweep_{};
};

}  // namespace kav::server
