// What every request of a real kavrona-server is held to: the body limit, the
// rate limit, one log line each, and a clean stop.

#include <gtest/gtest.h>

#include <thread>

#include "server/Png.h"
#include "server/ServerTestSupport.h"

namespace kav::test {
namespace {

using nlohmann::json;

json UserData(const std::string& name, int level) {
    return {{"eventKey", "UserData"}, {"userId", ""}, {"name", name}, {"level", level}, {"RaceIndex", 0},
            {"EggIndex", 0}};
}

TEST(ServerLimits, ABodyOver64KBIsRefusedWith413AndChangesNothing) {
    ServerProcess server;
    ServerClient client(server);
    Player p = client.SignIn(DeviceId(1));
    Player asker = client.SignIn(DeviceId(2));
    ASSERT_EQ(client.Upload(p, "Before", 10), 200);

    // A valid event padded past the limit with an attribute the event ignores.
    json big = UserData("After", 11);
    big["padding"] = std::string(65 * 1024, ' ');
    Reply r = client.Post("/event", big.dump(), p.token);
    EXPECT_EQ(r.status, 413);
    EXPECT_TRUE(r.body.contains("error")) << r.text;
    EXPECT_EQ(client.PutPicture(std::string(65 * 1024, 'x'), p.token).status, 413);
    EXPECT_EQ(client.Post("/auth/device", std::string(65 * 1024, ' ')).status, 413);

    EXPECT_EQ(client.Players(asker, 0, 100)[0]["name"], "Before");
    // Just under the limit is fine.
    big["padding"] = std::string(60 * 1024, ' ');
    EXPECT_EQ(client.Post("/event", big.dump(), p.token).status, 200);
    EXPECT_EQ(client.Players(asker, 0, 100)[0]["name"], "After");
}

TEST(ServerLimits, ATokenOverTheRateLimitGets429AndChangesNothingWhileOthersGoOn) {
    ServerProcess server({"--rate-limit", "2", "--burst", "3"});
    ServerClient client(server);
    Player p = client.SignIn(DeviceId(1));
    Player other = client.SignIn(DeviceId(2));

    for (int i = 0; i < 3; ++i) EXPECT_EQ(client.Upload(p, "Burst" + std::to_string(i), 10), 200) << i;
    Reply limited = client.Event(p.token, UserData("Limited", 99));
    EXPECT_EQ(limited.status, 429);
    EXPECT_TRUE(limited.body.contains("error")) << limited.text;

    json players = client.Players(other, 0, 1000);
    ASSERT_EQ(players.size(), 1u);
    EXPECT_EQ(players[0]["name"], "Burst2");
    EXPECT_EQ(players[0]["level"], 10);

    // The bucket refills at 2 a second: after 0.6 s there is one request again.
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    EXPECT_EQ(client.Upload(p, "Later", 12), 200);
    EXPECT_EQ(client.Upload(p, "TooSoon", 13), 429);
}

TEST(ServerLimits, SigtermStopsTheServerWithExitZeroAndEveryRequestWasLogged) {
    ServerProcess server;
    ServerClient client(server);
    Player p = client.SignIn(DeviceId(1));
    client.Upload(p, "Logged", 3);
    client.Get("/stress/getRandomUsers.php?count=0");
    client.Get("/no/such/route/at/all");
    EXPECT_EQ(server.Stop(), 0);

    const std::string log = server.Log();
    for (const char* line : {"POST \"/auth/device\" 200", "POST \"/event\" 200",
                             "GET \"/stress/getRandomUsers.php\" 400", "GET \"/no/such/route/at/all\" 404"})
        EXPECT_NE(log.find(line), std::string::npos) << line << " is not in the log:\n" << log;
    EXPECT_NE(log.find("Stopped"), std::string::npos) << log;
}

TEST(ServerLimits, SigtermLetsTheRequestsUnderWayFinish) {
    ServerProcess server;
    ServerClient client(server);
    client.Get("/stress/getRandomUsers.php?count=1");  // the server is up and serving
    // Large avatars of ids never asked before take a while to draw: the stop
    // comes while they are drawn.
    constexpr int SENDERS = 8;
    std::vector<Reply> replies(SENDERS);
    std::vector<std::thread> senders;
    for (int i = 0; i < SENDERS; ++i)
        senders.emplace_back([&, i] {
            ServerClient own(server);
            replies[i] = own.Get("/slow" + std::to_string(i) + "/picture?width=512&height=512");
        });
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_EQ(server.Stop(), 0);
    for (auto& t : senders) t.join();
    int answered = 0;
    for (const Reply& r : replies) {
        // A request the server took is answered in full; one it had not yet
        // taken finds the port closed (no reply at all), never half a reply.
        EXPECT_TRUE(r.status == 200 || r.status == 0) << r.status;
        if (r.status != 200) continue;
        ++answered;
        EXPECT_EQ(kav::server::Png::Problem(r.text), "");
        EXPECT_EQ(kav::server::Png::SizeOf(r.text), (std::pair<std::uint32_t, std::uint32_t>{512, 512}));
    }
    EXPECT_GT(answered, 0);
}

}  // namespace
}  // namespace kav::test
