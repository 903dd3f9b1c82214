/*
 * Checks the text table and the language in use, both process-wide: loading from text or a file,
 * looking up with English and then the key itself as fallback, filling numbered places, announcing
 * switches and reporting gaps. Several tests put a LogCapture around the calls and check the
 * warnings along with the returned values, since faults in a table are logged and not fatal. The
 * last two load the game's own table and check its contents. The fixture clears the table and goes
 * back to English after each test, so one test does not lean on what another loaded.
 */
#include "core/Localization.h"

#include "core/SavedStateKeys.h"
#include "core_time/LogCapture.h"
#include "platform/base/CsvReader.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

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
    {
        kav::testing::LogCapture log;
        // Loading succeeds in spite of the two warnings: a repeated key or a row without one is
        // passed over, and the other rows are kept.
        EXPECT_TRUE(Localization::LoadText(TABLE, "table"));
        EXPECT_TRUE(log.Has("\"Fight\" was already given on line 2"));
        EXPECT_TRUE(log.Has("line 11: a row without a key"));
        EXPECT_EQ(log.Count(), 2u);  // the blank line is not a fault
    }
    // Fight, Win, Head Block, Taunt and TimeOut; the second Fight, the blank line and the row
    // without a key add nothing.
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
    // A given language, whatever the language in use; Find gives no stand-in.
    Localization::SetLanguage(Language::English);
    EXPECT_EQ(Localization::GetIn("Head Block", Language::Turkish), "Kafa Bloğu");
    EXPECT_EQ(Localization::GetIn("Win", Language::Turkish), "Win");
    // The Turkish cell of Win is empty, which Find gives as no text, while GetIn fell back to
    // English just above.
    EXPECT_EQ(Localization::Find("Win", Language::Turkish), std::nullopt);
    EXPECT_EQ(Localization::Find("Win", Language::English), "Win");
    EXPECT_EQ(Localization::Find("NoSuchKey", Language::English), std::nullopt);
}

TEST_F(LocalizationTest, AMissingKeyIsLoggedOncePerKey) {
    Localization::LoadText(TABLE, "table");
    kav::testing::LogCapture log;
    // Sixty lookups in two languages make one log entry: the warning is remembered by key, not by
    // language or by call, so text drawn in each frame does not flood the log.
    for (int frame = 0; frame < 30; ++frame) {
        Localization::Get("NoSuchKey");
        Localization::GetIn("NoSuchKey", Language::Turkish);
    }
    EXPECT_EQ(log.Count(), 1u);
    EXPECT_TRUE(log.Has("\"NoSuchKey\" is not in the table"));
    Localization::Get("Other");
    EXPECT_EQ(log.Count(), 2u);
    Localization::Get("Fight");  // present: nothing
    Localization::Find("Gone", Language::English);  // asks whether it is there: nothing
    EXPECT_EQ(log.Count(), 2u);
    // A new table is a new chance to have it.
    Localization::LoadText("key,English,Turkish\nFight,Fight!,Dövüş!\n", "clean table");
    // The clean table loads without a warning of its own, so the third entry is NoSuchKey again:
    // loading forgets which keys were already reported.
    Localization::Get("NoSuchKey");
    EXPECT_EQ(log.Count(), 3u);
}

TEST_F(LocalizationTest, FormatsFillTheirNumberedPlaces) {
    // Case has to stay an aggregate: brace-initialising its initializer_list member keeps the
    // list's backing array alive as long as cases, which a constructor taking the list would not
    // do.
    struct Case { const char* format; std::initializer_list<std::string_view> args; std::string text; };
    // Places are filled by number, not by order: {1} takes the second argument even where it comes
    // first in the text. {10} is read as one number and takes the eleventh argument, not {1}
    // followed by a 0. A place without an argument, with a name or with a suffix such as :D2 stays
    // as written, braces included.
    const Case cases[] = {
        {"Level {0} needed", {"7"}, "Level 7 needed"},
        {"{1} yumurtasıyla {0}!", {"3 dövüş kazan", "Ördek"}, "Ördek yumurtasıyla 3 dövüş kazan!"},
        {"{0}{0}", {"ab"}, "abab"},
        {"({0} left)", {}, "({0} left)"},                       // no argument: kept
        {"{2} and {0}", {"a", "b"}, "{2} and a"},
        {"Win {value1} fights", {"5"}, "Win {value1} fights"},  // named places are not numbered ones
        {"{0:D2}:{1}", {"x", "y"}, "{0:D2}:y"},
        {"{} {-1} {", {"x"}, "{} {-1} {"},
        {"", {"x"}, ""},
        {"{10}", {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "ten"}, "ten"},
    };
    for (const Case& c : cases) EXPECT_EQ(Localization::Format(c.format, c.args), c.text) << c.format;
}

TEST_F(LocalizationTest, EveryLanguageSwitchIsAnnouncedOnce) {
    // Both variables are static because the listener is a plain function pointer and cannot
    // capture locals.
    static int heard;
    heard = 0;
    static Language heardIn;
    auto listener = +[] {
        ++heard;
        heardIn = Localization::CurrentLanguage();
    };
    Localization::LanguageChanged.Subscribe(listener);
    Localization::SetLanguage(Language::Turkish);
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(heardIn, Language::Turkish);  // the table has switched before anyone hears
    // Choosing the language already in use is announced again, so a listener cannot take a call as
    // proof that the language differs from before.
    Localization::SetLanguage(Language::Turkish);
    EXPECT_EQ(heard, 2);
    Localization::SetLanguage(static_cast<Language>(7));  // refused: nothing changed, nothing told
    EXPECT_EQ(heard, 2);
    // TearDown sets the language once more and the event outlives the test, so the listener is
    // taken off first.
    Localization::LanguageChanged.Unsubscribe(listener);
}

TEST_F(LocalizationTest, MissingTextsAreReportedByKeyAndLanguage) {
    Localization::LoadText(TABLE, "table");
    kav::testing::LogCapture log;
    EXPECT_EQ(Localization::ReportMissingTexts({"Fight", "Head Block"}, "the fight"), 0);
    EXPECT_EQ(log.Count(), 0u);
    // Fight has both texts, Win lacks the Turkish one and Gone is absent, which makes 2. An absent
    // key counts once, not once for each language.
    EXPECT_EQ(Localization::ReportMissingTexts({"Fight", "Win", "Gone"}, "the fight"), 2);
    EXPECT_TRUE(log.Has("\"Win\" has no Turkish text (the fight needs it)"));
    EXPECT_TRUE(log.Has("no key \"Gone\" (the fight needs it)"));
    EXPECT_EQ(log.Count(), 2u);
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
        // Gives each case an older table to replace, so that a failed load which left it in place
        // would show through Stale.
        Localization::LoadText("key,English\nStale,old\n", "previous");
        EXPECT_EQ(Localization::LoadText(c.text, "broken.csv"), c.ok) << c.what;
        EXPECT_EQ(Localization::Count(), c.keys) << c.what;
        EXPECT_FALSE(Localization::Has("Stale")) << c.what;  // the old table is gone either way
        EXPECT_TRUE(log.Has(c.logged)) << c.what;
        EXPECT_TRUE(log.Has("broken.csv")) << c.what;
    }
    Localization::SetLanguage(Language::Turkish);
    // Uses the table the last case left loaded, with A as its one key; a case added after it would
    // change what is found here.
    EXPECT_EQ(Localization::Get("A"), "a");  // no Turkish column: English

    kav::testing::LogCapture log;
    EXPECT_FALSE(Localization::Load("/nonexistent/Kavrona-Localization - Sheet1.csv"));
    // A file that cannot be read empties the table too: the key A comes back where the text a was
    // found a moment ago.
    EXPECT_EQ(Localization::Get("A"), "A");
    EXPECT_TRUE(log.Has("/nonexistent/Kavrona-Localization - Sheet1.csv"));
}

TEST_F(LocalizationTest, SystemLanguageNumbers) {
    EXPECT_EQ(Localization::ToSystemLanguage(Language::English), 10);
    EXPECT_EQ(Localization::ToSystemLanguage(Language::Turkish), 37);
    struct Case { int number; Language language; };
    // Numbers other than 10 and 37 fall back to English, even 38 right next to Turkish.
    const Case cases[] = {{10, Language::English}, {37, Language::Turkish}, {0, Language::English}, {-1, Language::English},
                          {38, Language::English}};
    for (const Case& c : cases) EXPECT_EQ(Localization::FromSystemLanguage(c.number), c.language) << c.number;
    EXPECT_STREQ(Localization::LanguageName(Language::Turkish), "Turkish");

    kav::testing::LogCapture log;
    // Turkish is set first because English is the default: a refused 7 that reset the language to
    // English would otherwise go unseen.
    Localization::SetLanguage(Language::Turkish);
    Localization::SetLanguage(static_cast<Language>(7));
    EXPECT_EQ(Localization::CurrentLanguage(), Language::Turkish);
    EXPECT_TRUE(log.Has("Language 7"));
}

TEST_F(LocalizationTest, TheGamesTableReadsCleanlyWithItsLetters) {
    kav::testing::LogCapture log;
    ASSERT_TRUE(Localization::Load(Localization::DefaultPath()));
    // Loading warns of repeated keys, rows without a key and a missing Turkish column, so an empty
    // log rules these out for the game's table.
    EXPECT_EQ(log.Count(), 0u);
    // Every row has both texts, formats keep their places in both languages,
    // and a Turkish text is never an English one left untranslated by
    // accident (names that are the same in both are listed).
    const std::string csv = KAVRONA_ASSETS_DIR "/Kavrona-Localization - Sheet1.csv";
    const auto rows = kav::CsvReader::ReadFile(csv);
    ASSERT_TRUE(rows.ok);
    // Stops here if the file is nearly empty, as the loop below would then pass with little or
    // nothing checked.
    ASSERT_GT(rows.records.size(), 100u);
    const std::set<std::string> sameInBoth = {"TRex"};
    // Starts at 1 because record 0 is the header. The keys come from the raw rows, so a row that
    // the loaded table dropped would be noticed.
    for (std::size_t r = 1; r < rows.records.size(); ++r) {
        // The first field exists even for a blank line, which the reader gives as a record with
        // one empty field.
        const std::string& key = rows.records[r].fields.front();
        const auto english = Localization::Find(key, Language::English);
        const auto turkish = Localization::Find(key, Language::Turkish);
        // ASSERT because the checks below dereference both texts.
        ASSERT_TRUE(english && turkish) << key;
        // Compares presence alone: a place has to be in both texts or in neither. Where it stands
        // is left open, since word order differs between the languages.
        for (const char* place : {"{0}", "{1}", "{value1}", "{eggRaceValue}"})
            EXPECT_EQ(english->find(place) == std::string::npos, turkish->find(place) == std::string::npos)
                << key << " " << place;
        if (!sameInBoth.count(key)) {
            EXPECT_NE(*english, *turkish) << key;
        }
    }
    // Turkish letters and commas survive the file.
    Localization::SetLanguage(Language::Turkish);
    EXPECT_EQ(Localization::Get("First Crack"), "İlk Çatlak");
    EXPECT_EQ(Localization::Get("Owl"), "Baykuş");
    EXPECT_EQ(Localization::Get("Head Block"), "Kafa Bloğu");
    EXPECT_EQ(Localization::Get("AnnounceTimeOut"), "SÜRE DOLDU");
    EXPECT_EQ(Localization::Get("EggFact20"), "Penguenler uçamaz ama çok hızlı yüzer.");
    // This text holds a comma, so it arrives whole only if its cell is quoted in the file.
    EXPECT_EQ(Localization::Get("EggFact25"), "Çoğu yılan yumuşak, deri gibi kabuklu yumurtalar yumurtlar.");
    Localization::SetLanguage(Language::English);
    EXPECT_EQ(Localization::Get("EggFact20"), "Penguins cannot fly, but they are fast swimmers.");
    EXPECT_EQ(Localization::Get("Chicken"), "Chicken");
}

TEST_F(LocalizationTest, TheGamesTableNamesEveryRaceAndObjectiveKind) {
    ASSERT_TRUE(Localization::Load(Localization::DefaultPath()));
    std::vector<std::string> keys;
    for (std::string_view name : kav::SavedStateKeys::RaceTypeNames()) keys.emplace_back(name);
    for (std::string_view name : kav::SavedStateKeys::ObjTypeNames()) keys.emplace_back(name);
    // Fixes the size of the two name lists, so that a shorter or empty list cannot make the check
    // below pass. A name added on purpose means a new number here and a row in the table.
    EXPECT_EQ(keys.size(), 16u + 30u);
    EXPECT_EQ(Localization::ReportMissingTexts(keys, "the catalogue and the objectives"), 0);
}
