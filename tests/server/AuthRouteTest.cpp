// Device sign-in against a real kavrona-server.

#include <gtest/gtest.h>


#include "server/ServerTestSupport.h"
#include "server/TestDatabase.h"

namespace kav::test {
namespace {

// True for an empty string as well, so the caller checks the length separately.
bool IsHex(const std::string& s) { return s.find_first_not_of("0123456789abcdef") == std::string::npos; }

// Signs one device in twice and another once. The player id must follow the device, while the
// token is new at each sign-in and newPlayer is true only the first time.
TEST(AuthRoute, SameDeviceSignsTheSamePlayerInWithAFreshTokenEachTime) {
    ServerProcess server;
    ServerClient client(server);
    Reply first = client.Post("/auth/device", R"({"deviceId": ")" + DeviceId(1) + R"("})");
    Reply again = client.Post("/auth/device", R"({"deviceId": ")" + DeviceId(1) + R"("})");
    Reply other = client.Post("/auth/device", R"({"deviceId": ")" + DeviceId(2) + R"("})");
    ASSERT_EQ(first.status, 200) << first.text;
    ASSERT_EQ(again.status, 200);
    ASSERT_EQ(other.status, 200);

    EXPECT_TRUE(first.body["newPlayer"].get<bool>());
    EXPECT_FALSE(again.body["newPlayer"].get<bool>());
    EXPECT_TRUE(other.body["newPlayer"].get<bool>());
    EXPECT_EQ(first.body["playerId"], again.body["playerId"]);
    EXPECT_NE(first.body["playerId"], other.body["playerId"]);

    const std::string token = first.body["token"];
    EXPECT_EQ(token.size(), 64u);
    EXPECT_TRUE(IsHex(token));
    EXPECT_NE(first.body["token"], again.body["token"]);
    // Both sign-ins stay usable: a game and a tool may be signed in at once.
    for (const Reply* r : {&first, &again})
        EXPECT_EQ(client.Event(r->body["token"], {{"eventKey", "GetPlayers"}, {"minLevel", 1}, {"maxLevel", 2},
                                                  {"limit", 1}})
                      .status,
                  200);
}

TEST(AuthRoute, NeverStoresTheTokenOrTheDeviceIdAsTheyAre) {
    ServerProcess server;
    ServerClient client(server);
    Player p = client.SignIn(DeviceId(7));
    // Stopped before reading, so that the files are no longer being written.
    server.Stop();
    const std::string database = StoredText(server.DataDir());
    ASSERT_FALSE(database.empty());
    EXPECT_EQ(database.find(p.token), std::string::npos);
    EXPECT_EQ(database.find(DeviceId(7)), std::string::npos);
    // The player id is stored as it is, so finding it proves that the search looks at the right
    // data. Without it, the two checks above could pass on a text that holds no player at all.
    EXPECT_NE(database.find(p.playerId), std::string::npos);
}

TEST(AuthRoute, RefusesMalformedDeviceIdsWithoutMakingAPlayer) {
    ServerProcess server;
    ServerClient client(server);
    // One byte over the longest id allowed; 128 bytes are accepted at the end of the test.
    const std::string tooLong(129, 'a');
    for (const std::string& body : {
             std::string("not json"),
             std::string("[]"),
             std::string(R"({})"),
             std::string(R"({"deviceId": 12345678901234567})"),
             std::string(R"({"deviceId": "short"})"),
             std::string(R"({"deviceId": ")") + tooLong + "\"}",
             std::string(R"({"deviceId": "has spaces in it, sixteen+"})"),
             std::string(R"({"deviceId": "../../etc/passwd/aaaa"})"),
         }) {
        Reply r = client.Post("/auth/device", body);
        EXPECT_EQ(r.status, 400) << body;
        EXPECT_TRUE(r.body.contains("error")) << r.text;
    }
    // The boundary lengths are accepted, and the first of them is new: the
    // refusals made nobody.
    EXPECT_EQ(client.Post("/auth/device", R"({"deviceId": ")" + std::string(16, 'x') + "\"}").body["newPlayer"], true);
    EXPECT_EQ(client.Post("/auth/device", R"({"deviceId": ")" + std::string(128, 'y') + "\"}").status, 200);
}

// Runs two servers one after the other on the same data folder. The player id, the profile and the
// token handed out by the first must all be good in the second.
TEST(AuthRoute, APlayerOutlivesARestartOfTheServer) {
    ServerProcess first;
    ServerClient client(first);
    Player before = client.SignIn(DeviceId(3));
    ASSERT_EQ(client.Upload(before, "Kalıcı", 12), 200);
    // The folder's path is kept so that the second server can be started on the data the first one
    // leaves.
    const std::string folder = first.DataDir();
    // The first server must have ended cleanly before another opens the same folder, hence an
    // ASSERT.
    ASSERT_EQ(first.Stop(), 0);

    ServerProcess second({}, folder);
    ServerClient again(second);
    Player after = again.SignIn(DeviceId(3));
    EXPECT_EQ(after.playerId, before.playerId);
    // The old token is still known, and so is the profile.
    Player asker = again.SignIn(DeviceId(4));
    // The range 10 to 20 takes in the level 12 uploaded before the restart. A new player asks, one
    // without a profile of its own.
    auto players = again.Players(asker, 10, 20);
    ASSERT_EQ(players.size(), 1u);
    EXPECT_EQ(players[0]["name"], "Kalıcı");
    EXPECT_EQ(again.Event(before.token, {{"eventKey", "GetPlayers"}, {"minLevel", 1}, {"maxLevel", 1}, {"limit", 1}})
                  .status,
              200);
}

}  // namespace
}  // namespace kav::test
