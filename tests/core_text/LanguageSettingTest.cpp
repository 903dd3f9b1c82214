// Where the language in use comes from (the player's stored choice, else the
// device), what a choice stores, and the run option that makes one.

#include "core/LanguageSetting.h"

#include "core/Localization.h"
#include "platform/prefs/Prefs.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

using kav::LanguageSetting;
using kav::Localization;
using kav::Prefs;
using Language = Localization::Language;

namespace {

// Gives each test an empty in-memory store and a one-row table whose two texts differ, so the text
// returned for Fight shows which language is in use.
class LanguageSettingTest : public ::testing::Test {
protected:
    void SetUp() override {
        Prefs::Close();  // memory only, empty
        Localization::LoadText("key,English,Turkish\nFight,Fight!,Dövüş!\n", "test table");
    }
    // Prefs and Localization are reached through static calls and outlive the test, so the store,
    // the table and the language are put back for whichever test runs next in the process.
    void TearDown() override {
        Prefs::Close();
        Localization::Clear();
        Localization::SetLanguage(Language::English);
    }
    // Keeps a missing entry apart from a stored number: nullopt means there is no entry at all.
    // The fallback -1 is none of the numbers these tests store, so it could not pass for one of
    // them.
    static std::optional<int> Stored() {
        if (!Prefs::Encrypted().HasKey(LanguageSetting::LANGUAGE_KEY)) return std::nullopt;
        return Prefs::Encrypted().GetInt(LanguageSetting::LANGUAGE_KEY, -1);
    }
};

}  // namespace

TEST_F(LanguageSettingTest, AStoredChoiceWinsElseTheDeviceElseEnglish) {
    struct Case { std::optional<int> stored; const char* device; Language shown; };
    const Case cases[] = {
        {std::nullopt, "tr", Language::Turkish},
        {std::nullopt, "tr_TR.UTF-8", Language::Turkish},
        {std::nullopt, "en_GB", Language::English},
        {std::nullopt, "de", Language::English},  // a language the game does not have
        {std::nullopt, "", Language::English},    // the device does not say
        {37, "en", Language::Turkish},
        {10, "tr", Language::English},
        {37, "de", Language::Turkish},
        {99, "tr", Language::English},  // a number the game does not know: English, not the device's
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.device) + " stored " + (c.stored ? std::to_string(*c.stored) : "nothing"));
        // Drops the number the previous case stored; without this, a case with nothing stored
        // would find the one before it.
        Prefs::Close();
        // The opposite of what the case expects, so a choice that changes nothing shows.
        Localization::SetLanguage(c.shown == Language::English ? Language::Turkish : Language::English);
        // The choice has to be in the store before ChooseAtStart, which settles the language from
        // it. With 99 stored and a Turkish device, the case goes from Turkish to English, and 99
        // is still stored afterwards.
        if (c.stored) Prefs::Encrypted().SetInt(LanguageSetting::LANGUAGE_KEY, *c.stored);
        LanguageSetting::ChooseAtStart(c.device);
        EXPECT_EQ(LanguageSetting::LanguageToUse(), c.shown);
        EXPECT_EQ(Localization::Get("Fight"), c.shown == Language::Turkish ? "Dövüş!" : "Fight!");
        EXPECT_EQ(Stored(), c.stored);  // the start stores nothing
    }
}

TEST_F(LanguageSettingTest, ChoosingTurkishStores37AndIsAnnouncedOnce) {
    LanguageSetting::ChooseAtStart("en");
    // Static so that the lambda can count without a capture: the unary plus turns it into a plain
    // function pointer, which a capturing lambda cannot become. It is set to 0 in a separate
    // statement because a static keeps its value if the test is repeated in one process.
    static int heard;
    heard = 0;
    auto listener = +[] { ++heard; };
    Localization::LanguageChanged.Subscribe(listener);
    LanguageSetting::SetLanguageToUse(Language::Turkish);
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(Stored(), 37);
    EXPECT_EQ(Localization::Get("Fight"), "Dövüş!");
    // Going back to English is a choice too: it stores 10 rather than removing the entry.
    LanguageSetting::SetLanguageToUse(Language::English);
    EXPECT_EQ(heard, 2);
    EXPECT_EQ(Stored(), 10);
    // The event outlives this test and would go on calling the listener, so the same pointer that
    // was subscribed is taken off again.
    Localization::LanguageChanged.Unsubscribe(listener);
    // The choice outlives the device's language at the next start.
    LanguageSetting::SetLanguageToUse(Language::Turkish);
    // The store is not closed in between, so ChooseAtStart finds 37, which beats the device's
    // en_US.
    LanguageSetting::ChooseAtStart("en_US");
    EXPECT_EQ(LanguageSetting::LanguageToUse(), Language::Turkish);
}

TEST_F(LanguageSettingTest, StartLoadsTheGamesTable) {
    // The fixture's table has one row; with that cleared, a count above 100 has to come from what
    // Start loads.
    Localization::Clear();
    LanguageSetting::Start("tr");
    EXPECT_GT(Localization::Count(), 100u);
    EXPECT_EQ(Localization::Get("Chicken"), "Tavuk");
}

TEST(LanguageSetting, LanguageCodesAndLocaleNames) {
    struct Case { const char* code; std::optional<Language> language; };
    // Two letters in either case decide, and the code must end there or go on with an underscore,
    // a hyphen or a dot. So tr_TR@euro gives Turkish, while english gives nothing although it
    // begins with en.
    const Case cases[] = {
        {"en", Language::English}, {"EN", Language::English},       {"en_US.UTF-8", Language::English},
        {"en-GB", Language::English}, {"tr", Language::Turkish},    {"TR", Language::Turkish},
        {"tr_TR", Language::Turkish}, {"tr_TR@euro", Language::Turkish}, {"tr.UTF-8", Language::Turkish},
        {"de_DE", std::nullopt},      {"C", std::nullopt},          {"", std::nullopt},
        {"t", std::nullopt},          {"tra", std::nullopt},        {"english", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(LanguageSetting::FromLanguageCode(c.code), c.language) << c.code;
}

namespace {

/// Runs the game's binary; its exit code, with what it wrote to stderr in `err`.
int RunGame(const std::string& args, std::string& err) {
    const std::filesystem::path errFile = std::filesystem::temp_directory_path() / "kavrona_language_option.err";
    // The shell splits the command at spaces, so args may hold several options. Standard output is
    // thrown away and standard error goes to the file, to be read once the game has ended.
    const std::string command = std::string(KAVRONA_BINARY) + " " + args + " >/dev/null 2>" + errFile.string();
    const int status = std::system(command.c_str());
    // Cleared before the file is opened, so text from an earlier call does not stay in err if the
    // open fails.
    err.clear();
    // The pointer closes the file at the end of this block, before it is removed. Reading goes in
    // pieces of up to 512 bytes until fread returns 0: 1200 bytes come in as 512, 512 and 176.
    if (std::unique_ptr<std::FILE, int (*)(std::FILE*)> f{std::fopen(errFile.c_str(), "r"), &std::fclose}) {
        std::array<char, 512> buffer{};
        while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), f.get())) err.append(buffer.data(), n);
    }
    std::filesystem::remove(errFile);
    // system returns a wait status, not the exit code itself; the macro takes the code out of it.
    return WEXITSTATUS(status);
}

}  // namespace

TEST(LanguageOption, ARunInTurkishKeepsItAsThePlayersChoiceAndABadValueStops) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "kavrona_language_option";
    // A directory left by an earlier run could already hold 37, and the test would then pass
    // without the option storing anything.
    std::filesystem::remove_all(dir);
    const std::string dataDir = " --data-dir " + dir.string();
    std::string err;
    const std::filesystem::path report = dir / "report.json";
    const std::string run = "--headless --scene GameScene01 --report " + report.string() + dataDir;
    EXPECT_EQ(RunGame(run + " --run 0.5 --language tr", err), 0) << err;
    std::ifstream in(report);
    ASSERT_TRUE(in.good());
    // value gives an empty string if the report has no language entry, so the comparison fails
    // instead of throwing.
    EXPECT_EQ(nlohmann::json::parse(in).value("language", ""), "Turkish");
    // What the game stored, read back as the support tool reads it.
    const std::string get = std::string(KAVRONA_BINARY) + " prefs get language" + dataDir;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> out{popen(get.c_str(), "r"), &pclose};
    ASSERT_TRUE(out);
    std::array<char, 256> line{};
    ASSERT_NE(std::fgets(line.data(), line.size(), out.get()), nullptr);
    EXPECT_NE(std::string(line.data()).find("37"), std::string::npos) << line.data();
    // pclose waits for the tool to end, so it is done with the data directory before the game runs
    // on it again.
    out.reset();

    // The option is stricter than FromLanguageCode, which accepts TR. Exit code 2 and the quoted
    // value together tell a refused option from another failure.
    for (const char* bad : {"de", "turkish", "TR"}) {
        EXPECT_EQ(RunGame(std::string("--headless --run 0.5 --language ") + bad + dataDir, err), 2) << bad;
        EXPECT_NE(err.find("--language must be en or tr, not \"" + std::string(bad) + "\""), std::string::npos) << err;
    }
    // Without the option the stored choice stays.
    EXPECT_EQ(RunGame(run + " --run 0.2", err), 0) << err;
    // Had one of the refused values above been stored as English, it would show here, since these
    // runs share one data directory.
    std::ifstream again(report);
    EXPECT_EQ(nlohmann::json::parse(again).value("language", ""), "Turkish");
    std::filesystem::remove_all(dir);
}
