// Analytics batches against a real kavrona-server, and `kavrona-server stats`.

#include <gtest/gtest.h>

#include <cstdio>

#include "server/AnalyticsEvents.h"
#include "server/ServerTestSupport.h"
#include "server/TestDatabase.h"

namespace kav::test {
namespace {

using nlohmann::json;

// Posts batches of named, timed events to /events, then runs the stats command as a separate
// process on the same data folder and compares its printed text. Event builds one JSON entry;
// Stats returns the command's output with its exit status. The first two tests start their own
// server, one for accepted batches and one for refused ones, while the last calls
// AnalyticsEvents::DayOf directly. Stats is compared as a whole, so a single lost or extra row
// fails the test.
json Event(const std::string& name, const std::string& time, json params = json::object()) {
    return {{"name", name}, {"time", time}, {"params", std::move(params)}};
}

// What `kavrona-server stats` prints for the database in `folder`, and its status.
std::pair<std::string, int> Stats(const std::string& folder) {
    // The error stream is joined to the output, so that a failing run's message shows in the test
    // log. The quotes keep the address one shell argument, so it must not hold a single quote
    // itself.
    const std::string command = std::string(KAVRONA_SERVER_BINARY) + " stats --db '" + ServerStoreAddress(folder) + "' 2>&1";
    std::string out;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return {"", -1};
    // A line longer than 511 characters arrives in pieces, which are appended in order, so nothing
    // is cut.
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe)) out += buffer;
    // pclose waits for the command and returns a wait status, not the exit code. The code has to
    // be unpacked from it, and a command ended by a signal has none and gives -1.
    const int status = ::pclose(pipe);
    return {out, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

TEST(EventBatchRoute, BatchesAreStoredAndStatsCountsThemPerDayAndName) {
    ServerProcess server;
    ServerClient client(server);
    Player a = client.SignIn(DeviceId(1)), b = client.SignIn(DeviceId(2));
    // The first and last event lie a millisecond apart on either side of midnight UTC, so they
    // must be counted under different days.
    Reply first = client.Post("/events", json{{"events", {Event("MatchStarted", "2026-12-25T23:59:59.999Z"),
                                                           Event("MatchEnded", "2026-12-25T23:59:59Z", {{"DidWin", true}}),
                                                           Event("MatchStarted", "2026-12-26T00:00:00Z")}}}.dump(),
                               a.token);
    EXPECT_EQ(first.status, 202) << first.text;
    EXPECT_EQ(first.body["stored"], 3);
    // An offset of +00:00 is taken as UTC, and the colons in the name must come through unchanged.
    Reply second = client.Post("/events", json{{"events", {Event("Button:EndGame:FacebookButton", "2026-12-26T08:00:00+00:00"),
                                                            Event("MatchStarted", "2026-12-26T09:30:00Z")}}}.dump(),
                                b.token);
    EXPECT_EQ(second.body["stored"], 2) << second.text;
    EXPECT_EQ(client.Post("/events", R"({"events": []})", b.token).body["stored"], 0);

    auto [out, status] = Stats(server.DataDir());
    EXPECT_EQ(status, 0) << out;
    // Rows are ordered by day, then name. Both players are counted together: MatchStarted on the
    // 26th is one event from each, and the counts add up to the 3 + 2 stored.
    EXPECT_EQ(out,
              "2026-12-25\tMatchEnded\t1\n"
              "2026-12-25\tMatchStarted\t1\n"
              "2026-12-26\tButton:EndGame:FacebookButton\t1\n"
              "2026-12-26\tMatchStarted\t2\n");
    EXPECT_NE(Stats(server.DataDir() + "/missing").second, 0);
}

TEST(EventBatchRoute, AFaultyBatchIsRefusedWholeAndStoresNothing) {
    ServerProcess server;
    ServerClient client(server);
    Player p = client.SignIn(DeviceId(1));
    const json good = Event("MatchStarted", "2026-12-26T10:00:00Z");
    json tooMany = json::array();
    // The <= makes the batch one event too long.
    for (std::size_t i = 0; i <= kav::server::AnalyticsEvents::MAX_BATCH; ++i) tooMany.push_back(good);
    // Where a bad event is paired with a good one, the good one comes first. A server that stored
    // events while still checking the batch would leave it behind, and the stats at the end would
    // show it.
    const json faults[] = {
        json{{"events", tooMany}},
        json{{"events", {good, Event("MatchStarted", "2026-12-26 10:00:00")}}},
        json{{"events", {good, Event("MatchStarted", "2026-02-30T10:00:00Z")}}},
        json{{"events", {good, Event("MatchStarted", "2026-12-26T10:00:00+03:00")}}},
        json{{"events", {good, Event("", "2026-12-26T10:00:00Z")}}},
        json{{"events", {good, {{"name", "X"}, {"time", "2026-12-26T10:00:00Z"}, {"params", 3}}}}},
        json{{"events", {good, 5}}},
        json{{"events", "MatchStarted"}},
        json::array(),
    };
    for (const json& body : faults) EXPECT_EQ(client.Post("/events", body.dump(), p.token).status, 400) << body.dump().substr(0, 120);
    // Name and time are valid here, so the refusal comes from how deeply the params are nested.
    EXPECT_EQ(client.Post("/events", R"({"events": [{"name": "X", "time": "2026-12-26T10:00:00Z", "params": {"a": [[[[[[[[1]]]]]]]]}}]})",
                          p.token).status,
              400);
    EXPECT_EQ(client.Post("/events", json{{"events", {good}}}.dump()).status, 401);

    // 500 events fit, and a body past 64 KB (the other routes' limit) is fine
    // here; past 256 KB it is refused unread.
    json full = json::array();
    // The padding alone is 500 * 200 = 100000 bytes, more than 64 KB (65536).
    for (std::size_t i = 0; i < kav::server::AnalyticsEvents::MAX_BATCH; ++i)
        full.push_back(Event("Padded", "2026-12-26T10:00:00Z", {{"pad", std::string(200, 'p')}}));
    const std::string fullBody = json{{"events", full}}.dump();
    ASSERT_GT(fullBody.size(), 64u * 1024);
    EXPECT_EQ(client.Post("/events", fullBody, p.token).status, 202);
    // A single event, so only the size of the body can be the reason for the refusal.
    json huge = json::array({Event("Huge", "2026-12-26T10:00:00Z", {{"pad", std::string(257 * 1024, 'p')}})});
    EXPECT_EQ(client.Post("/events", json{{"events", huge}}.dump(), p.token).status, 413);

    // The refused events fall on this same day under other names, so any of them stored would add
    // a line.
    EXPECT_EQ(Stats(server.DataDir()).first, "2026-12-26\tPadded\t500\n");
}

TEST(EventBatchRoute, TheDayOfATimeIsItsUtcDate) {
    using kav::server::AnalyticsEvents;
    // Second 60, a leap second, is accepted, and February 29 exists in 2024 but not in 2025 below.
    EXPECT_EQ(AnalyticsEvents::DayOf("2024-02-29T23:59:60Z"), "2024-02-29");
    // Nine fraction digits are the most accepted; the list below has ten, and also a point with no
    // digits.
    EXPECT_EQ(AnalyticsEvents::DayOf("2026-12-26T05:30:00.123456789Z"), "2026-12-26");
    for (const char* bad : {"2025-02-29T10:00:00Z", "2026-13-01T10:00:00Z", "2026-12-26T24:00:00Z",
                            "2026-12-26T10:60:00Z", "2026-12-26T10:00:00", "2026-12-26T10:00:00.Z",
                            "2026-12-26T10:00:00.1234567890Z", "2026-12-26T10:00:00Zjunk", "26-12-26T10:00:00Z", ""})
        EXPECT_FALSE(AnalyticsEvents::DayOf(bad)) << bad;
}

}  // namespace
}  // namespace kav::test
