/*
 * Checks batches of analytics events, stores them and counts them. Read turns a request body into
 * events, using DayOf to check each time and cut its day, and refuses the whole batch at the first
 * bad event. Store then writes the events in one transaction, and PerDay groups the stored rows by
 * the day saved with them.
 */
#include "server/AnalyticsEvents.h"

#include <fmt/format.h>

#include <chrono>

#include "platform/base/Json.h"
#include "platform/base/Log.h"
#include "server/BodyFields.h"
#include "server/Transaction.h"

namespace kav::server {

std::optional<std::string> AnalyticsEvents::DayOf(std::string_view time) {
    // "YYYY-MM-DDTHH:MM:SS", a fraction of 1 to 9 digits, then "Z" or "+00:00".
    static constexpr std::string_view FORM = "dddd-dd-ddTdd:dd:dd";
    if (time.size() < FORM.size()) return std::nullopt;
    // Each 'd' stands for one digit and everything else must match exactly, so a space or a small
    // t between date and time is refused.
    for (std::size_t i = 0; i < FORM.size(); ++i) {
        const bool digit = time[i] >= '0' && time[i] <= '9';
        if (FORM[i] == 'd' ? !digit : time[i] != FORM[i]) return std::nullopt;
    }
    std::string_view rest = time.substr(FORM.size());
    if (rest.starts_with('.')) {
        // The index of the first character after the digits: 4 for ".250Z". 1 means a dot without
        // digits, npos a missing zone, and more than 10 a fraction of over 9 digits.
        const std::size_t digits = rest.find_first_not_of("0123456789", 1);
        if (digits == 1 || digits == std::string_view::npos || digits > 10) return std::nullopt;
        rest.remove_prefix(digits);
    }
    if (rest != "Z" && rest != "+00:00") return std::nullopt;
    // Relies on the form check above, which proved these positions to be digits. For
    // "2026-12-26T05:30:00Z", number(5, 2) is 12.
    auto number = [&](std::size_t at, std::size_t length) {
        int value = 0;
        for (std::size_t i = at; i < at + length; ++i) value = value * 10 + (time[i] - '0');
        return value;
    };
    // The form check lets impossible dates such as 2026-02-30 through; ok() on the calendar date
    // refuses them.
    const std::chrono::year_month_day date{std::chrono::year{number(0, 4)},
                                           std::chrono::month{static_cast<unsigned>(number(5, 2))},
                                           std::chrono::day{static_cast<unsigned>(number(8, 2))}};
    // 23:59:60 is a leap second; nothing later is a time.
    if (!date.ok() || number(11, 2) > 23 || number(14, 2) > 59 || number(17, 2) > 60) return std::nullopt;
    // Only UTC zones get this far, so the first ten characters are already the UTC day and need no
    // shifting.
    return std::string(time.substr(0, 10));
}

std::optional<std::vector<AnalyticsEvent>> AnalyticsEvents::Read(std::string_view body, std::string& why) {
    auto batch = BodyFields::Object(body, MAX_BODY_BYTES, why);
    if (!batch) return std::nullopt;
    auto list = batch->find("events");
    if (list == batch->end() || !list->is_array()) {
        why = "\"events\" must be a list";
        return std::nullopt;
    }
    if (list->size() > MAX_BATCH) {
        why = fmt::format("a batch holds at most {} events", MAX_BATCH);
        return std::nullopt;
    }
    std::vector<AnalyticsEvent> events;
    for (const auto& item : *list) {
        // One event is added per item passed, so the size is the index of the current item,
        // counted from 0.
        const std::string at = fmt::format("event {}: ", events.size());
        if (!item.is_object()) {
            why = at + "must be an object";
            return std::nullopt;
        }
        auto name = BodyFields::Text(item, "name", MAX_NAME_BYTES, why);
        // 40 bytes leave room for the longest time DayOf takes: 19 for date and time, 10 for the
        // fraction and 6 for "+00:00", 35 in all.
        auto time = BodyFields::Text(item, "time", 40, why);
        auto day = time ? DayOf(*time) : std::nullopt;
        auto params = item.find("params");
        const bool paramsOk = params == item.end() || params->is_object();
        if (!name || name->empty() || !day || !paramsOk) {
            // Text has already set `why` for a field it refused. These lines cover what it does
            // not check, and when several apply the last one wins, so bad params hide a bad time.
            if (name && name->empty()) why = "\"name\" must not be empty";
            if (time && !day) why = "\"time\" must be an ISO 8601 UTC time";
            if (!paramsOk) why = "\"params\" must be an object";
            why = at + why;
            return std::nullopt;
        }
        events.push_back({*name, *time, *day, params == item.end() ? "{}" : Json::Dump(*params)});
    }
    return events;
}

bool AnalyticsEvents::Store(const std::string& playerId, const std::vector<AnalyticsEvent>& events, std::int64_t now) {
    std::string why;
    const bool stored = Writes::InTransaction(db_, [&](SqlConnection& db) {
        // One prepared statement serves all the rows, so it must be reset before each new set of
        // values is bound.
        SqlStatement add(db, "INSERT INTO analytics_events (player_id, name, time, day, params, received) "
                             "VALUES (?, ?, ?, ?, ?, ?)");
        // An empty batch skips the loop and counts as stored, provided the statement could be
        // prepared.
        bool ok = add.Ok();
        for (std::size_t i = 0; ok && i < events.size(); ++i) {
            const AnalyticsEvent& event = events[i];
            add.Reset();
            add.BindText(1, playerId);
            add.BindText(2, event.name);
            add.BindText(3, event.time);
            add.BindText(4, event.day);
            add.BindText(5, event.params);
            add.BindInt(6, now);
            ok = add.Run();
        }
        // The commit comes after this lambda returns, so its failure is noted in advance; the text
        // is logged only if the transaction then fails.
        why = ok ? "the commit failed" : add.Reason();
        return ok;
    });
    if (!stored) {
        Log::Error("Events: a batch of {} from {} could not be stored: {}", events.size(), playerId, why);
        return false;
    }
    return true;
}

std::optional<std::vector<AnalyticsEvents::DayCount>> AnalyticsEvents::PerDay(SqlConnection& db) {
    // Days are "YYYY-MM-DD" texts, so sorting them as text also sorts them by date.
    SqlStatement read(db, "SELECT day, name, COUNT(*) FROM analytics_events GROUP BY day, name ORDER BY day, name");
    std::vector<DayCount> counts;
    while (read.Step()) counts.push_back({std::string(read.ColumnText(0)), std::string(read.ColumnText(1)), read.ColumnInt(2)});
    if (read.Failed()) return std::nullopt;
    return counts;
}

}  // namespace kav::server
