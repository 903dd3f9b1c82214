/*
 * Checks GameClock's calendar arithmetic, epoch conversions, daily bonus rules and device check
 * against tables of expected values. GameClock takes the time and the zone from process-wide
 * current objects, so a test installs fakes through scope objects that must stay alive while
 * GameClock is called. Results come back as ticks, 10'000'000 to the second, or as epoch seconds
 * that can differ from Unix time by a change of zone offset. The daily gold test runs the longest
 * path: it stores an epoch value, moves the fake clock and counts the days between.
 */
#include "core/GameClock.h"

#include "core_time/LogCapture.h"
#include "platform/base/TimeZone.h"
#include "platform/base/WallClock.h"
#include "platform/sdk/Device.h"

#include <gtest/gtest.h>

#include <string>

using kav::GameClock;
using kav::TimeZone;
using kav::WallClock;
using DateTime = GameClock::DateTime;

namespace {

constexpr std::int64_t HOUR = 3600;

// Lets expected moments be written as UTC dates and compared in whole seconds; Unix(2014, 4, 15)
// is 1'397'520'000.
std::int64_t Unix(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
    return std::chrono::floor<std::chrono::seconds>(WallClock::FromUtc(y, mo, d, h, mi, s)).time_since_epoch().count();
}

// A fake clock and a named zone installed for one test.
class AtTime {
public:
    AtTime(const char* zone, WallClock::Instant now) : clock_(now), clockScope_(clock_), zoneScope_(TimeZone::Named(zone)) {}
    WallClock::Fake& Clock() { return clock_; }

private:
    // The order of these three members matters: clock_ must exist before clockScope_ installs it,
    // and since members are destroyed in reverse, both scopes end before the clock goes away.
    WallClock::Fake clock_;
    WallClock::TestScope clockScope_;
    TimeZone::TestScope zoneScope_;
};

}  // namespace

TEST(DateTime, CalendarFieldsAndTicks) {
    struct Case { int y, mo, d, h, mi, s; std::int64_t ticks; };
    // The 1600 row checks the 400-year rule: 1599 years of 365 days plus 387 leap days make
    // 584'022 days to 1 January, and 31 + 29 more reach 1 March. The last row is the first tick of
    // the calendar's final second, hence MAX_TICKS less 9'999'999.
    const Case cases[] = {
        {1, 1, 1, 0, 0, 0, 0},
        {1970, 1, 1, 0, 0, 0, GameClock::UNIX_EPOCH_TICKS},
        {2014, 4, 15, 0, 0, 0, 635'331'168'000'000'000},
        {2024, 2, 29, 23, 59, 59, GameClock::UNIX_EPOCH_TICKS + (Unix(2024, 2, 29) + 86399) * 10'000'000},
        {1600, 3, 1, 12, 0, 0, 584'082 * GameClock::TICKS_PER_DAY + 12 * HOUR * 10'000'000},  // day 584082 of the calendar
        {9999, 12, 31, 23, 59, 59, GameClock::MAX_TICKS - 9'999'999},
    };
    for (const Case& c : cases) {
        const DateTime t = DateTime::FromCivil(c.y, c.mo, c.d, c.h, c.mi, c.s);
        EXPECT_EQ(t.ticks, c.ticks) << c.y << "-" << c.mo << "-" << c.d;
        // Reading the fields back must undo FromCivil. The extra parentheses keep the macro from
        // splitting its arguments at the commas inside the braces.
        EXPECT_EQ((std::array{t.Year(), t.Month(), t.Day(), t.Hour(), t.Minute(), t.Second()}),
                  (std::array{c.y, c.mo, c.d, c.h, c.mi, c.s}))
            << t.ToString();
    }
    EXPECT_EQ(DateTime::FromCivil(2014, 4, 5, 7, 8, 9).ToString(), "2014-04-05 07:08:09");
    EXPECT_LT(DateTime::FromCivil(2024, 1, 1), DateTime::FromCivil(2024, 1, 1, 0, 0, 1));
    EXPECT_EQ(DateTime::FromCivil(2024, 3, 1).SecondsSince(DateTime::FromCivil(2024, 2, 28)), 2 * 86400);
}

TEST(DateTime, WholeDaysAreTruncatedTowardZero) {
    struct Case { std::int64_t hours; int days; };
    const Case cases[] = {{0, 0}, {23, 0}, {24, 1}, {47, 1}, {48, 2}, {-23, 0}, {-24, -1}, {-25, -1}, {24 * 365, 365}};
    // Starting at 23:00 separates whole days from calendar dates: 23 hours later it is already the
    // next date, yet the count is 0. Going back 25 hours gives -1, where rounding down would give
    // -2.
    const DateTime from = DateTime::FromCivil(2024, 5, 10, 23);
    for (const Case& c : cases) EXPECT_EQ(GameClock::WholeDaysBetween(from, from.AddSeconds(c.hours * HOUR)), c.days) << c.hours << " h";
    // One tick short of a day is still no day.
    EXPECT_EQ(GameClock::WholeDaysBetween(from, DateTime{from.ticks + GameClock::TICKS_PER_DAY - 1}), 0);
}

TEST(GameClock, EpochTimeIsUnixTimePlusTheChangeOfOffsetSince1970) {
    // London kept British Standard Time (UTC+1) all through 1970, so there
    // the epoch runs an hour behind Unix time in winter and level in summer;
    // New York was on standard time then and runs an hour ahead in summer.
    struct Case { const char* zone; std::int64_t at; std::int64_t change; };
    const Case cases[] = {
        {"UTC", Unix(2024, 7, 1, 12), 0},
        {"Europe/London", Unix(2024, 7, 1, 12), 0},
        {"Europe/London", Unix(2024, 1, 15, 12), -HOUR},
        {"America/New_York", Unix(2024, 7, 1, 12), HOUR},
        {"America/New_York", Unix(2024, 1, 15, 12), 0},
        {"Asia/Kolkata", Unix(2024, 7, 1), 0},
        {"America/New_York", Unix(2100, 7, 1), HOUR},
    };
    for (const Case& c : cases) {
        AtTime now(c.zone, WallClock::Instant{std::chrono::seconds(c.at)});
        EXPECT_EQ(GameClock::GetEpochTime(), c.at + c.change) << c.zone << " at " << c.at;
    }
}

TEST(GameClock, EpochTimeTruncatesFractionsTowardZero) {
    struct Case { double unixTime; std::int64_t epoch; };
    // -1.5 tells truncation from flooring, which would give -2.
    const Case cases[] = {{1000.9, 1000}, {0.5, 0}, {-0.5, 0}, {-1.5, -1}};
    for (const Case& c : cases) {
        WallClock::Fake clock;
        clock.SetUnixSeconds(c.unixTime);
        WallClock::TestScope useClock(clock);
        TimeZone::TestScope utc(TimeZone::Utc());
        EXPECT_EQ(GameClock::GetEpochTime(), c.epoch) << c.unixTime;
    }
}

TEST(GameClock, DatesFromEpochCarryTheExtraHour) {
    struct Case { const char* zone; std::int64_t epoch; const char* date; };
    // At epoch 0 the date is the zone's 1970 offset plus one hour: New York is 5 hours behind, so
    // midnight becomes 19:00 and then 20:00 on the day before.
    const Case cases[] = {
        {"UTC", 0, "1970-01-01 01:00:00"},
        {"Europe/London", 0, "1970-01-01 02:00:00"},
        {"America/New_York", 0, "1969-12-31 20:00:00"},
        {"UTC", 1'397'520'000, "2014-04-15 01:00:00"},
    };
    for (const Case& c : cases) {
        TimeZone::TestScope zone(TimeZone::Named(c.zone));
        EXPECT_EQ(GameClock::GetDateFromEpoch(c.epoch).ToString(), c.date) << c.zone;
    }
    // Garbage stored values stay inside the calendar, and say so.
    TimeZone::TestScope utc(TimeZone::Utc());
    kav::testing::LogCapture log;
    // The largest value is held at the last whole second of the calendar, so MAX_TICKS loses its
    // part below a second.
    EXPECT_EQ(GameClock::GetDateFromEpoch(INT64_MAX).ticks, GameClock::MAX_TICKS - GameClock::MAX_TICKS % GameClock::TICKS_PER_SECOND);
    EXPECT_GE(GameClock::GetDateFromEpoch(INT64_MIN).ticks, 0);
    EXPECT_EQ(log.Count(), 2u);
}

TEST(GameClock, NowIsLocalTimeToTheWholeSecondPlusAnHour) {
    // 12:00:00.75 UTC is 13:00:00.75 in London in July; GetNow() drops the fraction and adds its
    // hour, which gives 14:00.
    AtTime at("Europe/London", WallClock::FromUtc(2024, 7, 1, 12, 0, 0.75));
    EXPECT_EQ(GameClock::GetNow().ToString(), "2024-07-01 14:00:00");
    EXPECT_EQ(GameClock::GetNow().ticks % GameClock::TICKS_PER_SECOND, 0);
    // Local now, as date ticks keep it: no extra hour, the fraction kept.
    EXPECT_EQ(GameClock::LocalNow().ticks, DateTime::FromCivil(2024, 7, 1, 13).ticks + 7'500'000);
    // The offset comes from the moment asked about, not from the clock: the fake clock stands in
    // July, but January gives plain UTC.
    EXPECT_EQ(GameClock::LocalTimeAt(Unix(2024, 1, 1)).ToString(), "2024-01-01 00:00:00");
}

TEST(GameClock, FakeEpochCountsFromMidApril2014) {
    struct Case { const char* zone; std::int64_t sinceOrigin; std::int32_t fake; };
    // fake is the seconds since 15 April 2014 plus the extra hour plus the change of offset since
    // then: 86401 + 3600 = 90001. A moment before the origin can give a negative number instead of
    // stopping at 0.
    const Case cases[] = {
        {"UTC", 0, 3600},
        {"Europe/London", 0, 3600},     // summer time then and now
        {"America/New_York", 0, 3600},
        {"UTC", 86400 + 1, 90001},
        {"Europe/London", 200 * 86400, 200 * 86400 + 3600 - 3600},  // winter now, summer then: one hour less
        {"UTC", -7200, -3600},
    };
    for (const Case& c : cases) {
        AtTime at(c.zone, WallClock::FromUtc(2014, 4, 15) + std::chrono::seconds(c.sinceOrigin));
        EXPECT_EQ(GameClock::GetIntFakeEpoch(), c.fake) << c.zone << " +" << c.sinceOrigin << " s";
    }
    // By 2090 about 2.39 billion seconds have passed, more than a signed 32-bit number can hold,
    // so the result stops at the maximum instead of wrapping.
    AtTime late("UTC", WallClock::FromUtc(2090, 1, 1));
    EXPECT_EQ(GameClock::GetIntFakeEpoch(), INT32_MAX);
}

TEST(GameClock, DailyGoldCountsWhole24HourPeriodsOfLocalTime) {
    // The payment moment is stored as GetEpochTime() then; the next start
    // counts the days from it to GetNow().
    struct Case { const char* what; const char* zone; WallClock::Instant paid; WallClock::Instant next; int days; };
    using Y = WallClock;
    // The hour that GetNow() adds must cancel out against the stored side, or 23 hours would
    // already count as a day. New York's row goes from 23:00 standard time on 9 March to 23:00
    // summer time on 10 March, 23 real hours.
    const Case cases[] = {
        {"paid 23:00, next day 22:00", "UTC", Y::FromUtc(2024, 5, 10, 23), Y::FromUtc(2024, 5, 11, 22), 0},
        {"paid 23:00, next day 23:00", "UTC", Y::FromUtc(2024, 5, 10, 23), Y::FromUtc(2024, 5, 11, 23), 1},
        {"47 hours later", "UTC", Y::FromUtc(2024, 5, 10, 23), Y::FromUtc(2024, 5, 12, 22), 1},
        {"48 hours later", "UTC", Y::FromUtc(2024, 5, 10, 23), Y::FromUtc(2024, 5, 12, 23), 2},
        {"clock set back a day", "UTC", Y::FromUtc(2024, 5, 10, 23), Y::FromUtc(2024, 5, 9, 23), -1},
        {"clock set back an hour", "UTC", Y::FromUtc(2024, 5, 10, 23), Y::FromUtc(2024, 5, 10, 22), 0},
        // Spring forward: 23 real hours are a whole local day.
        {"London, over spring forward", "Europe/London", Y::FromUtc(2024, 3, 30, 23), Y::FromUtc(2024, 3, 31, 22), 1},
        // Fall back: 24 real hours are 23 local ones; one more hour makes the day.
        {"London, over fall back", "Europe/London", Y::FromUtc(2024, 10, 26, 22), Y::FromUtc(2024, 10, 27, 22), 0},
        {"London, over fall back +1 h", "Europe/London", Y::FromUtc(2024, 10, 26, 22), Y::FromUtc(2024, 10, 27, 23), 1},
        {"New York, over spring forward", "America/New_York", Y::FromUtc(2024, 3, 10, 4), Y::FromUtc(2024, 3, 11, 3), 1},
    };
    for (const Case& c : cases) {
        AtTime at(c.zone, c.paid);
        const std::int64_t lastBonusTime = GameClock::GetEpochTime();
        at.Clock().Set(c.next);
        EXPECT_EQ(GameClock::DailyGoldDaysBetween(lastBonusTime), c.days) << c.what;
    }
    AtTime firstStart("Europe/London", WallClock::FromUtc(2024, 5, 10));
    // A stored 0 means 1970, so the count is nearly 20'000 days, and NextDailyBonusDay() turns
    // such a gap into day 1.
    EXPECT_GT(GameClock::DailyGoldDaysBetween(0), 1000);  // no "LastBonusTime" yet
}

TEST(GameClock, DailyBonusStreak) {
    struct Case { int days, lastDay, next; };
    const Case cases[] = {
        {0, 3, 0}, {-4, 3, 0},                          // under a day (or clock set back): nothing
        {1, 0, 1}, {1, 1, 2}, {1, 2, 3}, {1, 4, 5},      // consecutive days continue the streak
        {1, 5, 1},                                      // after day 5 the streak starts again
        {2, 3, 1}, {7, 4, 1},                            // a missed day restarts it
        {20'000, 0, 1},                                  // first start
        {1, -3, 1}, {1, 9, 1},                           // a broken stored day restarts it
    };
    for (const Case& c : cases)
        EXPECT_EQ(GameClock::NextDailyBonusDay(c.days, c.lastDay), c.next) << "days " << c.days << ", last day " << c.lastDay;

    using Reward = GameClock::DailyBonusReward;
    // Indexed by streak day; the empty entries at 0 and 6 are the days just outside 1 to 5, which
    // must give an empty reward and a warning.
    const Reward rewards[] = {{}, {1000, 0}, {2500, 0}, {0, 5}, {7500, 0}, {0, 10}, {}};
    for (int day = 0; day <= 6; ++day) {
        kav::testing::LogCapture log;
        EXPECT_EQ(GameClock::DailyBonusRewardOf(day), rewards[day]) << "day " << day;
        EXPECT_EQ(log.Has("not a streak day"), day == 0 || day == 6) << "day " << day;
    }
}

TEST(GameClock, LowEndDevicesHaveUnder900MB) {
    struct Case { int megabytes; bool lowEnd; };
    // The limit is strict, so 900 itself is not low end. A reading of 0 is not either, although it
    // is below the limit.
    const Case cases[] = {{899, true}, {900, false}, {512, true}, {16'000, false}, {0, false}};
    for (const Case& c : cases) {
        kav::Device::TestScope memory(c.megabytes);
        EXPECT_EQ(GameClock::IsLowEndDevice(), c.lowEnd) << c.megabytes << " MB";
    }
}
