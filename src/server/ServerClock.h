#pragma once
// ServerClock: the server's idea of now, in Unix seconds (UTC). The system
// clock unless the server was started with a clock file (tests only): then
// every reading is the number in that file, so a test can move the server a
// week on without waiting. Safe from any thread.

#include <cstdint>
#include <string>

namespace kav::server {

class ServerClock {
public:
    static constexpr std::int64_t SECONDS_PER_DAY = 24 * 60 * 60;

    /// `file` empty: the system clock.
    explicit ServerClock(std::string file = "") : file_(std::move(file)) {}

    /// Unix seconds now. A clock file that cannot be read gives the system
    /// clock (logged).
    std::int64_t Now() const;

    /// The Monday 00:00 UTC that starts the week holding `unixSeconds`.
    static std::int64_t WeekStart(std::int64_t unixSeconds);
    /// "YYYY-MM-DD" of the UTC day holding `unixSeconds`.
    static std::string Day(std::int64_t unixSeconds);

private:
    std::string file_;
};

}  // namespace kav::server
