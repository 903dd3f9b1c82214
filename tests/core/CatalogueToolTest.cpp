// `kavrona catalogue`: what it shows of a save folder, and that it only reads.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/CatalogueTool.h"
#include "core/GameClock.h"
#include "platform/prefs/EncryptedStore.h"
#include "prefs/PrefsTestSupport.h"

using namespace kav;
using namespace kav::test;

namespace {

// Runs the catalogue tool against temporary save folders and checks its report, and that the
// folder is the same afterwards. The helper runs the tool twice with the same arguments, once for
// JSON and once for text, and gathers both in a ToolRun. Tests that need saved state write it
// through an EncryptedStore in an inner scope, so the store is gone before the tool opens the
// folder. The last test starts the built program instead and parses what it prints.
struct ToolRun {
    int code;
    nlohmann::json json;
    std::string text;
    std::string err;
};

ToolRun Catalogue(const std::string& dir, const std::string& file = "") {
    ToolRun run;
    std::ostringstream out, text, err, err2;
    // The exit code and run.err belong to the JSON run; the text run writes its errors to err2, so
    // they don't appear twice.
    run.code = RunCatalogueTool({true, dir, file}, out, err);
    // Throws if the output is not JSON, so such a run ends the test here.
    run.json = nlohmann::json::parse(out.str());
    RunCatalogueTool({false, dir, file}, text, err2);
    run.text = text.str();
    run.err = err.str();
    return run;
}

TEST(CatalogueTool, ShowsEveryRaceAndEggWithTheSavedState) {
    TempDir dir;
    {
        EncryptedStore store;
        ASSERT_TRUE(store.Open(dir.Path()));
        // Level 7 lies between the two races checked below: Duck is unlocked at it, Parrot at 14
        // is not.
        store.SetInt("Level", 7);
        store.SetBool("RaceBought1", true);
        store.SetFloat("Engy1-2c", 1.f);
        // A stamp of the current moment means no cooling step has passed, so the heat of 1 is read
        // back as stored.
        store.SetInt("Engy1-2t", GameClock::GetIntFakeEpoch());
        ASSERT_TRUE(store.Save());
    }
    ToolRun run = Catalogue(dir.Path());
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.json["level"], 7);
    const auto& races = run.json["EggRace"];
    ASSERT_EQ(races.size(), 8u);
    EXPECT_EQ(races[7]["RaceType"], "Eagle");
    const auto& duck = races[1];
    EXPECT_EQ(duck["Index"], 1);
    EXPECT_EQ(duck["Price"], 3000);  // 300 authored, scaled by 10
    EXPECT_EQ(duck["isBought"], true);
    EXPECT_EQ(duck["isUnlocked"], true);
    EXPECT_EQ(races[3]["isUnlocked"], false);  // Parrot needs level 14
    const auto& egg = duck["GuyList"][2];
    for (const char* name : {"MinLvlRequared", "Price", "TierOverLoad", "indexInRace", "indexAll", "Tier", "Jump",
                             "Damage", "Armor", "isBought", "isUnlocked", "CurrentHeat", "MinsPerEnergy"})
        EXPECT_TRUE(egg.contains(name)) << name;
    EXPECT_EQ(egg["indexAll"], 102);
    // Position alone would make this egg tier 7, so a 2 can come only from the override.
    EXPECT_EQ(egg["Tier"], 2);  // the shipped catalogue sets it (TierOverLoad)
    EXPECT_EQ(egg["CurrentHeat"], 1.0);
    EXPECT_EQ(egg["isCool"], false);
    EXPECT_EQ(egg["isBought"], false);
    EXPECT_EQ(duck["GuyList"][0]["isBought"], true);  // as the game sets at start

    EXPECT_NE(run.text.find("race 1 Duck"), std::string::npos);
    EXPECT_NE(run.text.find("indexAll=102  Tier=2"), std::string::npos);
    EXPECT_NE(run.text.find("HeatPerEnergy=0.33333334"), std::string::npos);

    // Read only: the owned flags the build sets stay out of the folder.
    EncryptedStore store;
    ASSERT_TRUE(store.Open(dir.Path()));
    EXPECT_FALSE(store.HasKey("EggBought1-0"));
    // The four entries are the four values set above; one more would mean the tool wrote
    // something.
    EXPECT_EQ(store.Entries().size(), 4u);
}

TEST(CatalogueTool, AFolderWithoutSavedStateShowsAFreshInstallAndStaysEmpty) {
    TempDir dir;
    ToolRun run = Catalogue(dir.Path());
    EXPECT_EQ(run.json["level"], 1);
    EXPECT_EQ(run.json["EggRace"][0]["isBought"], true);
    EXPECT_EQ(run.json["EggRace"][1]["isBought"], false);
    // Even an empty store or a new key file would count as a write here.
    EXPECT_TRUE(fs::is_empty(dir.Path()));
}

// Damage the game would repair, and a key file it would narrow, are reported
// and left exactly as they are.
TEST(CatalogueTool, ADamagedSaveFolderIsReportedAndLeftAsItIs) {
    TempDir dir;
    {
        EncryptedStore store;
        ASSERT_TRUE(store.Open(dir.Path()));
        store.SetInt("Level", 7);
        ASSERT_TRUE(store.Save());
    }
    // One changed byte is enough for the "schema format" error expected below.
    SetByte(dir.File("prefs.db"), 47, 9);
    ASSERT_EQ(::chmod(dir.File("prefs.key").c_str(), 0644), 0);
    // Taken after both changes, so the last comparison is with the damaged folder and the wide key
    // mode.
    const auto before = FolderSnapshot(dir.Path());
    ToolRun run = Catalogue(dir.Path());
    EXPECT_EQ(run.code, 1);
    EXPECT_NE(run.err.find("schema format"), std::string::npos) << run.err;
    EXPECT_EQ(run.json["level"], 1);  // shown as a new player's
    EXPECT_EQ(FolderSnapshot(dir.Path()), before);
}

TEST(CatalogueTool, ReportsProblemsOfTheContentFile) {
    TempDir dir;
    std::string file = dir.File("broken.json");
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // tool reads it.
    std::ofstream(file) << R"({"EggRace":[{"RaceType":"Unicorn","GuyList":[]}]})";
    ToolRun run = Catalogue(dir.Path(), file);
    EXPECT_EQ(run.code, 1);
    EXPECT_NE(run.err.find("broken.json: EggRace[0]: unknown RaceType \"Unicorn\""), std::string::npos) << run.err;
    EXPECT_EQ(run.json["EggRace"].size(), 0u);
    EXPECT_FALSE(run.json["problems"].empty());
}

TEST(CatalogueTool, RunsFromTheCommandLine) {
    TempDir dir;
    // The pipe carries standard output alone, so messages on standard error can't spoil the JSON.
    std::string command = std::string(KAVRONA_BINARY) + " catalogue --json --data-dir " + dir.Path();
    FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string out;
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
    // A status of 0 means the program ended normally with exit code 0.
    EXPECT_EQ(::pclose(pipe), 0);
    // Parsing without exceptions lets the next line show the start of the bad output.
    auto json = nlohmann::json::parse(out, nullptr, false);
    ASSERT_FALSE(json.is_discarded()) << out.substr(0, 200);
    EXPECT_EQ(json["EggRace"].size(), 8u);
}

}  // namespace
