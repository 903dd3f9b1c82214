// RateLimiter: a burst, then the refill rate, per key.

#include "server/RateLimiter.h"

#include <gtest/gtest.h>

namespace kav::server {
namespace {

using Clock = RateLimiter::Clock;
using std::chrono::milliseconds;

TEST(RateLimiter, TakesABurstThenRefillsAtTheRate) {
    RateLimiter limiter(10, 3);  // 10 a second, 3 at once
    const Clock::time_point t0{};
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(limiter.Take("a", t0)) << i;
    EXPECT_FALSE(limiter.Take("a", t0));
    EXPECT_FALSE(limiter.Take("a", t0 + milliseconds(90)));   // 0.9 of a request
    EXPECT_TRUE(limiter.Take("a", t0 + milliseconds(110)));   // 1.1
    EXPECT_FALSE(limiter.Take("a", t0 + milliseconds(150)));
    // Idle for long: no more than the burst at once.
    const auto later = t0 + std::chrono::seconds(60);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(limiter.Take("a", later)) << i;
    EXPECT_FALSE(limiter.Take("a", later));
}

TEST(RateLimiter, KeysHaveBucketsOfTheirOwn) {
    RateLimiter limiter(1, 1);
    const Clock::time_point t0{};
    EXPECT_TRUE(limiter.Take("a", t0));
    EXPECT_FALSE(limiter.Take("a", t0));
    EXPECT_TRUE(limiter.Take("b", t0));
}

TEST(RateLimiter, ForgettingIdleKeysNeverForgivesAnEmptyBucket) {
    RateLimiter limiter(0.01, 1);  // one request every 100 s
    const Clock::time_point t0{};
    EXPECT_TRUE(limiter.Take("a", t0));
    EXPECT_TRUE(limiter.Take("b", t0 + std::chrono::seconds(11)));  // sweeps the table
    EXPECT_FALSE(limiter.Take("a", t0 + std::chrono::seconds(12)));
    EXPECT_TRUE(limiter.Take("a", t0 + std::chrono::seconds(101)));
}

}  // namespace
}  // namespace kav::server
