/*
 * Supplies UTC instants from the system clock or from a clock that a test installs through a
 * process-wide pointer. Current() looks at that pointer on each call, and TestScope saves and
 * restores it, so nested scopes must end in reverse order.
 */
#include "platform/base/WallClock.h"

#include <cmath>

namespace kav {

namespace {

const WallClock* installedClock = nullptr;

std::chrono::nanoseconds SecondsToNanoseconds(double seconds) {
    // Rounded, so that a test writing 0.1 s gets 100'000'000 ns and not one less.
    return std::chrono::nanoseconds(static_cast<std::int64_t>(std::llround(seconds * 1e9)));
}

}  // namespace

double WallClock::NowUnixSeconds() const {
    // A double near 1.7e9 resolves about a quarter of a microsecond, so use Now() where
    // nanoseconds matter.
    return std::chrono::duration<double>(Now().time_since_epoch()).count();
}

const WallClock& WallClock::Current() {
    static const System systemClock;
    return installedClock ? *installedClock : systemClock;
}

void WallClock::SetForTests(const WallClock* clock) { installedClock = clock; }

WallClock::Instant WallClock::FromUtc(int year, int month, int day, int hour, int minute, double second) {
    using namespace std::chrono;
    const sys_days date = std::chrono::year{year} / std::chrono::month{static_cast<unsigned>(month)} /
                          std::chrono::day{static_cast<unsigned>(day)};
    // Time parts are added without a range check: hour 25 lands at 01:00 the next day.
    return Instant{date} + hours{hour} + minutes{minute} + SecondsToNanoseconds(second);
}

WallClock::Instant WallClock::System::Now() const {
    // The tick of system_clock differs between platforms, so it is converted to the nanoseconds of
    // Instant.
    return std::chrono::time_point_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now());
}

void WallClock::Fake::SetUnixSeconds(double seconds) { now_ = Instant{SecondsToNanoseconds(seconds)}; }

void WallClock::Fake::Advance(double seconds) { now_ += SecondsToNanoseconds(seconds); }

WallClock::TestScope::TestScope(const WallClock& clock) : previous_(installedClock) { installedClock = &clock; }

WallClock::TestScope::~TestScope() { installedClock = previous_; }

}  // namespace kav
