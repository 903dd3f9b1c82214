#pragma once
// WallClock: the real-world time of day as a UTC instant, behind one
// process-wide accessor so tests can set and advance it.
//
// The game never reads the system clock directly: everything that stores or
// compares moments (daily gold, egg heat, reminders) asks WallClock::Current().
// The engine's frame time (seconds of game time) is a different thing and does
// not come from here.
//
// Main thread only. Current() never fails: without an override it is the
// system clock.

#include <chrono>

namespace kav {

class WallClock {
public:
    /// A UTC instant: nanoseconds since 1970-01-01 00:00 UTC, leap seconds not
    /// counted (Unix time). Covers the years 1678 to 2261.
    using Instant = std::chrono::sys_time<std::chrono::nanoseconds>;

    virtual ~WallClock() = default;

    /// The UTC instant now.
    virtual Instant Now() const = 0;
    /// Now() as Unix seconds with the fraction.
    double NowUnixSeconds() const;

    /// The clock the game reads: the system clock unless a test installed one.
    static const WallClock& Current();
    /// Makes `clock` the current clock (nullptr restores the system clock).
    /// The caller keeps `clock` alive while it is installed; prefer TestScope.
    static void SetForTests(const WallClock* clock);

    /// Reads the operating system's UTC time.
    class System;
    /// A clock that stands still until told: Set and Advance move it.
    class Fake;
    /// Installs a clock for the lifetime of the scope and puts the previous one
    /// back on exit (scopes nest).
    class TestScope;

    /// Unix seconds of a UTC calendar moment (proleptic Gregorian), for tests
    /// and for the fixed reference dates of the game's clocks.
    static Instant FromUtc(int year, int month, int day, int hour = 0, int minute = 0, double second = 0);
};

class WallClock::System final : public WallClock {
public:
    Instant Now() const override;
};

class WallClock::Fake final : public WallClock {
public:
    Fake() = default;
    explicit Fake(Instant start) : now_(start) {}

    Instant Now() const override { return now_; }
    void Set(Instant instant) { now_ = instant; }
    void SetUnixSeconds(double seconds);
    /// Moves the clock by `seconds` (negative moves it back, like a user
    /// setting the device clock back).
    void Advance(double seconds);

private:
    Instant now_{};
};

class WallClock::TestScope {
public:
    explicit TestScope(const WallClock& clock);
    ~TestScope();
    TestScope(const TestScope&) = delete;
    TestScope& operator=(const TestScope&) = delete;

private:
    const WallClock* previous_;
};

}  // namespace kav
