/*
 * Reads the time in Unix seconds, from the clock file at every call or else from the system clock,
 * and finds the week and day a time falls in. WeekStart and Day depend on their argument alone and
 * round down through FloorDiv.
 */
#include "server/ServerClock.h"

#include <chrono>
#include <ctime>
#include <fstream>

#include <fmt/format.h>

#include "platform/base/Log.h"

namespace kav::server {

namespace {
/// 1970-01-01 was a Thursday: three days after the Monday that starts its week.
constexpr std::int64_t EPOCH_AFTER_MONDAY = 3 * ServerClock::SECONDS_PER_DAY;
constexpr std::int64_t SECONDS_PER_WEEK = 7 * ServerClock::SECONDS_PER_DAY;

// Rounds towards minus infinity where plain division rounds towards zero: -1 over 86400 gives -1,
// so the second before 1970 falls on 1969-12-31.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }
}  // namespace

std::int64_t ServerClock::Now() const {
    if (!file_.empty()) {
        std::ifstream in(file_);
        std::int64_t seconds = 0;
        if (in >> seconds) return seconds;
        Log::Warn("The clock file {} holds no time: the system clock is used", Log::Quoted(file_));
    }
    return std::time(nullptr);
}

std::int64_t ServerClock::WeekStart(std::int64_t unixSeconds) {
    // The shift makes weeks begin on Monday: for 0, 259200 / 604800 is 0, and the result is
    // -259200, Monday 1969-12-29.
    return FloorDiv(unixSeconds + EPOCH_AFTER_MONDAY, SECONDS_PER_WEEK) * SECONDS_PER_WEEK - EPOCH_AFTER_MONDAY;
}

std::string ServerClock::Day(std::int64_t unixSeconds) {
    const std::chrono::sys_days day{std::chrono::days{FloorDiv(unixSeconds, SECONDS_PER_DAY)}};
    const std::chrono::year_month_day ymd{day};
    return fmt::format("{:04}-{:02}-{:02}", static_cast<int>(ymd.year()), static_cast<unsigned>(ymd.month()),
                       static_cast<unsigned>(ymd.day()));
}

}  // namespace kav::server
