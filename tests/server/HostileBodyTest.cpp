// Every route of a real kavrona-server answers hostile bodies with a refusal
// (4xx, never 5xx) and goes on serving.

#include <gtest/gtest.h>

#include "server/ServerTestSupport.h"

namespace kav::test {
namespace {

// Sends each of 12 malformed or unfitting bodies to each of 11 routes with a valid token, and
// expects a 4xx every time. Reading /me afterwards and stopping the server with status 0 show that
// it survived. A new body belongs in the list only if all the routes must refuse it.
TEST(HostileBody, EveryRouteRefusesMalformedBodiesAndTheServerLivesOn) {
    // The raised rate limit matters: a 429 is also a 4xx, so a throttled request would pass
    // without its body being looked at.
    ServerProcess server({"--minimal-password-limits", "--rate-limit", "1000", "--burst", "1000"});
    ServerClient client(server);
    Player p = client.Account("Sağlam");
    std::string deep;
    for (int i = 0; i < 10000; ++i) deep += "[";
    // The 60 KB body stays under the 64 KB limit. In "\xC3\x28" the first byte opens a two-byte
    // UTF-8 character that the second cannot finish.
    const std::string bodies[] = {
        "", "{", "}", "null", "[]", "\"text\"", "12", deep, std::string("{\"name\": \"\xC3\x28\", \"password\": \"x\"}"),
        R"({"name": {"$ne": null}, "password": ["a"], "score": 1e999, "value": -0, "percent": NaN})",
        R"({"events": [{"name": "a", "time": {"$gt": ""}}], "message": null, "link": 5, "name": 5, "first_name": []})",
        std::string(60 * 1024, '{'),
    };
    const std::pair<const char*, std::string> routes[] = {
        {"POST", "/auth/device"}, {"POST", "/auth/register"}, {"POST", "/auth/login"}, {"POST", "/event"},
        {"PUT", "/me"}, {"POST", "/me/scores"}, {"POST", "/me/feed"}, {"POST", "/boards/LevelLeaderboard/scores"},
        {"POST", "/achievements/CrackCount"}, {"POST", "/events"}, {"PUT", "/me/picture"},
    };
    for (const auto& [method, path] : routes)
        for (const std::string& body : bodies) {
            Reply r = std::string(method) == "PUT" ? client.Put(path, body, p.token) : client.Post(path, body, p.token);
            EXPECT_GE(r.status, 400) << method << " " << path << " " << body.substr(0, 60);
            EXPECT_LT(r.status, 500) << method << " " << path << " " << body.substr(0, 60) << ": " << r.text;
        }
    EXPECT_EQ(client.Get("/me", p.token).status, 200);
    EXPECT_EQ(server.Stop(), 0);
}

}  // namespace
}  // namespace kav::test
