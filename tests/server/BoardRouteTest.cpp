// Boards and achievements against a real kavrona-server: ranks with ties,
// the best value, the week scope, refusals, a pool of fewer connections
// than request threads.

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "server/ServerTestSupport.h"

namespace kav::test {
namespace {

using nlohmann::json;

constexpr const char* LEVEL = "/boards/LevelLeaderboard";
constexpr const char* ENDLESS = "/boards/EndlessLeaderboard";

// The clock is declared before the server, which takes its arguments from it, and the server
// before the client. The default time is a Wednesday noon, so a test that moves the clock by
// seconds stays within one week.
struct BoardServer {
    explicit BoardServer(std::int64_t now = UnixTime(2026, 12, 23, 12)) : clock(now) {}
    TestClock clock;
    ServerProcess server{clock.ServerArgs()};
    ServerClient client{server};

    int Score(const std::string& board, const Player& p, std::int64_t value) {
        return client.Post(board + "/scores", json{{"value", value}}.dump(), p.token).status;
    }
    /// (playerId, rank, value) of each entry, best first.
    std::vector<std::tuple<std::string, int, int>> Entries(const std::string& query, const Player& asker) {
        Reply r = client.Get(query, asker.token);
        // An EXPECT, because gtest's ASSERT macros return without a value and cannot be used in a
        // function that returns one.
        EXPECT_EQ(r.status, 200) << query << ": " << r.text;
        std::vector<std::tuple<std::string, int, int>> list;
        for (const auto& e : r.body["entries"]) list.emplace_back(e["playerId"], e["rank"], e["value"]);
        return list;
    }
};

// A rank is one more than the number of players with a higher value. For 30, 20, 20 and 10 that
// gives 1, 2, 2 and 4, so no one is third.
TEST(BoardRoute, RanksHigherValuesFirstAndTiesShareARank) {
    BoardServer s;
    Player a = s.client.Account("Alp"), b = s.client.Account("Bora"), c = s.client.Account("Cem"),
           d = s.client.Account("Derya"), none = s.client.Account("Nazlı");
    // The values are posted out of order, so a board that listed them as they came would fail.
    for (auto [player, value] : {std::pair{b, 20}, {d, 10}, {a, 30}, {c, 20}}) {
        ASSERT_EQ(s.Score(LEVEL, player, value), 200);
        // Gives every post a second of its own. The tie between b and c is ordered by who came
        // first, which needs different times.
        s.clock.Advance(1);
    }

    auto entries = s.Entries(LEVEL, a);
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[0], std::make_tuple(a.playerId, 1, 30));
    // b posted its 20 first: it stands first of the two.
    EXPECT_EQ(entries[1], std::make_tuple(b.playerId, 2, 20));
    EXPECT_EQ(entries[2], std::make_tuple(c.playerId, 2, 20));
    EXPECT_EQ(entries[3], std::make_tuple(d.playerId, 4, 10));

    // The limit shortens only the list. Here c is third and falls outside it, yet "me" still gives
    // its rank and "total" still counts all four.
    Reply full = s.client.Get(std::string(LEVEL) + "?scope=all&limit=2", c.token);
    EXPECT_EQ(full.body["entries"].size(), 2u);
    EXPECT_EQ(full.body["entries"][1]["name"], "Bora");
    EXPECT_EQ(full.body["me"], (json{{"rank", 2}, {"value", 20}}));
    EXPECT_EQ(full.body["total"], 4);
    // A player without a value gets null in "me" on the board itself, while the "/me" route below
    // answers with rank 0 and value 0.
    EXPECT_EQ(s.client.Get(LEVEL, none.token).body["me"], json(nullptr));

    for (auto [player, rank, value] : {std::tuple{a, 1, 30}, {c, 2, 20}, {d, 4, 10}, {none, 0, 0}})
        EXPECT_EQ(s.client.Get(std::string(LEVEL) + "/me", player.token).body,
                  (json{{"rank", rank}, {"value", value}, {"total", 4}}))
            << player.playerId;
}

TEST(BoardRoute, TheBestValueCountsAndBoardsKeepApart) {
    BoardServer s;
    Player a = s.client.Account("Alp"), b = s.client.Account("Bora");
    Reply first = s.client.Post(std::string(LEVEL) + "/scores", R"({"value": 50})", a.token);
    EXPECT_EQ(first.body["best"], 50) << first.text;
    Reply lower = s.client.Post(std::string(LEVEL) + "/scores", R"({"value": 20})", a.token);
    EXPECT_EQ(lower.body["best"], 50) << lower.text;
    ASSERT_EQ(s.Score(LEVEL, b, 40), 200);
    EXPECT_EQ(s.Entries(LEVEL, a), (std::vector<std::tuple<std::string, int, int>>{{a.playerId, 1, 50}, {b.playerId, 2, 40}}));
    // The same player on another board starts from nothing there.
    ASSERT_EQ(s.Score("/boards/WealtiestLeaderboard", a, 3), 200);
    // Bora has a value on the level board only, so rank 0 here shows that the boards do not share
    // their values.
    EXPECT_EQ(s.client.Get("/boards/WealtiestLeaderboard/me", b.token).body["rank"], 0);
    EXPECT_EQ(s.client.Get("/boards/WealtiestLeaderboard/me", a.token).body["value"], 3);
}

// The clock is set to the seconds on both sides of the week's edge. A value posted on Sunday at
// 23:59:59 counts for that week and is gone from the week scope one second later, while the scope
// of all time keeps it.
TEST(BoardRoute, TheWeekScopeStartsOnMondayAtMidnightUtcAndLeavesOutLastWeek) {
    BoardServer s(UnixTime(2026, 12, 20, 23, 59, 59));  // a Sunday, last second of the week
    Player a = s.client.Account("Alp"), b = s.client.Account("Bora"), c = s.client.Account("Cem");
    ASSERT_EQ(s.Score(ENDLESS, a, 100), 200);
    ASSERT_EQ(s.Score(ENDLESS, c, 7), 200);
    EXPECT_EQ(s.Entries(std::string(ENDLESS) + "?scope=week", a).size(), 2u);

    s.clock.Set(UnixTime(2026, 12, 21));  // Monday 00:00 UTC
    EXPECT_TRUE(s.Entries(std::string(ENDLESS) + "?scope=week", a).empty());
    ASSERT_EQ(s.Score(ENDLESS, b, 5), 200);
    // Two bests are kept side by side. The 3 does not touch the 100 of all time, but it is the
    // player's first value this week and so becomes the week's best.
    Reply lower = s.client.Post(std::string(ENDLESS) + "/scores", R"({"value": 3})", a.token);
    EXPECT_EQ(lower.body["best"], 100);
    EXPECT_EQ(lower.body["weekBest"], 3);

    using Entries = std::vector<std::tuple<std::string, int, int>>;
    EXPECT_EQ(s.Entries(std::string(ENDLESS) + "?scope=week", a), (Entries{{b.playerId, 1, 5}, {a.playerId, 2, 3}}));
    EXPECT_EQ(s.Entries(std::string(ENDLESS) + "?scope=all", a),
              (Entries{{a.playerId, 1, 100}, {c.playerId, 2, 7}, {b.playerId, 3, 5}}));
    // Cem played only last week, so he has no rank in this one, and the total of 2 counts only
    // those with a value this week.
    EXPECT_EQ(s.client.Get(std::string(ENDLESS) + "/me?scope=week", c.token).body,
              (json{{"rank", 0}, {"value", 0}, {"total", 2}}));
    // Sunday night at the end of this week is still this week.
    s.clock.Set(UnixTime(2026, 12, 27, 23, 59, 59));
    EXPECT_EQ(s.Entries(std::string(ENDLESS) + "?scope=week", a).size(), 2u);
}

TEST(BoardRoute, RefusesUnknownBoardsBadQueriesAndBadValues) {
    BoardServer s;
    Player a = s.client.Account("Alp");
    EXPECT_EQ(s.client.Get("/boards/NoSuchBoard", a.token).status, 404);
    EXPECT_EQ(s.client.Get("/boards/NoSuchBoard/me", a.token).status, 404);
    // Board names are matched by case, so the same name in small letters is unknown.
    EXPECT_EQ(s.client.Post("/boards/levelleaderboard/scores", R"({"value": 1})", a.token).status, 404);
    EXPECT_EQ(s.client.Get(LEVEL).status, 401);
    EXPECT_EQ(s.client.Post(std::string(LEVEL) + "/scores", R"({"value": 1})").status, 401);
    for (const char* query : {"?scope=month", "?limit=0", "?limit=101", "?limit=ten", "?limit=-5"})
        EXPECT_EQ(s.client.Get(std::string(LEVEL) + query, a.token).status, 400) << query;
    EXPECT_EQ(s.client.Get(std::string(LEVEL) + "?limit=100", a.token).status, 200);
    for (const char* body : {"", "{}", R"({"value": -1})", R"({"value": 2.5})", R"({"value": "9"})", "[1]"})
        EXPECT_EQ(s.client.Post(std::string(LEVEL) + "/scores", body, a.token).status, 400) << body;
    // The total of 0 shows that none of the refused posts was stored.
    EXPECT_EQ(s.client.Get(std::string(LEVEL) + "/me", a.token).body["total"], 0);
}

// Each thread posts a value, reads its own standing and lists the other players, ten times over,
// while the other threads do the same. Every answer must be right, so a mix-up between players
// counts as a failure just as an error status does.
TEST(BoardRoute, RequestsOnMoreThreadsThanConnectionsAreAllServed) {
    // Eight request threads take turns at two connections: a request that
    // held a lease while it asked for another would hang here.
    TestClock clock(UnixTime(2026, 12, 23, 12));
    std::vector<std::string> args = clock.ServerArgs();
    args.insert(args.end(), {"--threads", "8", "--db-connections", "2"});
    ServerProcess server{args};
    constexpr int PLAYERS = 8, POSTS = 10;
    ServerClient setup(server);
    // Filled completely before the first thread starts and left alone afterwards, so the threads
    // can read it without a lock.
    std::vector<Player> players;
    for (int p = 0; p < PLAYERS; ++p) {
        players.push_back(setup.SignIn(DeviceId(p)));
        ASSERT_EQ(setup.Upload(players.back(), "P" + std::to_string(p), 10), 200);
    }
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int p = 0; p < PLAYERS; ++p)
        threads.emplace_back([&, p] {
            ServerClient client(server);
            const Player& me = players[static_cast<std::size_t>(p)];
            for (int i = 1; i <= POSTS; ++i) {
                // The values rise with i, so each post is the player's new best and the answer
                // must repeat it. Players' ranges do not overlap: player 0 posts 1 to 10 and
                // player 7 posts 701 to 710.
                const int value = p * 100 + i;
                Reply posted = client.Post(std::string(LEVEL) + "/scores", json{{"value", value}}.dump(), me.token);
                Reply standing = client.Get(std::string(LEVEL) + "/me", me.token);
                // All eight players have level 10 and the one asking is left out of the list, so
                // seven are expected.
                const std::size_t others = client.Players(me, 10, 10).size();
                const bool ok = posted.status == 200 && posted.body["best"] == value && standing.status == 200 &&
                                standing.body["value"] == value && others == static_cast<std::size_t>(PLAYERS - 1);
                if (!ok) ++failures;
            }
        });
    // The joins must come before the count is read, since until then a thread may still add to it.
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(failures, 0);
    Reply top = setup.Get(LEVEL, players[0].token);
    EXPECT_EQ(top.body["total"], PLAYERS);
    // The last post of the last player is the highest: 7 * 100 + 10 = 710.
    EXPECT_EQ(top.body["entries"][0]["value"], (PLAYERS - 1) * 100 + POSTS);
}

// The answer gives the stored percentage and not the one sent: after 37, a report of 25.5 still
// answers 37, and 37.5 raises it.
TEST(AchievementRoute, ProgressNeverGoesDownAndIsEachPlayersOwn) {
    BoardServer s;
    Player a = s.client.Account("Alp"), b = s.client.Account("Bora");
    // The id goes into the path as it is, so a caller that wants an odd character has to encode
    // it, as the "%20" below does.
    auto report = [&](const Player& p, const std::string& id, const std::string& body) {
        return s.client.Post("/achievements/" + id, body, p.token);
    };
    EXPECT_EQ(report(a, "CrackCount", R"({"percent": 37})").body["percent"], 37.0);
    EXPECT_EQ(report(a, "CrackCount", R"({"percent": 25.5})").body["percent"], 37.0);
    EXPECT_EQ(report(a, "CrackCount", R"({"percent": 37.5})").body["percent"], 37.5);
    EXPECT_EQ(report(a, "DuckUnlock", R"({"percent": 100})").body["percent"], 100.0);
    EXPECT_EQ(report(b, "CrackCount", R"({"percent": 2})").body["percent"], 2.0);

    EXPECT_EQ(s.client.Get("/achievements", a.token).body,
              (json{{"achievements", {{{"id", "CrackCount"}, {"percent", 37.5}}, {{"id", "DuckUnlock"}, {"percent", 100.0}}}}}));
    EXPECT_EQ(s.client.Get("/achievements", b.token).body["achievements"].size(), 1u);

    // The first two lie just outside the range of 0 to 100; 100 itself was accepted above.
    for (const char* body : {R"({"percent": -0.5})", R"({"percent": 100.01})", R"({"percent": "50"})", R"({})", "x"})
        EXPECT_EQ(report(a, "CrackCount", body).status, 400) << body;
    EXPECT_EQ(report(a, "bad%20id", R"({"percent": 1})").status, 400);
    EXPECT_EQ(s.client.Get("/achievements").status, 401);
    // Read again after the refusals: none of them may have changed the stored progress.
    EXPECT_EQ(s.client.Get("/achievements", a.token).body["achievements"][0]["percent"], 37.5);
}

}  // namespace
}  // namespace kav::test
