// Balances and counters stop at their type's limits instead of wrapping.

#include "platform/base/Saturating.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

using namespace kav;

namespace {

constexpr std::int32_t MAX32 = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t MIN32 = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t MAX64 = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t MIN64 = std::numeric_limits<std::int64_t>::min();

}  // namespace

TEST(Saturating, AddsStopAtTheLimitsInBothDirections) {
    struct Case {
        std::int32_t a, b, sum;
    };
    // Opposite signs cannot overflow, so MAX32 + MIN32 is exactly -1. 2147483000 + 1000 would be
    // 2147484000, past 2147483647, and stops there.
    const Case cases[] = {
        {2147483000, 1000, MAX32},  // a full wallet and a daily bonus
        {MAX32, 1, MAX32},
        {MAX32 - 1, 1, MAX32},
        {MAX32, MIN32, -1},
        {-2147483000, -1000, MIN32},  // a charge below the smallest balance
        {MIN32, -1, MIN32},
        {5, -7, -2},
        {1000, 2500, 3500},
    };
    for (const Case& c : cases) {
        // Both orders are tried because the limit must hold whichever operand is the large one.
        EXPECT_EQ(SaturatingAdd(c.a, c.b), c.sum) << c.a << " + " << c.b;
        EXPECT_EQ(SaturatingAdd(c.b, c.a), c.sum) << c.b << " + " << c.a;
    }
    EXPECT_EQ(SaturatingAdd(MAX64 - 5, std::int64_t{10}), MAX64);
    EXPECT_EQ(SaturatingAdd(MIN64 + 5, std::int64_t{-10}), MIN64);
    // The true sum, 4400000000, does not fit in 32 unsigned bits.
    EXPECT_EQ(SaturatingAdd(std::uint32_t{4000000000u}, std::uint32_t{400000000u}), 4294967295u);
}

TEST(Saturating, SubtractionsAndIncrementsStopToo) {
    EXPECT_EQ(SaturatingSub(MIN32 + 3, 10), MIN32);
    EXPECT_EQ(SaturatingSub(MAX32 - 3, -10), MAX32);
    // The true result, 2147483648, is one above MAX32. MIN32 has no positive counterpart, so
    // subtracting by negating and adding would itself overflow.
    EXPECT_EQ(SaturatingSub(0, MIN32), MAX32);
    EXPECT_EQ(SaturatingSub(10, 3), 7);
    // Unsigned values stop at 0; wrapping would give 4294967289.
    EXPECT_EQ(SaturatingSub(std::uint32_t{3}, std::uint32_t{10}), 0u);
    EXPECT_EQ(SaturatingIncrement(MAX32), MAX32);
    EXPECT_EQ(SaturatingIncrement(MAX32 - 1), MAX32);
    EXPECT_EQ(SaturatingIncrement(-1), 0);
}
