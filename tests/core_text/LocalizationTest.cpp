#include "core/Localization.h"

#include "core_time/LogCapture.h"

#include <gtest/gtest.h>

#include <string>

using kav::Localization;
using Language = Localization::Language;

namespace {

// Leaves the process-wide table and language as a fresh start has them.
class LocalizationTest : public ::testing::Test {
protected:
    void TearDown() override {
        Localization::Clear();
        Localization::SetLanguage(Language::English);
    }
};

const char* const TABLE =
    "key,English,Turkish\n"
    "Fight,Fight!,Dövüş!\n"
    "Win,Win,\n"                                     // no Turkish yet
    "Head Block,Head Block,Kafa Bloğu\n"
    "Taunt,\"Wake up, sunny side!\",\"Uyan artık, sarı!\"\n"
    "TimeOut,\"Time\nOut!\",\"Süre\nDoldu!\"\n"
    "Fight,Duplicate,Kopya\n"
    "\n"
    ",orphan,yetim\n";

}  // namespace

TEST_F(LocalizationTest, LookupFollowsTheLanguageInUse) {
    kav::testing::LogCapture log;
    EXPECT_TRUE(Localization::LoadText(TABLE, "table"));
    EXPECT_EQ(Localization::Count(), 5u);
    struct Case { Language language; const char* key; std::string text; };
    const Case cases[] = {
        {Language::English, "Fight", "Fight!"},
        {Language::Turkish, "Fight", "Dövüş!"},          // the first of two rows wins
        {Language::Turkish, "Win", "Win"},                // empty cell: English
        {Language::Turkish, "Head Block", "Kafa Bloğu"},  // keys hold spaces
        {Language::English, "Taunt", "Wake up, sunny side!"},
        {Language::Turkish, "TimeOut", "Süre\nDoldu!"},
        {Language::English, "NoSuchKey", "NoSuchKey"},    // missing: the key itself
        {Language::Turkish, "NoSuchKey", "NoSuchKey"},
        {Language::Turkish, "fight", "fight"},            // keys are case-sensitive
        {Language::English, "", ""},
    };
    for (const Case& c : cases) {
        Localization::SetLanguage(c.language);
        EXPECT_EQ(Localization::CurrentLanguage(), c.language);
        EXPECT_EQ(Localization::Get(c.key), c.text) << Localization::LanguageName(c.language) << " " << c.key;
    }
    EXPECT_TRUE(log.Has("\"Fight\" was already given on line 2"));
    EXPECT_TRUE(log.Has("line 11: a row without a key"));
    EXPECT_EQ(log.Count(), 2u);  // the blank line is not a fault
}

TEST_F(LocalizationTest, BrokenTablesAreReportedNotFatal) {
    struct Case { const char* what; const char* text; bool ok; std::size_t keys; const char* logged; };
    const Case cases[] = {
        {"malformed row", "key,English,Turkish\nA,a,a\nB,b\"x,b\nC,c,c\n", false, 1, "line 3"},
        {"unterminated quote", "key,English,Turkish\nA,\"a,a\nB,b,b\n", false, 0, "line 2"},
        {"no English column", "key,Turkish\nA,a\n", false, 0, "no English column"},
        {"wrong first column", "name,English\nA,a\n", false, 0, "\"name\""},
        {"empty", "", false, 0, "no header row"},
        {"no Turkish column", "KEY,English\nA,a\n", true, 1, "no Turkish column"},
    };
    for (const Case& c : cases) {
        kav::testing::LogCapture log;
        Localization::LoadText("key,English\nStale,old\n", "previous");
        EXPECT_EQ(Localization::LoadText(c.text, "broken.csv"), c.ok) << c.what;
        EXPECT_EQ(Localization::Count(), c.keys) << c.what;
        EXPECT_FALSE(Localization::Has("Stale")) << c.what;  // the old table is gone either way
        EXPECT_TRUE(log.Has(c.logged)) << c.what;
        EXPECT_TRUE(log.Has("broken.csv")) << c.what;
    }
    Localization::SetLanguage(Language::Turkish);
    EXPECT_EQ(Localization::Get("A"), "a");  // no Turkish column: English

    kav::testing::LogCapture log;
    EXPECT_FALSE(Localization::Load("/nonexistent/Kavrona-Localization - Sheet1.csv"));
    EXPECT_EQ(Localization::Get("A"), "A");
    EXPECT_TRUE(log.Has("/nonexistent/Kavrona-Localization - Sheet1.csv"));
}

TEST_F(LocalizationTest, SystemLanguageNumbers) {
    EXPECT_EQ(Localization::ToSystemLanguage(Language::English), 10);
    EXPECT_EQ(Localization::ToSystemLanguage(Language::Turkish), 37);
    struct Case { int number; Language language; };
    const Case cases[] = {{10, Language::English}, {37, Language::Turkish}, {0, Language::English}, {-1, Language::English},
                          {38, Language::English}};
    for (const Case& c : cases) EXPECT_EQ(Localization::FromSystemLanguage(c.number), c.language) << c.number;
    EXPECT_STREQ(Localization::LanguageName(Language::Turkish), "Turkish");

    kav::testing::LogCapture log;
    Localization::SetLanguage(Language::Turkish);
    Localization::SetLanguage(static_cast<Language>(7));
    EXPECT_EQ(Localization::CurrentLanguage(), Language::Turkish);
    EXPECT_TRUE(log.Has("Language 7"));
}

TEST_F(LocalizationTest, TheGamesTableHasEveryFightTextInBothLanguages) {
    kav::testing::LogCapture log;
    ASSERT_TRUE(Localization::Load(KAVRONA_ASSETS_DIR "/Kavrona-Localization - Sheet1.csv"));
    EXPECT_EQ(log.Count(), 0u);
    const char* const keys[] = {
        "Combo", "Round", "FinalRound", "Fight", "TimeOut", "KO", "Perfect", "FirstCrack", "First Crack", "HeadBlock",
        "Head Block", "Praise1", "Praise2", "Praise3", "Praise4", "Praise5", "Praise6", "Praise7", "Praise8", "Taunt1",
        "Taunt2", "Taunt3", "Taunt4", "Taunt5", "Taunt6", "Taunt7", "Taunt8", "SuperChicken", "SuperDuck",
        "SuperChameleon", "SuperParrot", "SuperPenguin", "SuperOwl", "SuperSnake", "SuperEagle", "Chicken", "Duck",
        "Chameleon", "Parrot", "Penguin", "Owl", "Snake", "Eagle", "Win", "You", "Opponent",
    };
    for (Language language : {Language::English, Language::Turkish}) {
        Localization::SetLanguage(language);
        for (const char* key : keys) {
            EXPECT_TRUE(Localization::Has(key)) << key;
            EXPECT_FALSE(Localization::Get(key).empty()) << key;
        }
    }
    // Turkish letters, quotes, commas and line breaks survive the file.
    Localization::SetLanguage(Language::Turkish);
    EXPECT_EQ(Localization::Get("FirstCrack"), "İlk Çatlak");
    EXPECT_EQ(Localization::Get("Owl"), "Baykuş");
    EXPECT_EQ(Localization::Get("Praise8"), "Ağır darbe!");
    EXPECT_EQ(Localization::Get("Praise6"), "Şahane!");
    EXPECT_EQ(Localization::Get("Taunt7"), "Uyan artık, sarı!");
    EXPECT_EQ(Localization::Get("TimeOut"), "Süre\nDoldu!");
    EXPECT_EQ(Localization::Get("Praise7"), "İşte buna \"tekme\" denir!");
    EXPECT_NE(Localization::Get("Chicken"), "Chicken");
    Localization::SetLanguage(Language::English);
    EXPECT_EQ(Localization::Get("Taunt7"), "Wake up, sunny side!");
    EXPECT_EQ(Localization::Get("Chicken"), "Chicken");
}
