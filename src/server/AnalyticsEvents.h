#pragma once
// AnalyticsEvents: the batches of analytics events games send (POST /events)
// and the count of them per name and day (kavrona-server stats).
//
// A batch is {"events": [{"name", "time", "params"}, …]}: at most MAX_BATCH
// events, each named (1 to MAX_NAME_BYTES, no control characters), timed in
// ISO 8601 UTC ("2026-12-26T05:30:00Z", a fraction of a second allowed) and
// with an object of parameters (optional). A batch is stored whole or not at
// all. Safe from any thread.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "server/ServerDatabase.h"

namespace kav::server {

struct AnalyticsEvent {
    std::string name;
    std::string time;  ///< as sent
    std::string day;   ///< "YYYY-MM-DD" of `time`
    std::string params;  ///< the parameters as compact JSON
};

class AnalyticsEvents {
public:
    static constexpr std::size_t MAX_BATCH = 500;
    static constexpr std::size_t MAX_BODY_BYTES = 256 * 1024;
    static constexpr std::size_t MAX_NAME_BYTES = 128;

    struct DayCount {
        std::string day;
        std::string name;
        std::int64_t count = 0;
    };

    explicit AnalyticsEvents(ServerDatabase& db) : db_(db) {}

    /// The events of a batch body; empty with `why` set when the body is not
    /// such a batch.
    static std::optional<std::vector<AnalyticsEvent>> Read(std::string_view body, std::string& why);
    /// The day of an ISO 8601 UTC time; empty when `time` is not one.
    static std::optional<std::string> DayOf(std::string_view time);

    /// Stores `events` from `playerId`; false when the database failed (logged).
    bool Store(const std::string& playerId, const std::vector<AnalyticsEvent>& events, std::int64_t now);
    /// Events per day and name, by day then name.
    static std::optional<std::vector<DayCount>> PerDay(SqlConnection& db);

private:
    ServerDatabase& db_;
};

}  // namespace kav::server
