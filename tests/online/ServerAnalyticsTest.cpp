// Analytics batches to the backend: when a batch goes (by count, by time),
// what it holds, how a failed send keeps its events and a refused one drops
// them, the bounded queue, the wait for a sign-in, and the flush at quit.
// Against a small server of the test's own for the replies it chooses, and
// against a real kavrona-server whose stats count what arrived.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <mutex>
#include <nlohmann/json.hpp>

#include "net/TestServers.h"
#include "platform/base/Log.h"
#include "platform/base/WallClock.h"
#include "platform/prefs/Prefs.h"
#include "platform/sdk/HttpGameBackend.h"
#include "platform/sdk/RecordingAnalytics.h"
#include "platform/sdk/ServerAnalytics.h"
#include "online/CommandOutput.h"
#include "server/ServerProcess.h"
#include "server/TestDatabase.h"

using namespace kav;
using namespace kav::test;

namespace {

constexpr const char* TOKEN = "00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff";

class ServerAnalyticsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Prefs::Close();
        Log::StartCapture();
        Prefs::Encrypted().SetString(HttpGameBackend::TOKEN_KEY, TOKEN);
    }
    void TearDown() override {
        Log::StopCapture();
        Prefs::Close();
    }

    // Answers POST /events with the statuses of `statuses` in turn (the last
    // one for ever after) and keeps every body.
    void Serve(std::vector<int> statuses) {
        server.routes().Post("/events", [this, statuses](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard lock(mutex);
            const int status = statuses[std::min(bodies.size(), statuses.size() - 1)];
            bodies.push_back(nlohmann::json::parse(req.body, nullptr, false));
            authorization = req.get_header_value("Authorization");
            res.status = status;
            const std::size_t n = bodies.back().is_object() ? bodies.back()["events"].size() : 0;
            res.set_content(status == 202 ? "{\"stored\":" + std::to_string(n) + "}" : "{\"error\":\"no\"}",
                            "application/json");
        });
        server.Start();
    }
    HttpServiceSettings Settings() const { return {.baseUrl = server.Url(""), .timeoutSeconds = 5}; }

    std::size_t Received() {
        std::lock_guard lock(mutex);
        return bodies.size();
    }
    // The names of batch `i`, in order.
    std::vector<std::string> Names(std::size_t i) {
        std::lock_guard lock(mutex);
        std::vector<std::string> names;
        for (const auto& e : bodies.at(i)["events"]) names.push_back(e["name"].get<std::string>());
        return names;
    }
    static void Report(Analytics& sink, const std::string& prefix, int n) {
        for (int i = 0; i < n; ++i) sink.CustomEvent(prefix + std::to_string(i), {{"i", std::int64_t{i}}});
    }
    // Ticks the sink at `now` and polls until `batches` requests arrived and
    // nothing is in flight.
    bool TickUntil(ServerAnalytics& sink, double now, std::size_t batches) {
        sink.Tick(now);
        return PollUntil(client, [&] { return Received() >= batches && client.inFlight() == 0; });
    }

    TestServer server;
    HttpClient client;
    RecordingAnalytics local;
    std::mutex mutex;
    std::vector<nlohmann::json> bodies;
    std::string authorization;
};

TEST_F(ServerAnalyticsTest, ABatchGoesAtFiftyEventsOrWhenTheOldestHasWaitedTenSeconds) {
    Serve({202});
    ServerAnalytics sink(Settings(), local, client);
    sink.Tick(0);
    Report(sink, "a", 49);
    sink.Tick(9.9);
    PollUntil(client, [] { return false; }, 0.2);
    EXPECT_EQ(Received(), 0u);
    Report(sink, "a", 1);
    ASSERT_TRUE(TickUntil(sink, 9.95, 1));
    EXPECT_EQ(Names(0).size(), 50u);
    EXPECT_EQ(Names(0).front(), "a0");
    EXPECT_EQ(authorization, std::string("Bearer ") + TOKEN);
    EXPECT_EQ(sink.storedCount(), 50u);

    // Three events: nothing before ten seconds, a batch of three after.
    Report(sink, "b", 3);
    sink.Tick(19.9);
    PollUntil(client, [] { return false; }, 0.2);
    EXPECT_EQ(Received(), 1u);
    ASSERT_TRUE(TickUntil(sink, 20.0, 2));
    EXPECT_EQ(Names(1), (std::vector<std::string>{"b0", "b1", "b2"}));
    EXPECT_EQ(sink.waiting(), 0u);
    // Every event also went to the local sink, at once.
    EXPECT_EQ(local.events().size(), 53u);

    // One event as the server takes it: the time in UTC, the parameters with the service.
    std::lock_guard lock(mutex);
    const nlohmann::json& e = bodies[1]["events"][2];
    EXPECT_EQ(e["params"], (nlohmann::json{{"i", 2}, {"service", "custom"}}));
    EXPECT_EQ(e["time"], ServerAnalytics::IsoTime(local.events()[52].time));
}

TEST_F(ServerAnalyticsTest, TimesAreIsoUtcWithMilliseconds) {
    struct Case {
        double seconds;
        const char* iso;
    };
    for (Case c : {Case{0, "1970-01-01T00:00:00.000Z"}, Case{1798263385.708, "2026-12-26T05:36:25.708Z"},
                   Case{951782400.9996, "2000-02-29T00:00:00.999Z"}, Case{-5, "1970-01-01T00:00:00.000Z"}})
        EXPECT_EQ(ServerAnalytics::IsoTime(c.seconds), c.iso) << c.seconds;
}

TEST_F(ServerAnalyticsTest, AFailedSendKeepsTheBatchInFrontAndARefusedOneIsDropped) {
    // No reply worth keeping at first, then taken; later one refused for good.
    Serve({503, 202, 400, 202});
    ServerAnalytics sink(Settings(), local, client);
    Report(sink, "a", 50);
    ASSERT_TRUE(TickUntil(sink, 0, 1));
    EXPECT_EQ(sink.waiting(), 50u);
    // Events that came meanwhile go after the kept batch.
    Report(sink, "b", 2);
    // The retry waits its pause.
    sink.Tick(4.9);
    PollUntil(client, [] { return false; }, 0.2);
    EXPECT_EQ(Received(), 1u);
    ASSERT_TRUE(TickUntil(sink, 5.0, 2));
    std::vector<std::string> second = Names(1);
    ASSERT_EQ(second.size(), 52u);
    EXPECT_EQ(second.front(), "a0");
    EXPECT_EQ(second[49], "a49");
    EXPECT_EQ(second.back(), "b1");
    EXPECT_EQ(sink.storedCount(), 52u);

    Report(sink, "c", 50);
    ASSERT_TRUE(TickUntil(sink, 6, 3));
    EXPECT_EQ(sink.waiting(), 0u);
    EXPECT_EQ(sink.droppedCount(), 50u);
    EXPECT_EQ(sink.storedCount(), 52u);
}

TEST_F(ServerAnalyticsTest, BeforeTheSignInEventsWaitInABoundedQueueThatDropsTheOldest) {
    Serve({202});
    Prefs::Encrypted().SetString(HttpGameBackend::TOKEN_KEY, "");
    ServerAnalytics sink(Settings(), local, client);
    Report(sink, "e", static_cast<int>(ServerAnalytics::MAX_QUEUED) + 10);
    sink.Tick(100);
    PollUntil(client, [] { return false; }, 0.2);
    EXPECT_EQ(Received(), 0u);
    EXPECT_EQ(sink.waiting(), ServerAnalytics::MAX_QUEUED);
    EXPECT_EQ(sink.droppedCount(), 10u);

    // Signed in: the flush sends them all, at most 500 to a batch, oldest first.
    Prefs::Encrypted().SetString(HttpGameBackend::TOKEN_KEY, TOKEN);
    EXPECT_TRUE(sink.Flush(10));
    ASSERT_EQ(Received(), ServerAnalytics::MAX_QUEUED / ServerAnalytics::MAX_BATCH_EVENTS);
    EXPECT_EQ(Names(0).size(), ServerAnalytics::MAX_BATCH_EVENTS);
    EXPECT_EQ(Names(0).front(), "e10");
    EXPECT_EQ(sink.storedCount(), ServerAnalytics::MAX_QUEUED);
}

TEST_F(ServerAnalyticsTest, AFlushAtQuitGivesUpOnAServerThatFailsAndOnNoSignIn) {
    Serve({500});
    ServerAnalytics sink(Settings(), local, client);
    Report(sink, "q", 3);
    EXPECT_FALSE(sink.Flush(5));
    EXPECT_EQ(Received(), 1u);
    EXPECT_EQ(sink.waiting(), 3u);
    // No token and no sign-in under way: nothing to wait for.
    Prefs::Encrypted().SetString(HttpGameBackend::TOKEN_KEY, "");
    EXPECT_FALSE(sink.Flush(5));
    EXPECT_EQ(Received(), 1u);
}

TEST(ServerAnalyticsLive, TheRealServerStoresTheBatchesAndItsStatsCountThemPerNameAndDay) {
    Prefs::Close();
    ServerProcess server;
    ASSERT_TRUE(server.Started()) << server.StartError();
    HttpClient client;
    const HttpServiceSettings settings{.baseUrl = server.Url(), .timeoutSeconds = 10};
    HttpGameBackend backend(settings, client);
    bool signedIn = false;
    backend.DeviceAuthentication([&](const GameBackendResponse& r) { signedIn = !r.hasErrors; });
    ASSERT_TRUE(PollUntil(client, [&] { return signedIn; }, 10));

    // A fixed day, so the stats' lines are known.
    WallClock::Fake clock(WallClock::FromUtc(2026, 12, 26, 5, 30, 0));
    WallClock::TestScope clockScope(clock);
    RecordingAnalytics local;
    {
        ServerAnalytics sink(settings, local, client);
        for (int i = 0; i < 60; ++i) sink.CustomEvent("MatchStarted");
        sink.Progression(Analytics::ProgressionStatus::Start, "Fight Started");
        sink.CustomEvent("MatchEnded", {{"DidWin", true}});
        sink.Tick(0);
        ASSERT_TRUE(sink.Flush(10));
        EXPECT_EQ(sink.storedCount(), 62u);
    }
    const std::string stats =
        CommandOutput(std::string(KAVRONA_SERVER_BINARY) + " stats --db " + kav::test::ServerStoreAddress(server.DataDir()));
    EXPECT_EQ(stats, "2026-12-26\tFight Started\t1\n2026-12-26\tMatchEnded\t1\n2026-12-26\tMatchStarted\t60\n");
    Prefs::Close();
}

}  // namespace
