// `kavrona objectives`: what it shows of a save folder, that it only reads,
// and that matches played by `kavrona sim --data-dir` move the player up.

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/ObjectivesTool.h"
#include "platform/prefs/EncryptedStore.h"
#include "prefs/PrefsTestSupport.h"

namespace kav::test {
namespace {

nlohmann::json Objectives(const std::string& dir, int* code = nullptr, std::string* err = nullptr) {
    std::ostringstream out, errors;
    const int status = RunObjectivesTool({true, dir}, out, errors);
    if (code) *code = status;
    if (err) *err = errors.str();
    return nlohmann::json::parse(out.str(), nullptr, false);
}

std::string RunKavrona(const std::string& arguments, int* status) {
    const std::string command = std::string(KAVRONA_BINARY) + " " + arguments + " 2>/dev/null";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return {};
    std::string out;
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
    *status = ::pclose(pipe);
    return out;
}

TEST(ObjectivesTool, ShowsTheStoredSlotsAndCountersAndChangesNothing) {
    TempDir dir;
    {
        EncryptedStore store;
        ASSERT_TRUE(store.Open(dir.Path()));
        store.SetInt("Level", 12);
        store.SetInt("language", 10);  // English, whatever the machine's language
        store.SetInt("objType1", 0);  // WinFight
        store.SetInt("objLevel1", 9);
        store.SetLong("objTime1", 340);
        store.SetInt("objType0", 29);  // the placeholder
        store.SetString("objType2", "damaged");
        store.SetInt("WinFight", 3);
        store.SetInt("FigWRDuck", 4);
        ASSERT_TRUE(store.Save());
    }
    const auto before = FolderSnapshot(dir.Path());
    int code = -1;
    const nlohmann::json j = Objectives(dir.Path(), &code);
    ASSERT_FALSE(j.is_discarded());
    EXPECT_EQ(code, 0);
    EXPECT_EQ(j["level"], 12);
    const auto& slot1 = j["slots"][1];
    EXPECT_EQ(slot1["kind"], "WinFight");
    EXPECT_EQ(slot1["group"], "Main");
    EXPECT_EQ(slot1["stored"], true);
    EXPECT_EQ(slot1["target"], 1);
    EXPECT_EQ(slot1["progress"], 3);
    EXPECT_EQ(slot1["reward"], 2200);
    EXPECT_EQ(slot1["levelStarted"], 9);
    EXPECT_EQ(slot1["startTime"], 340);
    EXPECT_EQ(slot1["text"], "Win 1 fights");
    EXPECT_EQ(j["slots"][0]["kind"], "DailyComplete");
    EXPECT_EQ(j["slots"][0]["stored"], true);
    EXPECT_EQ(j["slots"][2]["stored"], false);  // the damaged key: the next start draws it
    EXPECT_EQ(j["counters"]["WinFight"], 3);
    EXPECT_EQ(j["counters"]["FigWRDuck"], 4);
    EXPECT_EQ(j["counters"]["AirTime"], 0);
    EXPECT_EQ(j["timeToNextDaily"].get<std::string>().size(), 8u);
    EXPECT_EQ(FolderSnapshot(dir.Path()), before);
}

// Thirty matches from a fresh folder, as a player would play them: the level
// rises, slot 0 holds a daily objective or its placeholder, and the counters
// the pools never clear follow the matches one for one.
TEST(ObjectivesTool, MatchesPlayedWithASaveFolderMoveTheLevel) {
    TempDir dir;
    int status = -1;
    const std::string simOut = RunKavrona("sim --matches 30 --skill 0.6 --json --data-dir " + dir.Path(), &status);
    ASSERT_EQ(status, 0);
    const auto sim = nlohmann::json::parse(simOut, nullptr, false);
    ASSERT_FALSE(sim.is_discarded());
    const std::string toolOut = RunKavrona("objectives --json --data-dir " + dir.Path(), &status);
    ASSERT_EQ(status, 0);
    const auto j = nlohmann::json::parse(toolOut, nullptr, false);
    ASSERT_FALSE(j.is_discarded()) << toolOut.substr(0, 200);
    EXPECT_GT(j["level"].get<int>(), 1);
    EXPECT_EQ(j["slots"][0]["group"], "Daily");
    for (int n = 0; n < 3; ++n) EXPECT_EQ(j["slots"][n]["stored"], true) << n;
    // The player's chicken egg beats these races: no pool record clears them.
    std::map<std::string, int> winsAgainst;
    int played = 0;
    for (const auto& m : sim["matches"]) {
        ++played;
        if (m["winner"] == "player" && m["opponent"]["race"] != "Chicken") ++winsAgainst[m["opponent"]["race"]];
    }
    EXPECT_EQ(played, 30);
    for (const auto& [key, value] : j["counters"].items()) {
        if (key.rfind("WChic", 0) != 0 || key == "WChicChicken") continue;
        EXPECT_EQ(value.get<int>(), winsAgainst[key.substr(5)]) << key;
    }
    EXPECT_LE(j["counters"]["FigWRChicken"].get<int>(), 30);
    EXPECT_EQ(j["counters"]["FigWRDuck"], 0);
    // Looking changes nothing: a second look reads the same.
    auto again = nlohmann::json::parse(RunKavrona("objectives --json --data-dir " + dir.Path(), &status), nullptr, false);
    auto first = j;
    for (auto* doc : {&again, &first}) doc->erase("timeToNextDaily");  // the real clock moves on
    EXPECT_EQ(again, first);
}

}  // namespace
}  // namespace kav::test
