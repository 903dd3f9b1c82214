// The game service's client against a server that answers badly: replies
// of the wrong shape, out-of-range ranks and broken JSON are failures (none,
// false), never a crash or a made-up rank; only a whole, well-formed reply
// counts.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "net/TestServers.h"
#include "platform/prefs/Prefs.h"
#include "platform/sdk/HttpGameBackend.h"
#include "platform/sdk/HttpGameService.h"

namespace kav::test {
namespace {

using Scope = GameService::TimeScope;

// Checks how HttpGameService takes board, rank and achievement replies that a test writes by hand.
// SetUp signs the service in against a local server whose board and achievement routes send back
// whatever the shared `body` holds. A test therefore sets `body`, makes one call and polls the
// client until the callback has run before it changes `body` again. Results start in the state
// opposite to the one expected, so a callback that does not run cannot pass for a refusal.
class HostileBoards : public ::testing::Test {
protected:
    void SetUp() override {
        Prefs::Close();
        // Stored before Authenticate because the test server has no device sign-in route and the
        // backend points elsewhere; with this token in place, the `/me` reply completes the
        // sign-in.
        Prefs::Encrypted().SetString(HttpGameBackend::TOKEN_KEY, std::string(64, 'b'));
        server.routes().Get("/me", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(R"({"id":"p1","name":"Nazlı"})", "application/json");
        });
        server.routes().Get(R"(/boards/(\w+)/me)", [this](const httplib::Request&, httplib::Response& res) {
            res.set_content(body, "application/json");
        });
        // `\w+` does not match a slash, so a rank request ending in `/me` goes to the route above
        // and not to this one.
        server.routes().Get(R"(/boards/(\w+))", [this](const httplib::Request&, httplib::Response& res) {
            res.set_content(body, "application/json");
        });
        server.routes().Get("/achievements", [this](const httplib::Request&, httplib::Response& res) {
            res.set_content(body, "application/json");
        });
        server.Start();
        service = std::make_unique<HttpGameService>(HttpServiceSettings{.baseUrl = server.Url("")}, backend, client);
        bool signedIn = false;
        service->Authenticate([&](bool ok) { signedIn = ok; });
        ASSERT_TRUE(PollUntil(client, [&] { return signedIn; }));
        EXPECT_EQ(service->LocalUser().userName, "Nazlı");
    }
    void TearDown() override {
        service.reset();
        Prefs::Close();
    }

    // Read on the server's thread, so a test changes it between requests, not while one is waiting
    // for its reply.
    std::string body;
    TestServer server;
    HttpClient client;
    HttpGameBackend backend{HttpServiceSettings{.baseUrl = "http://127.0.0.1:1"}, client};
    std::unique_ptr<HttpGameService> service;
};

TEST_F(HostileBoards, ARankReplyOfTheWrongShapeIsNoRank) {
    // In order: text that does not parse, an array instead of an object, a rank given as a string,
    // a negative rank, a missing value, a rank above 2147483647 (the largest 32-bit signed
    // integer) and a fraction.
    const std::vector<std::string> bad = {
        "not json", "[]", R"({"rank":"3","value":1})", R"({"rank":-3,"value":1})", R"({"rank":3})",
        R"({"rank":3000000000,"value":1})", R"({"rank":2.5,"value":1})"};
    for (const std::string& reply : bad) {
        body = reply;
        bool answered = false;
        // Starts filled, so it ends up empty because the callback delivered no rank.
        std::optional<GameService::PlayerRank> rank{GameService::PlayerRank{}};
        service->LoadPlayerRank("LevelLeaderboard", Scope::AllTime, [&](auto r) {
            rank = r;
            answered = true;
        });
        ASSERT_TRUE(PollUntil(client, [&] { return answered; })) << reply;
        EXPECT_FALSE(rank) << reply;
    }
    body = R"({"rank":4,"value":120,"total":9})";
    std::optional<GameService::PlayerRank> rank;
    service->LoadPlayerRank("LevelLeaderboard", Scope::Week, [&](auto r) { rank = r; });
    // A refused reply would leave `rank` empty and time out here, and the ASSERT then stops the
    // test before `rank` is dereferenced.
    ASSERT_TRUE(PollUntil(client, [&] { return rank.has_value(); }));
    EXPECT_EQ(rank->rank, 4);
    EXPECT_EQ(rank->value, 120);
    EXPECT_EQ(rank->total, 9);
}

TEST_F(HostileBoards, ABoardWithABrokenRowIsNoBoardAndBadAchievementsAreSkipped) {
    // Entries that are an object, a rank of 0 where ranks count from 1, and a good first row
    // followed by one without a value: the good row is not handed over alone.
    for (const std::string& reply : {std::string(R"({"entries":{"a":1}})"),
                                     std::string(R"({"entries":[{"rank":0,"value":3}]})"),
                                     std::string(R"({"entries":[{"rank":1,"value":3},{"rank":2}]})")}) {
        body = reply;
        bool answered = false;
        std::optional<GameService::BoardPage> page{GameService::BoardPage{}};
        service->LoadScores("LevelLeaderboard", Scope::AllTime, 50, [&](auto p) {
            page = std::move(p);
            answered = true;
        });
        ASSERT_TRUE(PollUntil(client, [&] { return answered; })) << reply;
        EXPECT_FALSE(page) << reply;
    }
    // Unlike a board, the list survives its bad items: the text percent and the bare 7 are
    // dropped, and the one whole achievement remains.
    body = R"({"achievements":[{"id":"A","percent":"x"},{"id":"EndlessCrackCount","percent":40}, 7]})";
    std::optional<std::vector<GameService::Achievement>> list;
    service->LoadAchievements([&](auto l) { list = std::move(l); });
    ASSERT_TRUE(PollUntil(client, [&] { return list.has_value(); }));
    ASSERT_EQ(list->size(), 1u);
    EXPECT_EQ((*list)[0].id, "EndlessCrackCount");
    EXPECT_DOUBLE_EQ((*list)[0].percent, 40.0);
}

// Both calls must answer before they return, since nothing polls the client here. The flags start
// true, so a missing callback fails the test, and the empty in-flight count shows that no request
// is waiting.
TEST_F(HostileBoards, AnIdThatCouldChangeThePathIsNeverSent) {
    bool reported = true;
    service->ReportScore("../me", 5, [&](bool ok) { reported = ok; });
    EXPECT_FALSE(reported);
    bool achieved = true;
    service->ReportAchievement("a/b?x=1", 50, [&](bool ok) { achieved = ok; });
    EXPECT_FALSE(achieved);
    EXPECT_EQ(service->inFlight(), 0u);
}

}  // namespace
}  // namespace kav::test
