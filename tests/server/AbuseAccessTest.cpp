// Who may call what: every route of a real kavrona-server with no token, a
// malformed one and another player's, each refused without changing a thing.

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

#include "server/AbuseRoutes.h"
#include "server/Tokens.h"

namespace kav::test::abuse {
namespace {

using nlohmann::json;

// "METHOD pattern" of every route the server's sources register: each
// `http_.Method("pattern"` or `http_.Method(R"(pattern)"`.
std::set<std::string> RegisteredRoutes() {
    std::set<std::string> found;
    for (const auto& file : std::filesystem::directory_iterator(KAVRONA_SOURCE_DIR "/src/server")) {
        if (file.path().extension() != ".cpp") continue;
        std::ifstream in(file.path());
        std::stringstream text;
        text << in.rdbuf();
        const std::string source = text.str();
        for (std::size_t at = 0; (at = source.find("http_.", at)) != std::string::npos;) {
            at += 6;
            for (const char* method : {"Get", "Post", "Put", "Patch", "Delete", "Options"}) {
                const std::string call = std::string(method) + "(";
                if (source.compare(at, call.size(), call) != 0) continue;
                std::size_t start = source.find_first_not_of(" \n", at + call.size());
                const bool raw = source.compare(start, 3, "R\"(") == 0;
                if (!raw && source[start] != '"') continue;
                start += raw ? 3 : 1;
                const std::size_t end = source.find(raw ? ")\"" : "\"", start);
                std::string upper = method;
                for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
                found.insert(upper + " " + source.substr(start, end - start));
            }
        }
    }
    return found;
}

TEST(AbuseRoutes, TheTableCoversEveryRouteTheServerRegisters) {
    std::set<std::string> table;
    for (const Route& r : Routes()) table.insert(r.method + " " + r.pattern);
    const std::set<std::string> registered = RegisteredRoutes();
    ASSERT_GT(registered.size(), 10u) << "the route table of the server's sources was not found";
    EXPECT_EQ(table, registered) << "a route was added or changed: give it a row in AbuseRoutes.h";
}

TEST(AbuseTokens, EveryTokenRouteRefusesAMissingMalformedOrStaleTokenWith401AndChangesNothing) {
    AbuseServer s;
    // The owner signs in as often as it keeps tokens: its first one is stale.
    const std::string stale = s.owner.token;
    for (int i = 0; i < server::Tokens::MAX_TOKENS; ++i) s.owner = s.client.SignIn(DeviceId(1));
    const State before = s.OwnerState();
    const std::string token = s.owner.token;
    const std::vector<httplib::Headers> callers = {
        {},
        {{"Authorization", ""}},
        {{"Authorization", "Bearer"}},
        {{"Authorization", "Bearer "}},
        {{"Authorization", token}},
        {{"Authorization", "Basic " + token}},
        {{"Authorization", "Bearer " + token + "0"}},
        {{"Authorization", "Bearer " + token.substr(0, token.size() - 1)}},
        {{"Authorization", "Bearer " + std::string(token.size(), '0')}},
        {{"Authorization", "Bearer ' OR 1=1 --"}},
        {{"Authorization", "Bearer " + s.owner.playerId}},
        {{"Authorization", "Bearer " + std::string(4000, 'a')}},
        {{"Authorization", "Bearer " + stale}},
    };
    for (const Route& route : Routes()) {
        if (route.access != Access::Token) continue;
        const std::string body = route.bodies.empty() ? "" : route.bodies[0];
        for (std::size_t i = 0; i < callers.size(); ++i) {
            Reply r = s.client.Send(route.method, route.path, body, callers[i]);
            EXPECT_EQ(r.status, 401) << Named(route) << " caller " << i << ": " << r.text;
            EXPECT_TRUE(r.body.contains("error")) << Named(route) << " caller " << i;
        }
    }
    // With a malformed token a register names nobody.
    Reply named = s.client.Send("POST", "/auth/register", Routes()[1].bodies[0], {{"Authorization", "Bearer x"}});
    EXPECT_EQ(named.status, 401) << named.text;
    EXPECT_EQ(s.client.Login("Yeni", "a long password").status, 401);
    s.ExpectUnchangedAndAlive(before);
}

TEST(AbuseTokens, AnotherPlayersTokenCannotReadOrChangeTheOwnersRows) {
    AbuseServer s;
    const State before = s.OwnStateOf(s.owner);
    const auto asOther = AbuseServer::Bearer(s.other.token);
    const std::string owner = s.owner.playerId;
    // Every route that names a player in its path, aimed at the owner.
    const std::tuple<std::string, std::string, std::string> aimed[] = {
        {"PUT", "/" + owner, MeBody().dump()},
        {"POST", "/" + owner + "/scores", R"({"score": 99})"},
        {"GET", "/" + owner + "/scores", ""},
    };
    for (const auto& [method, path, body] : aimed) {
        Reply r = s.client.Send(method, path, body, asOther);
        EXPECT_EQ(r.status, 403) << method << " " << path << ": " << r.text;
        EXPECT_FALSE(r.body.contains("score")) << r.text;
        EXPECT_FALSE(r.body.contains("first_name")) << r.text;
    }
    // A profile upload naming the owner, plainly or hidden behind a
    // duplicate key: whichever copy the server reads, the owner's profile is
    // not the other player's to write.
    json upload = UserDataBody();
    upload["userId"] = owner;
    EXPECT_EQ(s.client.Event(s.other.token, upload).status, 403);
    const std::string hidden = R"({"eventKey": "UserData", "userId": ")" + owner + R"(", "userId": ")" + owner +
                               R"(", "name": "Stolen", "level": 99, "RaceIndex": 0, "EggIndex": 0})";
    EXPECT_EQ(s.client.Post("/event", hidden, s.other.token).status, 403);
    const std::string swapped = R"({"eventKey": "UserData", "userId": "", "userId": ")" + owner +
                                R"(", "name": "Stolen", "level": 99, "RaceIndex": 0, "EggIndex": 0})";
    s.client.Post("/event", swapped, s.other.token);

    // The other player's own writes land on its own rows only; its reads
    // answer with its own data.
    for (const Route& route : Routes()) {
        if (route.access != Access::Token || route.method == "GET") continue;
        Reply r = s.client.Send(route.method, route.path, route.bodies[0], asOther);
        EXPECT_LT(r.status, 300) << Named(route) << ": " << r.text;
    }
    for (const char* path : {"/me", "/me/scores", "/achievements", "/boards/LevelLeaderboard/me"}) {
        Reply r = s.client.Get(path, s.other.token);
        EXPECT_EQ(r.status, 200) << path;
        EXPECT_EQ(r.text.find(owner), std::string::npos) << path << ": " << r.text;
    }
    EXPECT_EQ(s.client.Get("/me", s.other.token).body.value("id", ""), s.other.playerId);

    // What the other player changed is its own and shows only in the lists
    // of everybody; the owner's rows in them are as they were.
    ExpectSame(before, s.OwnStateOf(s.owner));
    State after = s.OwnerState();
    const json profiles = json::parse(after["profiles"]);
    ASSERT_EQ(profiles.size(), 2u) << profiles;
    for (const json& p : profiles)
        if (p["userId"] == owner) {
            EXPECT_EQ(p, json({{"name", "Aslı"}, {"userId", owner}, {"level", 10}, {"RaceIndex", 1}, {"EggIndex", 2}}));
        }
    const json board = json::parse(after["board LevelLeaderboard all"]);
    for (const json& e : board["entries"])
        if (e["playerId"] == owner) {
            EXPECT_EQ(e["value"], 40) << board;
        }
    ExpectServing(s.client);
    EXPECT_EQ(s.server.Stop(), 0);
}

}  // namespace
}  // namespace kav::test::abuse
