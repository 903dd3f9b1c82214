#pragma once
// TimeZone: the rules of a time zone, giving the UTC offset in force at any
// UTC instant (standard and summer time, and every historical change the
// zone database knows).
//
// Rules come from the system's zone database (TZif files under
// /usr/share/zoneinfo, or $TZDIR): the 64-bit transition table, and the POSIX
// rule at the end of the file for instants after the last listed transition.
// The process's own TZ setting is never changed.
//
// The game reads TimeZone::Current(): the device's zone (the TZ environment
// variable, else /etc/localtime) unless a test installed another. A zone that
// cannot be found or read is logged and treated as UTC; nothing here throws.
//
// Values are cheap to copy (the rules are shared and immutable). Main thread
// only for Current/SetForTests; a TimeZone value itself may be read anywhere.

#include "platform/base/WallClock.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace kav {

class TimeZone {
public:
    /// UTC: offset 0 at every instant.
    TimeZone();

    static TimeZone Utc();
    /// A zone of the database by name ("Europe/London", "America/New_York",
    /// "UTC"). A name that is missing or unreadable gives UTC and a log line.
    static TimeZone Named(const std::string& name);
    /// The device's zone: $TZ (a zone name, ":name", a file path or a POSIX
    /// rule such as "EST5EDT,M3.2.0,M11.1.0"), else /etc/localtime, else UTC.
    static TimeZone Device();

    /// Reads the bytes of a TZif file (versions 1 to 4). Returns nothing and
    /// puts the reason in `error` when the bytes are not a usable zone file.
    static std::optional<TimeZone> FromTzif(std::string_view bytes, std::string name,
                                            std::string* error = nullptr);
    /// A zone given only by a POSIX TZ rule ("GMT0BST,M3.5.0/1,M10.5.0").
    static std::optional<TimeZone> FromPosixRule(std::string_view rule, std::string* error = nullptr);

    /// The zone's name as it was asked for ("UTC" for the fallback).
    const std::string& Name() const { return name_; }

    /// Seconds east of UTC in force at the UTC instant (London in July: 3600,
    /// New York in January: -18000).
    int OffsetAt(std::int64_t unixSeconds) const;
    int OffsetAt(WallClock::Instant instant) const;
    /// Whether summer (daylight-saving) time is in force at the instant.
    bool IsSummerTimeAt(std::int64_t unixSeconds) const;

    /// The zone the game reads: the device's zone unless a test installed one.
    static const TimeZone& Current();
    /// Makes `zone` current (nullptr restores the device zone). The caller
    /// keeps it alive while installed; prefer TestScope.
    static void SetForTests(const TimeZone* zone);

    /// Installs a zone for the lifetime of the scope and restores the previous
    /// one on exit (scopes nest).
    class TestScope;

    struct Rules;  // the parsed tables; defined with the parser

private:
    TimeZone(std::string name, std::shared_ptr<const Rules> rules);

    std::string name_;
    std::shared_ptr<const Rules> rules_;  // null for UTC
};

class TimeZone::TestScope {
public:
    explicit TestScope(TimeZone zone);
    ~TestScope();
    TestScope(const TestScope&) = delete;
    TestScope& operator=(const TestScope&) = delete;

private:
    TimeZone zone_;
    const TimeZone* previous_;
};

}  // namespace kav
