// Asked to stop from outside (SIGTERM, SIGINT), the real game saves and shuts
// down the usual way, headless or windowed; a file-size limit is a logged
// failure, not a death by SIGXFSZ.

#include "app/GameProcess.h"

#include "platform/prefs/EncryptedStore.h"
#include "prefs/PrefsTestSupport.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <memory>

using namespace kav;
using namespace kav::test;

namespace {

/// The encrypted store in `dir` as a reader sees it now, without changing it.
std::unique_ptr<EncryptedStore> ReadStore(const std::string& dir) {
    auto store = std::make_unique<EncryptedStore>();
    if (!store->OpenReadOnly(dir)) return nullptr;
    return store;
}

}  // namespace

// The chosen egg is written before the first frame and only the final save
// can have stored it: the autosave waits half a second after the first
// frame, and the stop comes at the end of that frame.
TEST(GameStop, ASignalBeforeTheFirstFrameStillSavesAndWritesTheReport) {
    struct Case {
        int signal;
        std::vector<std::string> display;
    };
    const Case cases[] = {
        {SIGTERM, {"--headless"}},
        {SIGINT, {"--headless"}},
        {SIGTERM, {"--video-driver", "dummy"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "signal " << c.signal << " " << c.display[0]);
        TempDir dir;
        const std::string data = dir.File("data");
        const std::string report = dir.File("report.json");
        std::vector<std::string> args = c.display;
        for (const char* a : {"--scene", "GameScene01", "--run", "100000", "--player", "Owl:1", "--seed", "4"})
            args.push_back(a);
        args.insert(args.end(), {"--data-dir", data, "--report", report});
        GameProcess game(args, dir.File("stderr.txt"));
        // The stores are opened right after the handlers are in place.
        ASSERT_TRUE(WaitUntil([&] { return fs::exists(data + "/plain.db"); }, 30));
        game.Signal(c.signal);
        auto status = game.WaitFor(60);
        ASSERT_TRUE(status) << "still running";
        ASSERT_TRUE(WIFEXITED(*status)) << "ended by signal " << WTERMSIG(*status);
        EXPECT_EQ(WEXITSTATUS(*status), 128 + c.signal) << FileText(dir.File("stderr.txt"));
        EXPECT_FALSE(nlohmann::json::parse(FileText(report), nullptr, false).is_discarded());
        auto store = ReadStore(data);
        ASSERT_TRUE(store);
        EXPECT_EQ(store->GetInt("SRaceI", 0), 5);
        EXPECT_EQ(store->GetInt("SEggI", 0), 1);
    }
}

// Matches keep ending while the game runs; whatever moment the stop comes,
// the counters on disk are those of every match the game decided.
TEST(GameStop, ASignalInTheMiddleOfARunKeepsTheLastMatchsCounters) {
    TempDir dir;
    const std::string data = dir.File("data");
    const std::string report = dir.File("report.json");
    // A player of level 2 is offered the next fight after a match (a level-1
    // player only the way back to the main menu, where the automatic player
    // stops), so the matches keep coming.
    ASSERT_EQ(std::system((std::string(KAVRONA_BINARY) + " prefs --data-dir " + data + " set Level int 2 >/dev/null").c_str()), 0);
    GameProcess game({"--headless", "--scene", "GameScene01", "--run", "100000", "--autoplay", "1", "--seed", "3",
                      "--data-dir", data, "--report", report},
                     dir.File("stderr.txt"));
    ASSERT_TRUE(WaitUntil(
        [&] {
            auto store = ReadStore(data);
            return store && store->GetInt("TotalMatchCount", 0) >= 2;
        },
        120));
    game.Signal(SIGTERM);
    auto status = game.WaitFor(60);
    ASSERT_TRUE(status) << "still running";
    ASSERT_TRUE(WIFEXITED(*status)) << "ended by signal " << WTERMSIG(*status);
    EXPECT_EQ(WEXITSTATUS(*status), 128 + SIGTERM);

    const auto run = nlohmann::json::parse(FileText(report), nullptr, false);
    ASSERT_FALSE(run.is_discarded());
    int ended = 0, won = 0;
    for (const auto& m : run["matchesPlayed"]) {
        ++ended;
        won += m["winner"] == "player";
    }
    // A match is counted when its last round is decided and listed a few
    // seconds later, when it closes; in between it is the open match.
    const bool decidedNotClosed = run["match"]["matchOver"].get<bool>();
    auto store = ReadStore(data);
    ASSERT_TRUE(store);
    const int matches = store->GetInt("TotalMatchCount", 0);
    const int wins = store->GetInt("TotalWinCount", 0);
    EXPECT_GE(matches, ended);
    EXPECT_LE(matches, ended + (decidedNotClosed ? 1 : 0));
    EXPECT_GE(wins, won);
    EXPECT_LE(wins, won + (decidedNotClosed ? 1 : 0));
    EXPECT_GE(ended, 1);
}

TEST(GameStop, AFileSizeLimitIsALoggedFailureNotADeath) {
    TempDir dir;
    GameProcess game({"--headless", "--scene", "GameScene01", "--run", "2", "--data-dir", dir.File("data")},
                     dir.File("stderr.txt"), "", 2048);
    auto status = game.WaitFor(60);
    ASSERT_TRUE(status) << "still running";
    ASSERT_TRUE(WIFEXITED(*status)) << "ended by signal " << WTERMSIG(*status);
    EXPECT_EQ(WEXITSTATUS(*status), 0);
    EXPECT_NE(FileText(dir.File("stderr.txt")).find("files are limited to 2048 bytes here: ulimit -f"), std::string::npos)
        << FileText(dir.File("stderr.txt"));
}
