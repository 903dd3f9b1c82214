// A scripted session of the real game against a real kavrona-server: a run
// on the menu (sound and music switches, the objectives tab, the store and a
// rewarded video, the side tab, the fight button), then a run of a fight won
// to its end screen (a share button, back to the menu). The analytics file
// holds what each action reports, in order, and the server's stats count
// every event of the file.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "online/CommandOutput.h"
#include "server/ServerProcess.h"
#include "server/TestDatabase.h"

namespace fs = std::filesystem;
using nlohmann::json;
using kav::test::CommandOutput;

namespace {

// The menu's run: the daily reward's pop-up first, then the guest login.
constexpr const char* MENU_SCRIPT =
    "1.5 tap @DailyBonusCloseButton\n"
    "7.0 tap @LoginGuest\n"
    "9.0 tap @SoundButton\n9.3 tap @SoundButton\n9.6 tap @MusicButton\n9.9 tap @MusicButton\n"
    "10.5 tap @PlayButton\n"
    "12 tap @ObjectivesButton\n13.5 tap @ObjectivesButton\n"
    "15 tap @CoinButton\n17 tap @RewardedVideoCard\n35 tap @StoreCloseButton\n"
    "36.5 tap @SideMenuButton\n"
    "38 tap @FightButton\n";
// The fight's run: the automatic expert wins; long after, the end screen is
// still up for its buttons.
constexpr const char* FIGHT_SCRIPT = "120 tap @TwitterButton\n121 tap @MainMenuButton\n";

struct Expected {
    const char* service;
    const char* name;
    json parameters;  ///< each must be there with this value (null: only there)
};

const std::vector<Expected>& SessionEvents() {
    static const std::vector<Expected> events = {
        {"custom", "Button:SoundButton", {{"IsSoundOn", false}}},
        {"custom", "Button:SoundButton", {{"IsSoundOn", true}}},
        {"custom", "Button:MusicButton", {{"IsMusicOn", false}}},
        {"custom", "Button:MusicButton", {{"IsMusicOn", true}}},
        {"custom", "Button:PlayButton", json::object()},
        {"custom", "Button:ObjectiveButtonClick", json::object()},
        {"custom", "Button:CoinButtonClick", json::object()},
        {"ad", "Show",
         {{"adType", "RewardedVideo"}, {"adSdkName", "Rewarded Ad"}, {"placement", "Ad finished and Reward was given"}}},
        {"attribution", "AdView", json::object()},
        {"custom", "Button:SideBar", json::object()},
        {"custom", "Button:FightButton", json::object()},
        // The second run: the fight.
        {"custom", "MatchStarted", json::object()},
        {"progression", "Fight Started", {{"status", "Start"}}},
        {"attribution", "CheckoutStart", json::object()},
        {"custom", "MatchEnded", {{"DidWin", true}}},
        {"custom", "SuperPowerUsePerMatch", {{"PowerUsePerMatch", nullptr}}},
        // Eagle:3, the eighth race's fourth egg.
        {"custom", "EggUsedOnMatch", {{"EggIndex", 703}}},
        {"progression", "Fight Completed", {{"status", "Complete"}}},
        {"attribution", "LevelComplete", json::object()},
        {"custom", "ObjComplete:WinFight", {{"levelrange", 0}, {"MinsToComplete", nullptr}}},
        {"progression", "Objective Completed", {{"status", "Complete"}}},
        {"custom", "Button:EndGame:TwitterButton", json::object()},
    };
    return events;
}

std::string Text(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class AnalyticsSession : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("kavrona-analytics-session-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    int Run(const std::string& name, const std::string& script, const std::string& args) {
        std::ofstream(dir / (name + ".txt")) << script;
        const std::string command = "cd " + dir.string() + " && " + KAVRONA_BINARY + " --headless --data-dir data" +
                                    " --input " + name + ".txt --log-file " + name + ".log --backend " +
                                    server.Url() + " " + args + " >/dev/null 2>&1";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    std::vector<json> FileEvents() const {
        std::vector<json> events;
        std::istringstream lines(Text(dir / "data" / "analytics" / "events.jsonl"));
        for (std::string line; std::getline(lines, line);) events.push_back(json::parse(line, nullptr, false));
        return events;
    }

    kav::test::ServerProcess server;
    fs::path dir;
};

TEST_F(AnalyticsSession, TheFileHoldsEveryActionsEventsInOrderAndTheServerCountsThemAll) {
    ASSERT_TRUE(server.Started()) << server.StartError();
    ASSERT_EQ(Run("menu", MENU_SCRIPT, "--scene MainMenu01 --seed 3 --run 40"), 0) << Text(dir / "menu.log");
    ASSERT_EQ(Run("fight", FIGHT_SCRIPT,
                  "--scene GameScene01 --seed 4 --autoplay 1 --player Eagle:3 --opponent Chicken:0 --difficulty 0.5"
                  " --run 124"),
              0)
        << Text(dir / "fight.log");

    // The file's events of the names the session expects, in the file's
    // order, are exactly the expected ones.
    const std::vector<json> file = FileEvents();
    std::set<std::string> names;
    for (const Expected& e : SessionEvents()) names.insert(e.name);
    std::vector<const json*> seen;
    for (const json& e : file) {
        ASSERT_TRUE(e.is_object()) << "a line of the file is not JSON";
        if (names.count(e["name"].get<std::string>())) seen.push_back(&e);
    }
    const std::vector<Expected>& expected = SessionEvents();
    ASSERT_EQ(seen.size(), expected.size()) << Text(dir / "data" / "analytics" / "events.jsonl");
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const json& got = *seen[i];
        SCOPED_TRACE(testing::Message() << "event " << i << ": " << got.dump());
        EXPECT_EQ(got["name"], expected[i].name);
        EXPECT_EQ(got["service"], expected[i].service);
        for (const auto& [key, value] : expected[i].parameters.items()) {
            ASSERT_TRUE(got["parameters"].contains(key)) << key;
            if (!value.is_null()) {
                EXPECT_EQ(got["parameters"][key], value) << key;
            }
        }
    }

    // Two starts were counted and saved.
    EXPECT_EQ(CommandOutput(std::string(KAVRONA_BINARY) + " prefs --data-dir " + (dir / "data").string() +
                     " get NumberOfAppOpen"),
              "encrypted NumberOfAppOpen int 2\n");

    // Each game sent everything before it closed: the server's count per
    // name is the file's.
    std::map<std::string, long> inFile, onServer;
    for (const json& e : file) ++inFile[e["name"].get<std::string>()];
    std::istringstream stats(
        CommandOutput(std::string(KAVRONA_SERVER_BINARY) + " stats --db " + kav::test::ServerStoreAddress(server.DataDir())));
    for (std::string line; std::getline(stats, line);) {
        const std::size_t a = line.find('\t'), b = line.rfind('\t');
        ASSERT_TRUE(a != std::string::npos && b > a) << line;
        onServer[line.substr(a + 1, b - a - 1)] += std::stol(line.substr(b + 1));
    }
    EXPECT_EQ(onServer, inFile);
}

}  // namespace
