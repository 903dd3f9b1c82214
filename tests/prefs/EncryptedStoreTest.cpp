/*
 * Checks a typed key and value store that encrypts what it saves: values survive a save, a wrong
 * type reads as the caller's default, and a damaged record reads as absent. Tests of saved data
 * usually write through one store, save, and read through another opened on the same folder, so
 * the values come from disk and not from memory. That folder holds both the database and the key
 * file, which is how the second store can read what the first wrote. The tests that damage records
 * let the first store go out of scope before RawDatabase edits the file. A store that was never
 * opened works in memory alone.
 */
#include "platform/prefs/EncryptedStore.h"

#include "prefs/PrefsTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <tuple>

using namespace kav;
using namespace kav::test;

namespace {

// Values that a careless encoding would lose: the ends of the integer ranges, a long too wide for
// 32 bits, negative zero, empty strings and arrays, and text with a zero byte inside. The explicit
// length 3 matters, since without it the string would stop at the zero byte and hold just "a".
// Names must stay unique, because the number of entries read back is compared with the size of
// this table.
const std::vector<PrefEntry> EVERY_TYPE{
    {"IntLow", std::numeric_limits<std::int32_t>::min()},
    {"IntHigh", std::numeric_limits<std::int32_t>::max()},
    {"LongLow", std::numeric_limits<std::int64_t>::min()},
    {"LongHigh", std::int64_t{0x0123456789ABCDEF}},
    {"FloatSmall", 0.1f},
    {"FloatNegativeZero", -0.0f},
    {"FloatHuge", 3.0e38f},
    {"BoolTrue", true},
    {"BoolFalse", false},
    {"StringEmpty", std::string()},
    {"StringBytes", std::string("a\0b", 3)},
    {"StringTurkish", std::string("İıĞğŞş")},
    {"ArrayEmpty", std::vector<std::string>{}},
    {"ArrayMixed", std::vector<std::string>{"one", "", std::string("x\0y", 3)}},
};

// Floats are compared by their bits because -0.0f == 0.0f is true, so a lost sign would otherwise
// go unnoticed. Other values use the variant's own comparison, which is also false when the types
// differ.
bool SameBits(const PrefValue& a, const PrefValue& b) {
    if (TypeOf(a) == PrefType::Float && TypeOf(b) == PrefType::Float) {
        float x = std::get<float>(a), y = std::get<float>(b);
        return std::memcmp(&x, &y, sizeof x) == 0;
    }
    return a == b;
}

}  // namespace

TEST(EncryptedStore, EveryTypeRoundTripsThroughTheFile) {
    TempDir dir;
    {
        EncryptedStore store;
        ASSERT_TRUE(store.Open(dir.Path()));
        for (const auto& entry : EVERY_TYPE) store.Set(entry.name, entry.value);
        // Writes are readable before any save.
        EXPECT_EQ(store.GetInt("IntHigh", 0), std::numeric_limits<std::int32_t>::max());
        EXPECT_EQ(store.GetStringArray("ArrayMixed", {}).size(), 3u);
        EXPECT_TRUE(store.IsDirty());
        ASSERT_TRUE(store.Save());
        EXPECT_FALSE(store.IsDirty());
    }
    EncryptedStore reopened;
    ASSERT_TRUE(reopened.Open(dir.Path()));
    auto entries = reopened.Entries();
    // The count catches extra entries, which the search by name below would not notice.
    ASSERT_EQ(entries.size(), EVERY_TYPE.size());
    for (const auto& expected : EVERY_TYPE) {
        const PrefValue* stored = reopened.Find(expected.name);
        ASSERT_NE(stored, nullptr) << expected.name;
        EXPECT_TRUE(SameBits(*stored, expected.value)) << expected.name << " = " << FormatPrefValue(*stored);
    }
    EXPECT_EQ(reopened.GetLong("LongHigh", 0), 0x0123456789ABCDEF);
    EXPECT_EQ(reopened.GetFloat("FloatSmall", 0), 0.1f);
    EXPECT_TRUE(reopened.GetBool("BoolTrue", false));
    EXPECT_EQ(reopened.GetString("StringTurkish", ""), "İıĞğŞş");
    EXPECT_EQ(reopened.UnreadableCount(), 0);
}

TEST(EncryptedStore, SavesGoToTheFolderOpenedLast) {
    // One store, many saves, then another folder: each save lands in the
    // file open at the time.
    TempDir first, second;
    EncryptedStore store;
    ASSERT_TRUE(store.Open(first.Path()));
    for (int round = 1; round <= 3; ++round) {
        store.SetInt("Gold", round);
        ASSERT_TRUE(store.Save());
    }
    // The same store moves to the second folder without a Close in between.
    ASSERT_TRUE(store.Open(second.Path()));
    store.SetInt("Gold", 40);
    store.SetInt("Level", 2);
    ASSERT_TRUE(store.Save());
    store.Close();
    // Level was set only after the move, so the first folder must give the default 0 for it, and
    // its Gold must still be 3 from the last of the three rounds.
    for (auto [dir, gold, level] : {std::tuple{&first, 3, 0}, std::tuple{&second, 40, 2}}) {
        EncryptedStore reopened;
        ASSERT_TRUE(reopened.Open(dir->Path()));
        EXPECT_EQ(reopened.GetInt("Gold", 0), gold);
        EXPECT_EQ(reopened.GetInt("Level", 0), level);
    }
}

TEST(EncryptedStore, AbsentKeysAndOtherTypesReadAsTheCallersDefault) {
    EncryptedStore store;  // never opened: memory only
    store.SetString("Name", "egg");
    store.SetInt("Gold", 5);
    EXPECT_EQ(store.GetInt("Missing", 1000), 1000);
    EXPECT_FALSE(store.HasKey("Missing"));

    // Six reads of the wrong type follow, three on "Name" and three on "Gold", and they must leave
    // two log lines in total.
    LogCapture log;
    EXPECT_EQ(store.GetInt("Name", 7), 7);
    EXPECT_EQ(store.GetInt("Name", 7), 7);
    EXPECT_EQ(store.GetLong("Gold", -1), -1);  // an int is not a long
    EXPECT_FALSE(store.GetBool("Gold", false));
    EXPECT_EQ(store.GetString("Gold", "none"), "none");
    EXPECT_TRUE(store.GetStringArray("Name", {}).empty());
    // One line per key, however often it is read.
    EXPECT_EQ(log.Problems().size(), 2u) << log.Text();

    // A setter replaces the value and its type.
    store.SetBool("Gold", true);
    EXPECT_TRUE(store.GetBool("Gold", false));
}

TEST(EncryptedStore, IncrementIntCountsFromAbsentAndLeavesOtherTypesAlone) {
    EncryptedStore store;
    // An absent key counts as 0, so the first call stores and returns 1.
    EXPECT_EQ(store.IncrementInt("NumberOfAppOpen"), 1);
    EXPECT_EQ(store.IncrementInt("NumberOfAppOpen"), 2);
    EXPECT_EQ(store.GetInt("NumberOfAppOpen", 0), 2);

    store.SetInt("Top", std::numeric_limits<std::int32_t>::max());
    // The count stops at the largest value, because adding 1 there would overflow a signed
    // integer.
    EXPECT_EQ(store.IncrementInt("Top"), std::numeric_limits<std::int32_t>::max());

    store.SetString("Text", "seven");
    LogCapture log;
    // On a value of another type the result is 0, the value stays as it was and one problem is
    // logged.
    EXPECT_EQ(store.IncrementInt("Text"), 0);
    EXPECT_EQ(store.GetString("Text", ""), "seven");
    EXPECT_EQ(log.Problems().size(), 1u);
}

TEST(EncryptedStore, RewritingTheSameValueLeavesNothingToSave) {
    TempDir dir;
    EncryptedStore store;
    ASSERT_TRUE(store.Open(dir.Path()));
    store.SetInt("Gold", 1000);
    ASSERT_TRUE(store.Save());
    // Whether there is something to save depends on the value changing, not on a setter being
    // called.
    store.SetInt("Gold", 1000);
    EXPECT_FALSE(store.IsDirty());
    store.SetInt("Gold", 999);
    EXPECT_TRUE(store.IsDirty());
}

TEST(EncryptedStore, TheFilesHoldNoKeyNameAndNoValueInReadableForm) {
    TempDir dir;
    const std::string secret = "opponent-7f3a-secret";
    const std::int32_t gold = 0x5A17C0DE;
    EncryptedStore store;
    ASSERT_TRUE(store.Open(dir.Path()));
    store.SetInt("Gold", gold);
    store.SetInt("Energy", 3);
    store.SetBool("TutorialDone", true);
    store.SetString("AppleUserId", secret);
    store.SetStringArray("UniqueOpponents", {secret + "-a", secret + "-b"});
    store.SetLong("LastBonusTime", 1712345678);
    ASSERT_TRUE(store.Save());

    std::string goldLittleEndian(reinterpret_cast<const char*>(&gold), sizeof gold);
    // The number is searched for both as decimal text and as its raw bytes in memory. The Energy
    // value 3 and the bool are left out, since such short patterns would turn up in the files by
    // chance.
    const std::vector<std::string> forbidden{"Gold",      "Energy",           "TutorialDone", "AppleUserId",
                                             "UniqueOpponents", "LastBonusTime", secret,         "opponent",
                                             std::to_string(gold), goldLittleEndian, "1712345678"};
    // A failed ASSERT leaves only this lambda, so the calls after it still run.
    auto check = [&](const std::string& path) {
        std::string bytes = ReadBytes(path);
        ASSERT_FALSE(bytes.empty()) << path;
        for (const auto& word : forbidden) EXPECT_EQ(bytes.find(word), std::string::npos) << word << " in " << path;
    };
    // While the store is open the commit sits in the write-ahead log.
    ASSERT_TRUE(fs::exists(dir.File("prefs.db-wal")));
    check(dir.File("prefs.db"));
    check(dir.File("prefs.db-wal"));
    // The database is checked a second time because closing moves the logged pages into it.
    store.Close();  // folds the log into the database
    check(dir.File("prefs.db"));
}

TEST(EncryptedStore, TheKeyFileIsTheOwnersOnly) {
    TempDir dir;
    EncryptedStore store;
    ASSERT_TRUE(store.Open(dir.Path()));
    // The word struct is needed here because stat is also the name of the function called below.
    struct stat st {};
    ASSERT_EQ(::stat(dir.File("prefs.key").c_str(), &st), 0);
    // The mask drops the file type bits and leaves the permissions: read and write for the owner,
    // nothing for group or others.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(st.st_size, 32);
}

TEST(EncryptedStore, ATamperedValueReadsAsAbsentAndTheOthersSurvive) {
    TempDir dir;
    {
        EncryptedStore store;
        ASSERT_TRUE(store.Open(dir.Path()));
        store.SetInt("Gold", 2500);
        store.SetInt("Level", 9);
        ASSERT_TRUE(store.Save());
    }
    {
        RawDatabase db(dir.File("prefs.db"));
        // The database doesn't hold key names in readable form, so the record's id has to be
        // worked out from the folder and the name.
        auto id = StoredIdOf(dir.Path(), "Gold");
        auto box = db.Box(id);
        // Flipping a single bit always changes the record, and that must be enough for it to be
        // refused.
        box[box.size() / 2] ^= 0x01;
        db.SetBox(id, box);
    }
    // Capturing starts before Open, so the problem is counted whether it is logged while opening
    // or while reading.
    LogCapture log;
    EncryptedStore store;
    ASSERT_TRUE(store.Open(dir.Path()));
    EXPECT_EQ(store.GetInt("Gold", 1000), 1000);
    EXPECT_FALSE(store.HasKey("Gold"));
    EXPECT_EQ(store.GetInt("Level", 1), 9);
    EXPECT_EQ(store.UnreadableCount(), 1);
    EXPECT_EQ(log.Problems().size(), 1u) << log.Text();

    // Writing the key again replaces the damaged value.
    store.SetInt("Gold", 10);
    ASSERT_TRUE(store.Save());
    // The first store is still open here, so the saved value must be visible to a second one
    // beside it.
    EncryptedStore reopened;
    ASSERT_TRUE(reopened.Open(dir.Path()));
    EXPECT_EQ(reopened.GetInt("Gold", 1000), 10);
    EXPECT_EQ(reopened.UnreadableCount(), 0);
}

TEST(EncryptedStore, ValuesSwappedBetweenKeysDoNotOpen) {
    TempDir dir;
    {
        EncryptedStore store;
        ASSERT_TRUE(store.Open(dir.Path()));
        store.SetInt("Gold", 99999);
        store.SetInt("Energy", 1);
        store.SetInt("Level", 4);
        ASSERT_TRUE(store.Save());
    }
    {
        RawDatabase db(dir.File("prefs.db"));
        auto gold = StoredIdOf(dir.Path(), "Gold");
        auto energy = StoredIdOf(dir.Path(), "Energy");
        // Both boxes are read before either is written, or the second write would just put back
        // what was there.
        auto goldBox = db.Box(gold);
        auto energyBox = db.Box(energy);
        db.SetBox(gold, energyBox);
        db.SetBox(energy, goldBox);
    }
    EncryptedStore store;
    ASSERT_TRUE(store.Open(dir.Path()));
    // Each box is intact and was written under the same key file, so it can be refused only
    // because it is tied to its own entry. Otherwise Gold would read 1 and Energy 99999; the
    // defaults 1000 and 3 differ from both, so a swap that worked would show.
    EXPECT_EQ(store.GetInt("Gold", 1000), 1000);
    EXPECT_EQ(store.GetInt("Energy", 3), 3);
    EXPECT_EQ(store.GetInt("Level", 1), 4);
    EXPECT_EQ(store.UnreadableCount(), 2);
}
