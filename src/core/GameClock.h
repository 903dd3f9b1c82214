#pragma once
// GameClock: the game's own ways of telling real time, and the daily gold
// streak rule built on them.
//
// Three representations of a moment are stored by the game:
// - epoch seconds (int64): whole seconds from the local wall-clock time of
//   1970-01-01 00:00 UTC to the local wall-clock time now. Because both ends
//   are local, this equals Unix time plus (the zone's UTC offset now − its
//   offset on 1970-01-01): one hour more while summer time is in force in a
//   zone that had none then. Stored under "LastBonusTime", "LastWinTime",
//   "LastEndlessTime".
// - fake-epoch seconds (int32): whole seconds from the local wall-clock time
//   of 2014-04-15 00:00 UTC to GetNow(). Carries GetNow()'s extra hour as a
//   constant, so only differences of two values mean anything. Egg heat stamps.
// - date ticks (int64): a local calendar date-time in 100 ns ticks since
//   0001-01-01 00:00. "DailyGivenTime", "FirstOpenDate", "ComePushDate".
//
// "Local" is the zone of TimeZone::Current() with that zone's rules at each
// date; "now" is WallClock::Current(). Both are replaced in tests.
//
// The store manager exposes these as its own time helpers. All stateless;
// main thread only (the clock and zone overrides are process-wide).

#include <array>
#include <compare>
#include <cstdint>
#include <string>

namespace kav {

class GameClock {
public:
    static constexpr std::int64_t TICKS_PER_SECOND = 10'000'000;
    static constexpr std::int64_t TICKS_PER_DAY = 86'400 * TICKS_PER_SECOND;
    /// Ticks of 1970-01-01 00:00.
    static constexpr std::int64_t UNIX_EPOCH_TICKS = 621'355'968'000'000'000;
    /// Ticks of 9999-12-31 23:59:59.9999999, the last moment a DateTime holds.
    static constexpr std::int64_t MAX_TICKS = 3'155'378'975'999'999'999;

    /// A calendar date and time of day on a local wall clock, in 100 ns ticks
    /// since 0001-01-01 00:00 (proleptic Gregorian calendar, no zone attached).
    /// Differences are plain wall-clock differences: across a change to summer
    /// time a local day can be 23 or 25 real hours.
    struct DateTime {
        std::int64_t ticks = 0;

        static DateTime FromCivil(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);

        int Year() const;
        int Month() const;   // 1..12
        int Day() const;     // 1..31
        int Hour() const;    // 0..23
        int Minute() const;  // 0..59
        int Second() const;  // 0..59

        DateTime AddSeconds(std::int64_t seconds) const { return {ticks + seconds * TICKS_PER_SECOND}; }
        /// Ticks from `earlier` to this moment (negative when `earlier` is later).
        std::int64_t TicksSince(DateTime earlier) const { return ticks - earlier.ticks; }
        /// Whole seconds from `earlier` to this moment, truncated toward zero.
        std::int64_t SecondsSince(DateTime earlier) const { return TicksSince(earlier) / TICKS_PER_SECOND; }

        auto operator<=>(const DateTime&) const = default;

        /// "2014-04-15 00:00:00", for the log and test messages.
        std::string ToString() const;
    };

    /// Whole 24-hour periods from `from` to `to`, truncated toward zero
    /// (23 h → 0, 47 h → 1, −23 h → 0, −25 h → −1).
    static int WholeDaysBetween(DateTime from, DateTime to);

    /// The local wall-clock time now, to the tick (what "date ticks" store).
    static DateTime LocalNow();
    /// The local wall-clock time at a Unix second.
    static DateTime LocalTimeAt(std::int64_t unixSeconds);

    /// (local now − local wall-clock time of 1970-01-01 00:00 UTC) in seconds,
    /// truncated toward zero.
    static std::int64_t GetEpochTime();
    /// Local wall-clock time of 1970-01-01 00:00 UTC, plus `epoch` seconds, plus
    /// 1 hour. The extra hour cancels when compared with GetNow(). Epoch values
    /// beyond the calendar (stored garbage) are clamped to it and logged.
    static DateTime GetDateFromEpoch(std::int64_t epoch);
    /// GetDateFromEpoch(GetEpochTime()): local now to the whole second, plus 1 hour.
    static DateTime GetNow();
    /// (GetNow() − local wall-clock time of 2014-04-15 00:00 UTC) in seconds,
    /// truncated toward zero; saturates at the int32 limits (year 2082).
    static std::int32_t GetIntFakeEpoch();

    /// Below this much system memory a device is low-end.
    static constexpr int LOW_END_MEMORY_MB = 900;
    /// The device has less than LOW_END_MEMORY_MB of system memory (899 MB is
    /// low-end, 900 MB is not). A device whose memory is unknown is not.
    static bool IsLowEndDevice();

    // The daily gold streak: five days of rewards, paid once a day at start.

    static constexpr int DAILY_BONUS_DAYS = 5;
    struct DailyBonusReward {
        int gold = 0;
        int energy = 0;
        bool operator==(const DailyBonusReward&) const = default;
    };
    /// The reward of streak day 1..5, in order.
    static constexpr std::array<DailyBonusReward, DAILY_BONUS_DAYS> DAILY_BONUS_REWARDS = {{
        {1000, 0},  // day 1
        {2500, 0},  // day 2
        {0, 5},     // day 3
        {7500, 0},  // day 4
        {0, 10},    // day 5
    }};
    /// The reward of a streak day; a day outside 1..5 pays nothing (logged).
    static DailyBonusReward DailyBonusRewardOf(int day);

    /// `days` of the daily check: whole 24-hour periods from
    /// GetDateFromEpoch(lastBonusEpoch) to GetNow(). A first start (epoch 0)
    /// gives many days; a clock set back gives less than 1.
    static int DailyGoldDaysBetween(std::int64_t lastBonusEpoch);
    /// The streak day to pay after `days` whole days since the last payment,
    /// which was streak day `lastDay` (0 when none): 0 = nothing to pay
    /// (days < 1); the next day after exactly one day, wrapping after day 5;
    /// day 1 after two days or more. A stored day outside 0..5 restarts at 1.
    static int NextDailyBonusDay(int days, int lastDay);
};

}  // namespace kav
