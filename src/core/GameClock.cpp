/*
 * Converts between Unix time, local wall-clock ticks and the game's epoch seconds, and works out
 * the daily streak from them. Readings start at the replaceable clock and zone, and an offset is
 * looked up for the moment being converted, so summer time follows the date concerned. GetNow
 * builds on GetEpochTime and GetDateFromEpoch, and the fake epoch and the daily check build on
 * GetNow. Nothing is kept between calls. Dates from GetDateFromEpoch and GetNow run one hour
 * ahead, so compare them with each other and not with LocalNow.
 */
#include "core/GameClock.h"

#include "platform/base/Log.h"
#include "platform/base/TimeZone.h"
#include "platform/base/WallClock.h"
#include "platform/sdk/Device.h"

#include <algorithm>
#include <chrono>
#include <limits>

#include <fmt/format.h>

namespace kav {

namespace {

constexpr std::int64_t DAYS_BEFORE_UNIX_EPOCH = GameClock::UNIX_EPOCH_TICKS / GameClock::TICKS_PER_DAY;
constexpr std::int64_t SECONDS_PER_HOUR = 3600;
constexpr std::int64_t NANOSECONDS_PER_TICK = 100;

// 2014-04-15 00:00 UTC, the origin of the fake epoch.
constexpr std::int64_t FAKE_EPOCH_ORIGIN_UNIX = 1'397'520'000;

// Rounds toward minus infinity where plain division rounds toward zero: FloorDiv(-1, 100) is -1,
// not 0. Moments before an origin therefore fall in the earlier day or tick. Needs a non-zero b.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

std::chrono::year_month_day CivilDate(std::int64_t ticks) {
    const std::int64_t days = FloorDiv(ticks, GameClock::TICKS_PER_DAY) - DAYS_BEFORE_UNIX_EPOCH;
    return std::chrono::year_month_day{std::chrono::sys_days{std::chrono::days{days}}};
}

// The floor keeps the result in 0..TICKS_PER_DAY-1 even for negative ticks, so the hour, minute
// and second getters stay in range.
std::int64_t TimeOfDayTicks(std::int64_t ticks) {
    return ticks - FloorDiv(ticks, GameClock::TICKS_PER_DAY) * GameClock::TICKS_PER_DAY;
}

GameClock::DateTime LocalWallClockOf(std::int64_t unixSeconds) {
    const std::int64_t offset = TimeZone::Current().OffsetAt(unixSeconds);
    return {GameClock::UNIX_EPOCH_TICKS + (unixSeconds + offset) * GameClock::TICKS_PER_SECOND};
}

}  // namespace

// The month must be 1..12. A day past the month's end rolls over in the chrono conversion, so 31
// April becomes 1 May.
GameClock::DateTime GameClock::DateTime::FromCivil(int year, int month, int day, int hour, int minute, int second) {
    const std::chrono::sys_days date{std::chrono::year{year} / std::chrono::month{static_cast<unsigned>(month)} /
                                     std::chrono::day{static_cast<unsigned>(day)}};
    const std::int64_t days = date.time_since_epoch().count() + DAYS_BEFORE_UNIX_EPOCH;
    return {days * TICKS_PER_DAY + ((hour * 60 + minute) * 60LL + second) * TICKS_PER_SECOND};
}

int GameClock::DateTime::Year() const { return static_cast<int>(CivilDate(ticks).year()); }
// A chrono month converts explicitly only to unsigned, hence the two casts; the same goes for the
// day.
int GameClock::DateTime::Month() const { return static_cast<int>(static_cast<unsigned>(CivilDate(ticks).month())); }
int GameClock::DateTime::Day() const { return static_cast<int>(static_cast<unsigned>(CivilDate(ticks).day())); }
int GameClock::DateTime::Hour() const { return static_cast<int>(TimeOfDayTicks(ticks) / (SECONDS_PER_HOUR * TICKS_PER_SECOND)); }
int GameClock::DateTime::Minute() const { return static_cast<int>(TimeOfDayTicks(ticks) / (60 * TICKS_PER_SECOND) % 60); }
int GameClock::DateTime::Second() const { return static_cast<int>(TimeOfDayTicks(ticks) / TICKS_PER_SECOND % 60); }

std::string GameClock::DateTime::ToString() const {
    return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}", Year(), Month(), Day(), Hour(), Minute(), Second());
}

int GameClock::WholeDaysBetween(DateTime from, DateTime to) {
    // Integer division truncates toward zero, as the daily check wants.
    return static_cast<int>(to.TicksSince(from) / TICKS_PER_DAY);
}

GameClock::DateTime GameClock::LocalNow() {
    const WallClock::Instant now = WallClock::Current().Now();
    const std::int64_t offset = TimeZone::Current().OffsetAt(now);
    // The clock counts nanoseconds; flooring them to 100 ns ticks keeps times before 1970 from
    // rounding forward.
    const std::int64_t unixTicks = FloorDiv(now.time_since_epoch().count(), NANOSECONDS_PER_TICK);
    return {UNIX_EPOCH_TICKS + unixTicks + offset * TICKS_PER_SECOND};
}

GameClock::DateTime GameClock::LocalTimeAt(std::int64_t unixSeconds) { return LocalWallClockOf(unixSeconds); }

std::int64_t GameClock::GetEpochTime() {
    const WallClock::Instant now = WallClock::Current().Now();
    const TimeZone& zone = TimeZone::Current();
    // Only the change of offset since 1970 counts, because both ends are local. A zone at +1 h in
    // 1970 and +2 h now adds 3600 seconds.
    const std::int64_t offsetChange = zone.OffsetAt(now) - zone.OffsetAt(std::int64_t{0});
    const std::int64_t nanoseconds = now.time_since_epoch().count() + offsetChange * 1'000'000'000;
    return nanoseconds / 1'000'000'000;  // toward zero, also before 1970
}

GameClock::DateTime GameClock::GetDateFromEpoch(std::int64_t epoch) {
    const DateTime origin = LocalWallClockOf(0);
    // Keep the arithmetic inside the calendar: a stored value can be anything.
    const std::int64_t minEpoch = -(origin.ticks / TICKS_PER_SECOND) - SECONDS_PER_HOUR;
    // Both limits allow for the hour added at the end. With a zero offset the origin is
    // 62,135,596,800 seconds after year 1, so the lowest epoch is -62,135,600,400, which lands on
    // tick 0; the highest lands on 9999-12-31 23:59:59.
    const std::int64_t maxEpoch = (MAX_TICKS - origin.ticks) / TICKS_PER_SECOND - SECONDS_PER_HOUR;
    if (epoch < minEpoch || epoch > maxEpoch) {
        Log::Warn("Epoch seconds {} lie outside the calendar; using the nearest date", epoch);
        // Must come before the sum below: a huge stored value would overflow when the hour is
        // added or when seconds become ticks.
        epoch = std::clamp(epoch, minEpoch, maxEpoch);
    }
    return origin.AddSeconds(epoch + SECONDS_PER_HOUR);
}

// The 1970 offset inside the origin and the offset change inside the epoch add up to today's
// offset: +1 h and +1 h give +2 h, and the fixed extra hour comes on top.
GameClock::DateTime GameClock::GetNow() { return GetDateFromEpoch(GetEpochTime()); }

std::int32_t GameClock::GetIntFakeEpoch() {
    const std::int64_t seconds = GetNow().SecondsSince(LocalWallClockOf(FAKE_EPOCH_ORIGIN_UNIX));
    // Clamped while still 64-bit, since a plain narrowing would wrap round to an unrelated stamp.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(seconds, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

bool GameClock::IsLowEndDevice() {
    const int megabytes = Device::SystemMemoryMB();
    return megabytes > 0 && megabytes < LOW_END_MEMORY_MB;
}

GameClock::DailyBonusReward GameClock::DailyBonusRewardOf(int day) {
    if (day < 1 || day > DAILY_BONUS_DAYS) {
        Log::Warn("Daily bonus day {} is not a streak day (1 to {}); nothing to pay", day, DAILY_BONUS_DAYS);
        return {};
    }
    // Streak days count from 1 and the array from 0: day 3 reads index 2, which is 5 energy and no
    // gold. The range check above keeps the index valid.
    return DAILY_BONUS_REWARDS[static_cast<std::size_t>(day - 1)];
}

// Both dates carry the same extra hour, so it drops out. A gap of 172,799 seconds gives 1 day, and
// 172,800 gives 2.
int GameClock::DailyGoldDaysBetween(std::int64_t lastBonusEpoch) {
    return WholeDaysBetween(GetDateFromEpoch(lastBonusEpoch), GetNow());
}

int GameClock::NextDailyBonusDay(int days, int lastDay) {
    if (days < 1) return 0;
    if (days >= 2) return 1;
    const int day = lastDay + 1;
    // Reached only when exactly one day has passed. A last day of 2 gives 3, 5 gives 6 and wraps
    // to 1, and a negative stored day also restarts at 1.
    return day > DAILY_BONUS_DAYS || day < 1 ? 1 : day;
}

}  // namespace kav
