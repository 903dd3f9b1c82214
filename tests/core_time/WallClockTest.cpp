/*
 * Checks WallClock's conversion from UTC fields, the stepping of its fake and the nesting of its
 * test scopes. A scope makes its clock the one Current() returns, and its end brings back the
 * clock from before it, which is why the test opens scopes in nested blocks.
 */
#include "platform/base/WallClock.h"

#include <gtest/gtest.h>

#include <chrono>

using kav::WallClock;

TEST(WallClock, FromUtcCountsUnixSeconds) {
    struct Case { int y, mo, d, h, mi; double s; double unixTime; };
    // Times before 1970 are negative, so half a second before the epoch is -0.5.
    const Case cases[] = {
        {1970, 1, 1, 0, 0, 0, 0},
        {1969, 12, 31, 23, 59, 59.5, -0.5},
        {2014, 4, 15, 0, 0, 0, 1'397'520'000},
        {2024, 2, 29, 12, 30, 15.25, 1'709'209'815.25},
        {2100, 7, 1, 0, 0, 0, 4'118'083'200},
    };
    for (const Case& c : cases) {
        const WallClock::Fake clock(WallClock::FromUtc(c.y, c.mo, c.d, c.h, c.mi, c.s));
        EXPECT_DOUBLE_EQ(clock.NowUnixSeconds(), c.unixTime) << c.y << "-" << c.mo << "-" << c.d;
    }
}

TEST(WallClock, FakeClockSetsAndAdvancesWithSubSecondSteps) {
    WallClock::Fake clock;
    clock.SetUnixSeconds(100.25);
    EXPECT_EQ(clock.Now().time_since_epoch(), std::chrono::milliseconds(100'250));
    // 0.1 has no exact binary form, yet ten steps must land on 101'250 ms exactly, since the
    // comparison has no tolerance.
    for (int i = 0; i < 10; ++i) clock.Advance(0.1);  // no drift from adding tenths
    EXPECT_EQ(clock.Now().time_since_epoch(), std::chrono::milliseconds(101'250));
    clock.Advance(-3600);  // the player sets the device clock back
    EXPECT_DOUBLE_EQ(clock.NowUnixSeconds(), 101.25 - 3600);
}

TEST(WallClock, TestScopesNestAndRestoreTheSystemClock) {
    const WallClock& system = WallClock::Current();
    // Both fakes are declared outside the blocks, because Current() returns the installed object
    // itself and it must outlive its scope.
    const WallClock::Fake outer(WallClock::FromUtc(2020, 1, 1));
    const WallClock::Fake inner(WallClock::FromUtc(2030, 1, 1));
    {
        WallClock::TestScope a(outer);
        EXPECT_EQ(&WallClock::Current(), &outer);
        {
            WallClock::TestScope b(inner);
            EXPECT_EQ(WallClock::Current().Now(), inner.Now());
        }
        EXPECT_EQ(&WallClock::Current(), &outer);
    }
    EXPECT_EQ(&WallClock::Current(), &system);
    // The system clock reads the real time (not a timing test: a generous bound).
    const double real = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    EXPECT_NEAR(WallClock::Current().NowUnixSeconds(), real, 60.0);
}
