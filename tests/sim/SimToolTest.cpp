// `kavrona sim` as a player of the tool sees it: the real binary, run twice
// with the same seed, prints the same JSON byte for byte, exits 0, and every
// match in it has a winner and rounds that add up. Bad options stop it with
// exit status 2 and a message, a stop signal with 128 plus its number, and it
// leaves no save folder behind.

#include "app/GameProcess.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

namespace {

struct SimRun {
    std::string out;
    int status = -1;
};

/// Runs the game binary with `args`, stdout captured, stderr dropped, with
/// TMPDIR pointing at `tmp` so that its temporary folders can be counted.
SimRun RunSim(const std::string& args, const std::string& tmp) {
    const std::string command = "TMPDIR=" + tmp + " " + std::string(KAVRONA_BINARY) + " sim " + args + " 2>/dev/null";
    SimRun run;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return run;
    std::array<char, 4096> buffer;
    size_t n;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) run.out.append(buffer.data(), n);
    const int status = ::pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

class SimTool : public ::testing::Test {
protected:
    void SetUp() override {
        tmp = std::filesystem::temp_directory_path() / ("kavrona-simtest-" + std::to_string(::getpid()));
        std::filesystem::remove_all(tmp);
        std::filesystem::create_directories(tmp);
    }
    void TearDown() override { std::filesystem::remove_all(tmp); }
    bool TmpIsEmpty() const { return std::filesystem::is_empty(tmp); }
    std::filesystem::path tmp;
};

TEST_F(SimTool, TheSameSeedPrintsTheSameMatchesAndEveryMatchHasAWinner) {
    const std::string args = "--matches 3 --seed 1 --json";
    const SimRun first = RunSim(args, tmp.string());
    const SimRun second = RunSim(args, tmp.string());
    ASSERT_EQ(first.status, 0) << first.out;
    ASSERT_EQ(second.status, 0);
    EXPECT_EQ(first.out, second.out);
    EXPECT_TRUE(TmpIsEmpty()) << "the temporary save folder was left behind";

    const nlohmann::json doc = nlohmann::json::parse(first.out);
    ASSERT_EQ(doc["matches"].size(), 3u);
    for (const nlohmann::json& m : doc["matches"]) {
        EXPECT_TRUE(m["finished"].get<bool>());
        const std::string winner = m["winner"];
        EXPECT_TRUE(winner == "player" || winner == "opponent");
        // Best of three: the winner has two rounds, the loser fewer.
        const int mine = m["playerRounds"], theirs = m["opponentRounds"];
        EXPECT_EQ(std::max(mine, theirs), 2);
        EXPECT_LT(std::min(mine, theirs), 2);
        EXPECT_EQ(winner == "player", mine > theirs);
        EXPECT_EQ(m["rounds"].size(), static_cast<size_t>(mine + theirs));
        for (const nlohmann::json& r : m["rounds"]) {
            const std::string end = r["end"];
            EXPECT_TRUE(end == "knockout" || end == "timeout") << end;
            EXPECT_GT(r["seconds"].get<double>(), 0);
            EXPECT_LE(r["seconds"].get<double>(), 90.1);
            EXPECT_LE(r["health"]["player"].get<double>(), r["maxHealth"]["player"].get<double>());
            EXPECT_LE(r["health"]["opponent"].get<double>(), r["maxHealth"]["opponent"].get<double>());
            // A knock-out leaves the loser broken.
            if (end == "knockout") {
                EXPECT_EQ(r["health"][r["winner"] == "player" ? "opponent" : "player"].get<double>(), 0);
            }
        }
    }
    EXPECT_EQ(doc["summary"]["matches"], 3);
}

TEST_F(SimTool, AnotherSeedPlaysOtherMatchesAndTextComesOutToo) {
    const SimRun a = RunSim("--matches 1 --seed 1", tmp.string());
    const SimRun b = RunSim("--matches 1 --seed 2", tmp.string());
    ASSERT_EQ(a.status, 0);
    ASSERT_EQ(b.status, 0);
    EXPECT_NE(a.out, b.out);
    EXPECT_NE(a.out.find("match 1: "), std::string::npos) << a.out;
    EXPECT_NE(a.out.find("summary: 1 matches"), std::string::npos) << a.out;
}

TEST_F(SimTool, EggsAndTheComputersDifficultyAreTheOnesAskedFor) {
    const SimRun run =
        RunSim("--matches 1 --seed 3 --player Duck:2 --opponent chicken:1 --difficulty 0.3 --json", tmp.string());
    ASSERT_EQ(run.status, 0);
    const nlohmann::json m = nlohmann::json::parse(run.out)["matches"][0];
    EXPECT_DOUBLE_EQ(m["difficulty"].get<double>(), 0.3);
    EXPECT_EQ(m["player"]["egg"], "Duck:2");
    EXPECT_EQ(m["player"]["race"], "Duck");
    EXPECT_EQ(m["player"]["position"], 2);
    EXPECT_EQ(m["opponent"]["egg"], "Chicken:1");
}

// Regression: an endless run was reported as "winner player 2-0" when the
// player's egg broke in its only round.
TEST_F(SimTool, AnEndlessRunEndsWhenThePlayersEggBreaksAndNamesNoWinner) {
    const SimRun json = RunSim("--matches 1 --seed 4 --mode endless --skill 0 --json", tmp.string());
    const SimRun text = RunSim("--matches 1 --seed 4 --mode endless --skill 0", tmp.string());
    ASSERT_EQ(json.status, 0) << json.out;
    ASSERT_EQ(text.status, 0) << text.out;
    const nlohmann::json doc = nlohmann::json::parse(json.out);
    const nlohmann::json& m = doc["matches"][0];
    EXPECT_TRUE(m["finished"].get<bool>());
    EXPECT_TRUE(m["winner"].is_null()) << m.dump();
    ASSERT_EQ(m["rounds"].size(), 1u);
    const nlohmann::json& r = m["rounds"][0];
    EXPECT_EQ(r["end"], "endless");
    EXPECT_TRUE(r["winner"].is_null());
    EXPECT_LE(r["health"]["player"].get<double>(), 1);  // the player's egg is the one that broke
    EXPECT_EQ(doc["summary"]["playerWins"], 0);

    const std::string broken = std::to_string(r["opponentsBroken"].get<int>());
    EXPECT_NE(text.out.find("endless run over, the player's egg broke after " + broken + " opponents"), std::string::npos)
        << text.out;
    EXPECT_NE(text.out.find("round 1: the player's egg broke after "), std::string::npos) << text.out;
    EXPECT_EQ(text.out.find("winner player"), std::string::npos) << text.out;
}

TEST_F(SimTool, TwoAutomaticPlayersPlayATwoPlayerMatchWithTheEggsAsked) {
    const SimRun run = RunSim("--matches 2 --seed 3 --mode multi --player Owl:1 --opponent Duck:2 --json", tmp.string());
    ASSERT_EQ(run.status, 0) << run.out;
    const nlohmann::json doc = nlohmann::json::parse(run.out);
    EXPECT_EQ(doc["mode"], "multi");
    for (const nlohmann::json& m : doc["matches"]) {
        EXPECT_TRUE(m["finished"].get<bool>()) << m.dump();
        EXPECT_FALSE(m["winner"].is_null()) << m.dump();
        EXPECT_EQ(m["player"]["egg"], "Owl:1");
        EXPECT_EQ(m["opponent"]["egg"], "Duck:2");
    }
    // Both sides are played: each lands blows and fires its power.
    const nlohmann::json& summary = doc["summary"];
    EXPECT_GT(summary["hitsPerRound"]["player"].get<double>(), 0) << summary.dump();
    EXPECT_GT(summary["hitsPerRound"]["opponent"].get<double>(), 0) << summary.dump();
    EXPECT_GT(summary["powersPerRound"]["opponent"].get<double>(), 0) << summary.dump();
    EXPECT_EQ(RunSim("--matches 1 --mode multi --balance", tmp.string()).status, 2);
    EXPECT_TRUE(TmpIsEmpty());
}

TEST_F(SimTool, BadOptionsStopWithoutPlaying) {
    struct Case {
        const char* args;
        bool toolRefuses;  ///< the sim refuses it (status 2), not the command line
    } const cases[] = {{"--player Dodo:0", true}, {"--player Duck:9", true}, {"--player Duck:x", true},
                       {"--opponent :1", true},   {"--arena GameScene99", true}, {"--mode survival", false},
                       {"--skill 3", false}};
    for (const Case& c : cases) {
        const SimRun run = RunSim(std::string("--matches 1 ") + c.args, tmp.string());
        if (c.toolRefuses) {
            EXPECT_EQ(run.status, 2) << c.args;
        } else {
            EXPECT_NE(run.status, 0) << c.args;
        }
        EXPECT_TRUE(run.out.empty()) << c.args << ": " << run.out;
    }
    EXPECT_TRUE(TmpIsEmpty());
}

// A temporary save folder holds a key; stopping the run from outside must not
// leave it behind, nor the balance run's workers' folders.
TEST_F(SimTool, AStopSignalEndsTheRunAndRemovesEveryTemporaryFolder) {
    struct Case {
        std::vector<std::string> args;
        int signal;
    };
    const Case cases[] = {
        {{"sim", "--matches", "100000", "--seed", "1"}, SIGTERM},
        {{"sim", "--matches", "100000", "--seed", "2"}, SIGINT},
        {{"sim", "--balance", "--matches", "50", "--jobs", "2"}, SIGTERM},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[1] + " " + std::to_string(c.signal));
        const std::string errFile = (tmp.parent_path() / ("simtest-stderr-" + std::to_string(::getpid()))).string();
        kav::test::GameProcess sim(c.args, errFile, tmp.string());
        // Playing: a save folder with its key is there.
        ASSERT_TRUE(kav::test::WaitUntil(
            [&] {
                // Folders come and go while the run plays.
                std::error_code ec;
                for (auto it = std::filesystem::recursive_directory_iterator(tmp, ec);
                     !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
                    if (it->path().filename() == "prefs.key") return true;
                return false;
            },
            60));
        sim.Signal(c.signal);
        auto status = sim.WaitFor(60);
        ASSERT_TRUE(status) << "still running";
        ASSERT_TRUE(WIFEXITED(*status)) << "ended by signal " << WTERMSIG(*status);
        EXPECT_EQ(WEXITSTATUS(*status), 128 + c.signal);
        const std::string err = kav::test::FileText(errFile);
        std::filesystem::remove(errFile);
        EXPECT_NE(err.find("stopped by signal " + std::to_string(c.signal)), std::string::npos) << err;
        EXPECT_TRUE(TmpIsEmpty()) << "a temporary folder was left behind";
    }
}

}  // namespace
