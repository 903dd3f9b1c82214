/*
 * Checks the table that gives each saved key its store, type and default. One case looks up
 * concrete keys, real ones and near misses, through FindKeyInfo. The other walks the whole table,
 * builds a sample key from each pattern and requires the lookup to come back to that same entry,
 * which catches duplicates and entries hidden by earlier ones. Odd spellings in the names are part
 * of the keys and have to match exactly.
 */
#include "core/SavedStateKeys.h"

#include <gtest/gtest.h>

#include <set>

using namespace kav;

namespace {

using Store = KeyInfo::Store;

// A concrete key for a pattern: every placeholder replaced by its first value.
std::string SampleKey(std::string_view pattern) {
    // Literal characters are copied one by one and a placeholder is replaced whole, so
    // "EggBought{r}-{i}" becomes "EggBought1-1".
    std::string key;
    while (!pattern.empty()) {
        if (pattern[0] != '{') {
            key += pattern[0];
            pattern.remove_prefix(1);
            continue;
        }
        // The opening brace is at position 0 of what remains, so the name has close - 1
        // characters: "{r}" closes at 2 and leaves one. Every opening brace in a pattern needs its
        // closing one.
        auto close = pattern.find('}');
        auto placeholder = pattern.substr(1, close - 1);
        // Placeholders other than these two stand for positions and get 1, which must therefore be
        // valid for each of them; a position whose range left out 1 would fail the reachability
        // check.
        if (placeholder == "RaceTypes") key += SavedStateKeys::RaceTypeNames()[0];
        else if (placeholder == "ObjTypes") key += SavedStateKeys::ObjTypeNames()[0];
        else key += "1";
        pattern.remove_prefix(close + 1);
    }
    return key;
}

}  // namespace

TEST(SavedStateKeys, ConcreteKeysFindTheirEntry) {
    struct Case {
        const char* key;
        const char* pattern;  // nullptr: not a key of the game
        Store store;
        PrefType type;
        // Empty when the entry has no default, which is not the same as a default of 0, false or
        // an empty array.
        std::optional<PrefValue> defaultValue;
    };
    using I = std::int32_t;
    const std::optional<PrefValue> absent;
    // Most rows without a pattern are one small step from a real key: gold in case, EggBought-1-0
    // in sign, EggBought99999999999-0 in a position too large for 32 bits, objType3 in a position
    // out of range. A single 0 is a valid position but 00 is not. The last letter of an Engy key
    // selects the entry: Engy7-3c is a float, Engy7-3t an int, and without the letter there is no
    // key.
    const Case cases[] = {
        {"Gold", "Gold", Store::Encrypted, PrefType::Int, I{1000}},
        {"Energy", "Energy", Store::Encrypted, PrefType::Int, I{3}},
        {"Level", "Level", Store::Encrypted, PrefType::Int, I{1}},
        {"gold", nullptr, {}, {}, {}},
        // Positions are decimal without leading zeros: 2 and 12 are two keys.
        {"RaceBought2", "RaceBought{r}", Store::Encrypted, PrefType::Bool, false},
        {"RaceBought12", "RaceBought{r}", Store::Encrypted, PrefType::Bool, false},
        {"RaceBought02", nullptr, {}, {}, {}},
        {"RaceBought", nullptr, {}, {}, {}},
        {"EggBought2-0", "EggBought{r}-{i}", Store::Encrypted, PrefType::Bool, false},
        {"EggBought12-10", "EggBought{r}-{i}", Store::Encrypted, PrefType::Bool, false},
        {"EggBought2-00", nullptr, {}, {}, {}},
        {"EggBought-1-0", nullptr, {}, {}, {}},
        {"EggBought99999999999-0", nullptr, {}, {}, {}},
        {"Engy7-3c", "Engy{r}-{i}c", Store::Encrypted, PrefType::Float, 0.0f},
        {"Engy7-3t", "Engy{r}-{i}t", Store::Encrypted, PrefType::Int, I{0}},
        {"Engy7-3", nullptr, {}, {}, {}},
        {"Engy7-3x", nullptr, {}, {}, {}},
        {"objType0", "objType{n}", Store::Encrypted, PrefType::Int, absent},
        {"objTime2", "objTime{n}", Store::Encrypted, PrefType::Long, std::int64_t{0}},
        {"objType3", nullptr, {}, {}, {}},
        {"FigWRKomodoDragon", "FigWR{RaceTypes}", Store::Encrypted, PrefType::Int, I{0}},
        {"FigWRKomododragon", nullptr, {}, {}, {}},
        {"WChicTRex", "WChic{RaceTypes}", Store::Encrypted, PrefType::Int, I{0}},
        {"WinWithLessHeathThanX", "{ObjTypes}", Store::Encrypted, PrefType::Int, I{0}},
        {"WintWithSuperpower", "{ObjTypes}", Store::Encrypted, PrefType::Int, I{0}},
        {"WinWithLessHealthThanX", nullptr, {}, {}, {}},
        {"BonusLenght", "BonusLenght", Store::Encrypted, PrefType::Int, I{0}},
        {"UniqueOpponents", "UniqueOpponents", Store::Encrypted, PrefType::StringArray, std::vector<std::string>{}},
        {"ShouldShowLoginScreen", "ShouldShowLoginScreen", Store::Encrypted, PrefType::Bool, true},
        {"TotalMatchCount", "TotalMatchCount", Store::Encrypted, PrefType::Int, absent},
        {"FirstOpenDate", "FirstOpenDate", Store::Encrypted, PrefType::Long, absent},
        {"PlaySound", "PlaySound", Store::Plain, PrefType::Int, I{1}},
        {"ProfilePicHeight", "ProfilePicHeight", Store::Plain, PrefType::Int, I{180}},
        {"AppleUserId", "AppleUserId", Store::Plain, PrefType::String, absent},
        {"FacebookInfo", "FacebookInfo", Store::Cloud, PrefType::String, absent},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        const KeyInfo* keyInfo = FindKeyInfo(c.key);
        if (!c.pattern) {
            // The message is evaluated only when the expectation fails, and keyInfo is then not
            // null, so reading its pattern here is valid.
            EXPECT_EQ(keyInfo, nullptr) << "matched " << keyInfo->pattern;
            continue;
        }
        ASSERT_NE(keyInfo, nullptr);
        EXPECT_EQ(keyInfo->pattern, c.pattern);
        EXPECT_EQ(keyInfo->store, c.store);
        EXPECT_EQ(keyInfo->type, c.type);
        EXPECT_EQ(keyInfo->defaultValue, c.defaultValue);
    }
}

TEST(SavedStateKeys, EveryEntryIsReachableAndConsistent) {
    std::set<std::string_view> patterns;
    // Taken by reference because the lookup below is compared by address; a copy of the entry
    // would never match.
    for (const auto& keyInfo : SavedStateKeys::All()) {
        SCOPED_TRACE(keyInfo.pattern);
        EXPECT_TRUE(patterns.insert(keyInfo.pattern).second) << "listed twice";
        // No earlier entry hides this one.
        EXPECT_EQ(FindKeyInfo(SampleKey(keyInfo.pattern)), &keyInfo);
        if (keyInfo.defaultValue) {
            // For example, a 32-bit 0 as the default of a Long key would fail here.
            EXPECT_EQ(TypeOf(*keyInfo.defaultValue), keyInfo.type);
        }
        if (keyInfo.store != Store::Encrypted) {
            // Cloud values are kept in the plain store as well, and that store refuses bools and
            // 64-bit integers.
            EXPECT_TRUE(keyInfo.type == PrefType::Int || keyInfo.type == PrefType::Float || keyInfo.type == PrefType::String);
        }
    }
    // Every enumeration name makes its own key.
    EXPECT_EQ(SavedStateKeys::RaceTypeNames().size(), 16u);
    // The sizes are fixed here, so adding or dropping a name has to be matched in this test.
    EXPECT_EQ(SavedStateKeys::ObjTypeNames().size(), 30u);
    for (auto race : SavedStateKeys::RaceTypeNames())
        EXPECT_NE(FindKeyInfo("FigWR" + std::string(race)), nullptr) << race;
    // SampleKey tries only the first name of each list. These patterns are bare names without a
    // prefix, so an entry with the same text could take one over; comparing the pattern shows that
    // for every name.
    for (auto kind : SavedStateKeys::ObjTypeNames()) {
        const KeyInfo* keyInfo = FindKeyInfo(std::string(kind));
        ASSERT_NE(keyInfo, nullptr) << kind;
        EXPECT_EQ(keyInfo->pattern, "{ObjTypes}") << kind;
    }
}
