// Storms on the accounts of a real kavrona-server: wrong logins from many
// threads at once meet the try limits exactly, never one over; a name that
// many register at once goes to one of them.

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <latch>
#include <mutex>
#include <thread>

#include "server/LoginLimiter.h"
#include "server/ServerTestSupport.h"

namespace kav::test {
namespace {

using server::LoginLimiter;

constexpr int THREADS = 12;

struct StormServer {
    TestClock clock{UnixTime(2026, 12, 26, 12)};
    ServerProcess server{clock.ServerArgs()};
    ServerClient client{server};
};

// The statuses of `tries` requests made by THREADS clients at once; request i
// is made by `send(client, i)`.
std::map<int, int> Storm(const ServerProcess& server, int tries, const std::function<Reply(ServerClient&, int)>& send) {
    std::map<int, int> statuses;
    std::mutex mutex;
    std::latch go(THREADS);
    std::atomic<int> next{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < THREADS; ++t)
        threads.emplace_back([&] {
            ServerClient own(server);
            go.arrive_and_wait();
            for (int i; (i = next++) < tries;) {
                const int status = send(own, i).status;
                std::lock_guard lock(mutex);
                ++statuses[status];
            }
        });
    for (auto& t : threads) t.join();
    return statuses;
}

// `name` with its right password is refused until the window has passed.
void ExpectLockedUntilTheWindowPasses(StormServer& s, const std::string& name, const std::string& password) {
    Reply locked = s.client.Login(name, password);
    EXPECT_EQ(locked.status, 429) << locked.text;
    EXPECT_FALSE(locked.body.contains("token"));
    s.clock.Advance(LoginLimiter::WINDOW_SECONDS + 1);
    EXPECT_EQ(s.client.Login(name, password).status, 200);
}

TEST(AbuseLoginStorm, WrongLoginsForOneNameAtOnceMeetItsLimitExactlyAndLockOnlyThatName) {
    StormServer s;
    s.client.Account("Hedef", "the right password");
    s.client.Account("Komşu", "her own password");
    const int tries = 4 * THREADS;
    auto statuses = Storm(s.server, tries, [](ServerClient& c, int i) {
        return c.Login(i % 2 ? "HEDEF" : "hedef", "wrong password " + std::to_string(i));
    });
    EXPECT_EQ(statuses, (std::map<int, int>{{401, LoginLimiter::NAME_TRIES}, {429, tries - LoginLimiter::NAME_TRIES}}));

    // Another name from the same address is not held back by it.
    EXPECT_EQ(s.client.Login("Komşu", "her own password").status, 200);
    ExpectLockedUntilTheWindowPasses(s, "Hedef", "the right password");
    ExpectServing(s.client);
    EXPECT_EQ(s.server.Stop(), 0);
}

TEST(AbuseLoginStorm, WrongLoginsForManyNamesFromOneAddressAtOnceMeetItsLimitExactly) {
    StormServer s;
    s.client.Account("Hedef", "the right password");
    const int tries = 4 * THREADS;
    auto statuses = Storm(s.server, tries, [](ServerClient& c, int i) {
        return c.Login("guess" + std::to_string(i), "some password");
    });
    EXPECT_EQ(statuses,
              (std::map<int, int>{{401, LoginLimiter::ADDRESS_TRIES}, {429, tries - LoginLimiter::ADDRESS_TRIES}}));

    // The address is locked for every name, the right password too.
    ExpectLockedUntilTheWindowPasses(s, "Hedef", "the right password");
    ExpectServing(s.client);
    EXPECT_EQ(s.server.Stop(), 0);
}

TEST(AbuseLoginStorm, ANameRegisteredFromManyThreadsAtOnceGoesToExactlyOne) {
    StormServer s;
    std::mutex mutex;
    std::string madeFor;
    auto statuses = Storm(s.server, 2 * THREADS, [&](ServerClient& c, int i) {
        Reply r = c.Register(i % 2 ? "Yarış" : "YARIŞ", "password " + std::to_string(i));
        if (r.status == 201) {
            std::lock_guard lock(mutex);
            madeFor = r.body.value("playerId", "") + " " + std::to_string(i);
        }
        return r;
    });
    EXPECT_EQ(statuses, (std::map<int, int>{{201, 1}, {409, 2 * THREADS - 1}}));
    const std::string playerId = madeFor.substr(0, madeFor.find(' '));
    const std::string password = "password " + madeFor.substr(madeFor.find(' ') + 1);
    Reply in = s.client.Login("yarış", password);
    EXPECT_EQ(in.status, 200) << in.text;
    EXPECT_EQ(in.body.value("playerId", ""), playerId);
    ExpectServing(s.client);
    EXPECT_EQ(s.server.Stop(), 0);
}

}  // namespace
}  // namespace kav::test
