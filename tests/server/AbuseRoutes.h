#pragma once
// Every route of kavrona-server with a valid request of it, and a server
// with two players whose whole visible state a test can read before and after
// an attack: what an attack must not change.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "server/Boards.h"
#include "server/EventRequest.h"
#include "server/Png.h"
#include "server/ServerTestSupport.h"

namespace kav::test::abuse {

enum class Access { Public, Token, OptionalToken };

struct Route {
    std::string method;
    std::string pattern;  ///< as the server registers it
    std::string path;     ///< a request of it by its owner ("me" where a path names a player)
    Access access;
    /// Valid bodies; the first, sent by the owner, changes what the owner
    /// shows when `writes`.
    std::vector<std::string> bodies;
    bool writes = false;
};

inline nlohmann::json UserDataBody() {
    return {{"eventKey", "UserData"}, {"userId", ""}, {"name", "Changed"}, {"level", 11}, {"RaceIndex", 3},
            {"EggIndex", 4}};
}
inline nlohmann::json MeBody() {
    return {{"first_name", "Changed"}, {"last_name", "Changed"}, {"name", "Changed"}, {"locale", "en_GB"},
            {"gender", "male"}};
}
inline nlohmann::json FeedBody() { return {{"message", "Changed"}, {"link", "https://example.com/"}}; }

/// A small picture of its own for an upload.
inline std::string TinyPng(std::uint8_t shade) {
    server::Png::Rgba picture{2, 2, std::vector<std::uint8_t>(16, shade)};
    return server::Png::Encode(picture);
}

inline const std::vector<Route>& Routes() {
    using nlohmann::json;
    const json account = {{"name", "Yeni"}, {"password", "a long password"}};
    static const std::vector<Route> routes = {
        {"POST", "/auth/device", "/auth/device", Access::Public, {json{{"deviceId", DeviceId(900)}}.dump()}},
        {"POST", "/auth/register", "/auth/register", Access::OptionalToken, {account.dump()}},
        {"POST", "/auth/login", "/auth/login", Access::Public, {account.dump()}},
        {"POST", "/event", "/event", Access::Token,
         {UserDataBody().dump(),
          json{{"eventKey", "GetPlayers"}, {"minLevel", 0}, {"maxLevel", 50}, {"limit", 10}}.dump()},
         true},
        {"POST", "/events", "/events", Access::Token,
         {json{{"events", {{{"name", "level_start"}, {"time", "2026-12-26T12:00:00Z"}}}}}.dump()}},
        {"GET", "/stress/getRandomUsers.php", "/stress/getRandomUsers.php?count=3", Access::Public, {}},
        {"PUT", "/me/picture", "/me/picture", Access::Token, {TinyPng(200)}, true},
        {"GET", "/([^/]+)/picture", "/me/picture", Access::Public, {}},
        {"GET", "/me", "/me", Access::Token, {}},
        {"PUT", "/([^/]+)", "/me", Access::Token, {MeBody().dump()}, true},
        {"POST", "/me/feed", "/me/feed", Access::Token, {FeedBody().dump()}},
        {"POST", "/([^/]+)/scores", "/me/scores", Access::Token, {json{{"score", 41}}.dump()}, true},
        {"GET", "/([^/]+)/scores", "/me/scores", Access::Token, {}},
        {"GET", "/share/([^/]+)", "/share/nosuchpost", Access::Public, {}},
        {"POST", "/boards/([^/]+)/scores", "/boards/LevelLeaderboard/scores", Access::Token,
         {json{{"value", 41}}.dump()}, true},
        {"GET", "/boards/([^/]+)/me", "/boards/LevelLeaderboard/me?scope=week", Access::Token, {}},
        {"GET", "/boards/([^/]+)", "/boards/LevelLeaderboard?scope=all&limit=5", Access::Token, {}},
        {"POST", "/achievements/([^/]+)", "/achievements/CrackCount", Access::Token, {json{{"percent", 60}}.dump()},
         true},
        {"GET", "/achievements", "/achievements", Access::Token, {}},
    };
    return routes;
}

/// What one player shows through the routes: its profile as others see it,
/// its social profile and level score, every board, its achievements and
/// its picture.
using State = std::map<std::string, std::string>;

/// A server (no rate limit worth the name, cheap passwords, a clock of its
/// own) with an owner who has something of every kind and another player.
struct AbuseServer {
    TestClock clock{UnixTime(2026, 12, 26, 12)};
    ServerProcess server{Args(clock)};
    ServerClient client{server};
    Player owner = client.SignIn(DeviceId(1));
    Player other = client.SignIn(DeviceId(2));
    Player observer = client.SignIn(DeviceId(3));

    AbuseServer() {
        using nlohmann::json;
        EXPECT_EQ(client.Upload(owner, "Aslı", 10, 1, 2), 200);
        EXPECT_EQ(client.Upload(other, "Baran", 12), 200);
        const json me = {{"first_name", "Aslı"}, {"last_name", "Kaya"}, {"locale", "tr_TR"}, {"gender", "female"}};
        EXPECT_EQ(client.Put("/me", me.dump(), owner.token).status, 200);
        EXPECT_EQ(client.Post("/me/scores", R"({"score": 40})", owner.token).status, 200);
        EXPECT_EQ(client.Post("/boards/LevelLeaderboard/scores", R"({"value": 40})", owner.token).status, 200);
        EXPECT_EQ(client.Post("/achievements/CrackCount", R"({"percent": 20})", owner.token).status, 200);
        EXPECT_EQ(client.PutPicture(TinyPng(10), owner.token).status, 200);
    }

    static std::vector<std::string> Args(const TestClock& clock) {
        std::vector<std::string> args = clock.ServerArgs();
        args.insert(args.end(), {"--rate-limit", "100000", "--burst", "100000"});
        return args;
    }

    /// What only `p` shows: its social profile, level score, achievements
    /// and picture.
    State OwnStateOf(const Player& p) {
        State s;
        s["me"] = client.Get("/me", p.token).text;
        s["level score"] = client.Get("/me/scores", p.token).text;
        s["achievements"] = client.Get("/achievements", p.token).text;
        s["picture bytes"] = std::to_string(std::hash<std::string>{}(client.Get("/" + p.playerId + "/picture").text));
        return s;
    }
    /// That and the lists everybody shares: every profile and every board.
    State StateOf(const Player& p) {
        State s = OwnStateOf(p);
        // GetPlayers answers in a random order.
        nlohmann::json profiles = client.Players(observer, 0, server::EventRequest::MAX_LEVEL, 100);
        std::sort(profiles.begin(), profiles.end(), [](const auto& a, const auto& b) { return a["userId"] < b["userId"]; });
        s["profiles"] = profiles.dump();
        for (std::string_view board : server::Boards::BOARD_IDS)
            for (const char* scope : {"all", "week"})
                s["board " + std::string(board) + " " + scope] =
                    client.Get("/boards/" + std::string(board) + "?limit=100&scope=" + scope, observer.token).text;
        return s;
    }
    State OwnerState() { return StateOf(owner); }

    /// The end of every attack: the owner shows what it showed `before`, the
    /// server still serves and stops cleanly (it did not crash).
    void ExpectUnchangedAndAlive(const State& before);

    /// `method path` with the owner's token.
    Reply AsOwner(const Route& route, const std::string& body, const std::string& path = "") {
        return client.Send(route.method, path.empty() ? route.path : path, body, Bearer(owner.token));
    }
    static httplib::Headers Bearer(const std::string& token) { return {{"Authorization", "Bearer " + token}}; }
};

/// Fails with each part of `after` that differs from `before`.
inline void ExpectSame(const State& before, const State& after, const std::string& what = "") {
    for (const auto& [part, was] : before) {
        auto now = after.find(part);
        EXPECT_TRUE(now != after.end() && now->second == was)
            << what << " changed " << part << "\n  was: " << was << "\n  now: " << (now == after.end() ? "" : now->second);
    }
}

inline void AbuseServer::ExpectUnchangedAndAlive(const State& before) {
    ExpectSame(before, OwnerState());
    ExpectServing(client);
    EXPECT_EQ(server.Stop(), 0);
}

inline constexpr const char* HOLE = "\x01hole";

/// Every place of `body` (a field, an item of a list, a field of an item).
inline void PlacesOf(const nlohmann::json& value, const nlohmann::json::json_pointer& at,
                     std::vector<nlohmann::json::json_pointer>& places) {
    if (value.is_object())
        for (const auto& [key, item] : value.items()) {
            places.push_back(at / key);
            PlacesOf(item, at / key, places);
        }
    if (value.is_array())
        for (std::size_t i = 0; i < value.size(); ++i) {
            places.push_back(at / i);
            PlacesOf(value[i], at / i, places);
        }
}

/// `body` with the value at `place` replaced by the raw JSON text `text`.
inline std::string With(nlohmann::json body, const nlohmann::json::json_pointer& place, const std::string& text) {
    body[place] = HOLE;
    std::string dumped = body.dump();
    const std::string hole = nlohmann::json(HOLE).dump();
    return dumped.replace(dumped.find(hole), hole.size(), text);
}

/// "METHOD path" for messages.
inline std::string Named(const Route& route) { return route.method + " " + route.path; }

}  // namespace kav::test::abuse
