// Two server instances writing to one store at once (two ServerDatabase
// pools on the same database, each with its own write lock, as two
// processes would have): no update lost, nothing counted twice, one player
// per device, and the login limits hold for the storm as a whole.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <set>
#include <thread>

#include "server/Accounts.h"
#include "server/Boards.h"
#include "server/LoginLimiter.h"
#include "server/Secrets.h"
#include "server/ServerDatabase.h"
#include "server/Sql.h"
#include "server/TestDatabase.h"

namespace kav::server {
namespace {

// Fixture that gives each test an empty store opened by both instances. Whatever the tests find
// consistent must therefore hold through the store, not through memory the threads share.
class SharedStore : public ::testing::Test {
protected:
    static constexpr int THREADS = 8;

    void SetUp() override {
        ASSERT_TRUE(Secrets::Init());
        folder_ = (std::filesystem::temp_directory_path() / ("kavrona-shared-" + std::to_string(::getpid()))).string();
        std::filesystem::remove_all(folder_);
        const StoreSettings store = test::StoreIn(folder_, THREADS);
        // A failed open ends SetUp and skips the test body, but TearDown still runs and cleans up.
        for (auto& instance : instances_) ASSERT_TRUE(instance.Open(store));
    }
    void TearDown() override {
        // Both instances let go of the store before it is dropped and its folder removed.
        for (auto& instance : instances_) instance.Close();
        test::DropStoreFor(folder_);
        std::filesystem::remove_all(folder_);
    }

    /// Runs `work(thread, instance)` on THREADS threads at once, spread over
    /// the two instances.
    template <typename Work>
    void AtOnce(Work work) {
        std::atomic<int> ready{0};
        std::vector<std::thread> threads;
        for (int t = 0; t < THREADS; ++t)
            threads.emplace_back([&, t] {
                // Each thread waits here until all have arrived. Without this the first could
                // finish its work before the last is created, and nothing would race.
                ++ready;
                while (ready < THREADS) std::this_thread::yield();
                // Even threads use the first instance and odd ones the second, so four threads
                // work on each.
                work(t, instances_[t % 2]);
            });
        // The threads hold references to locals of this call, so it must not return before they
        // end. It also lets callers read plain results afterwards without a lock.
        for (auto& thread : threads) thread.join();
    }

    // Returns an empty string when the sign-in fails, which the tests check for.
    std::string PlayerOnDevice(ServerDatabase& db, const std::string& device) {
        auto signedIn = Accounts(db).SignIn(device);
        return signedIn ? signedIn->playerId : "";
    }

    std::string folder_;
    ServerDatabase instances_[2];
};

TEST_F(SharedStore, BestScoresPostedAtOnceEndAtTheMaximumCountedOnce) {
    const std::string board = "EndlessLeaderboard";
    const std::string player = PlayerOnDevice(instances_[0], "shared-store-device-1");
    ASSERT_FALSE(player.empty());
    constexpr int ROUNDS = 20;
    std::atomic<int> failures{0};
    std::vector<std::int64_t> posted;
    // Values rise and fall so that the best is not the last: round 18, thread 1 posts (666 + 11) %
    // 97 + 18 = 113, while round 19 reaches only 109. A store that kept the latest post would end
    // too low.
    for (int r = 0; r < ROUNDS; ++r)
        for (int t = 0; t < THREADS; ++t) posted.push_back((r * 37 + t * 11) % 97 + r);
    AtOnce([&](int t, ServerDatabase& db) {
        Boards boards(db);
        for (int r = 0; r < ROUNDS; ++r) {
            auto best = boards.Post(board, player, posted[static_cast<std::size_t>(r * THREADS + t)], 1000);
            if (!best) ++failures;
        }
    });
    EXPECT_EQ(failures, 0);
    const std::int64_t highest = *std::max_element(posted.begin(), posted.end());
    for (auto scope : {Boards::Scope::All, Boards::Scope::Week}) {
        // Read through the second instance, though the player was made through the first.
        auto standing = Boards(instances_[1]).StandingOf(board, scope, player, 1000);
        ASSERT_TRUE(standing);
        EXPECT_EQ(standing->value, highest);
        EXPECT_EQ(standing->rank, 1);
        EXPECT_EQ(standing->total, 1) << "one player on the board, however many posts raced";
    }
}

TEST_F(SharedStore, OneDeviceSigningInAtOnceIsOnePlayer) {
    std::vector<std::string> players(THREADS);
    // Each thread writes only its own element, so the vector needs no lock.
    AtOnce([&](int t, ServerDatabase& db) { players[static_cast<std::size_t>(t)] = PlayerOnDevice(db, "shared-store-device-2"); });
    // Checked first, because eight failed sign-ins would also make a set of one string.
    EXPECT_EQ(std::count(players.begin(), players.end(), ""), 0) << "no sign-in failed";
    EXPECT_EQ(std::set<std::string>(players.begin(), players.end()).size(), 1u);
    // Equal ids do not prove a single row, so the table itself is counted.
    SqlStatement count(instances_[0].Borrow().Db(), "SELECT COUNT(*) FROM players");
    ASSERT_TRUE(count.Step());
    EXPECT_EQ(count.ColumnInt(0), 1);
}

// Eight threads make three tries each, 24 in all, for one name but each from its own address, so
// the limit per name is the one reached. NAME_TRIES must not exceed 24 for that.
TEST_F(SharedStore, ALoginStormGetsNoMoreTriesThanTheLimit) {
    std::atomic<int> allowed{0}, failed{0};
    AtOnce([&](int t, ServerDatabase& db) {
        LoginLimiter limiter(db);
        for (int i = 0; i < 3; ++i) {
            const auto verdict = limiter.Try("stormed", "10.0.0." + std::to_string(t), 1000);
            allowed += verdict == LoginLimiter::Verdict::Allowed;
            failed += verdict == LoginLimiter::Verdict::Failed;
        }
    });
    // A try that failed would not count as allowed and would blur the exact count below.
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(allowed, LoginLimiter::NAME_TRIES);
}

}  // namespace
}  // namespace kav::server
