/*
 * Describes the game's saved keys by pattern, store, type and default, and finds the entry a
 * concrete key belongs to. All() builds the table on its first call and keeps it; FindKeyInfo
 * walks it in order and hands each pattern to Matches. Matches consumes the pattern from the left,
 * one literal run or placeholder at a time, and calls itself on what remains, with MatchNames and
 * IsPosition judging enumeration names and numbers. Nothing here reads or writes a store.
 */
#include "core/SavedStateKeys.h"

#include <array>
#include <charconv>
#include <cstdint>

namespace kav {

namespace {

using Store = KeyInfo::Store;

// A name's index is its enumeration value, so Chicken is 0 and KomodoDragon 8. The array size must
// equal the number of names: a short list would end in empty views, and an empty name is a prefix
// of every key.
constexpr std::array<std::string_view, 16> RACE_TYPE_NAMES{
    "Chicken",  "Duck",      "Chameleon", "Parrot",  "Penguin", "Owl",   "Snake",  "Eagle",
    "KomodoDragon", "Ostrich", "Crocodile", "Peacock", "TRex",    "Dragon", "Secret", "Rabbit",
};

// Same index rule: WinFight is 0, AirTime 28. In the pattern "{ObjTypes}" the name is the whole
// key, so respelling an entry here would leave a counter saved under the old spelling without a
// match.
constexpr std::array<std::string_view, 30> OBJ_TYPE_NAMES{
    "WinFight",
    "FightXTimesTotal",
    "WinFightForDays",
    "FightWithRace",
    "UnlockRace",
    "ShareOnEveryPlay",
    "ShareOnFacebook",
    "ShareOnTwitter",
    "FightLocalFight",
    "FightAgainstOtherPeople",
    "WinXFightsInARow",
    "WintWithSuperpower",
    "WinPerfectMatch",
    "CollectXCoins",
    "MakeXHeadBlocksInTotal",
    "MakeXAssKickInTotal",
    "WinAFightWithChickenToX",
    "UnlockAllEggsOfARace",
    "UseSuperPower",
    "WinWithLessHeathThanX",
    "WinUnderXSeconds",
    "WinWithoutGettingHitBySuper",
    "FightAgainstStrongerRace",
    "WinWithoutUsingSuper",
    "WinWithoutHeadBlock",
    "WinWithoutAssKick",
    "LoseRoundToOpponentWithXHealth",
    "DontDealDamageForXSeconds",
    "AirTime",
    "DailyComplete",
};

// The views are stored as given, not copied, so the text behind pattern and meaning must outlive
// the table; string literals do.
KeyInfo Key(std::string_view pattern, Store store, PrefType type, std::optional<PrefValue> defaultValue,
            std::string_view meaning) {
    return KeyInfo{pattern, store, type, std::move(defaultValue), meaning};
}

std::vector<KeyInfo> BuildTable() {
    const auto E = Store::Encrypted;
    const auto P = Store::Plain;
    // An empty optional, not a zero: for "objType0" a default of 0 would read as the objective
    // WinFight.
    const std::optional<PrefValue> absent;
    const PrefValue noStrings = std::vector<std::string>{};
    using I = std::int32_t;
    using L = std::int64_t;
    return {
        // Wallet and chosen egg.
        Key("Gold", E, PrefType::Int, I{1000}, "gold balance"),
        Key("Energy", E, PrefType::Int, I{3}, "energy balance"),
        Key("SRaceI", E, PrefType::Int, I{0}, "race position of the chosen egg"),
        Key("SEggI", E, PrefType::Int, I{0}, "position within its race of the chosen egg"),
        // Catalogue ownership and heat.
        Key("RaceBought{r}", E, PrefType::Bool, false, "race r owned"),
        Key("EggBought{r}-{i}", E, PrefType::Bool, false, "egg i of race r owned"),
        Key("RaceLastEggI{r}", E, PrefType::Int, I{0}, "egg last chosen in race r"),
        Key("Engy{r}-{i}c", E, PrefType::Float, 0.0f, "heat of egg i of race r, 0 to 1"),
        Key("Engy{r}-{i}t", E, PrefType::Int, I{0}, "fake-epoch second of that egg's last heat write"),
        // Daily gold.
        Key("LastBonusTime", E, PrefType::Long, L{0}, "epoch seconds of the last daily-gold payment"),
        Key("BonusLenght", E, PrefType::Int, I{0}, "day of the daily-gold streak last paid, 1 to 5"),
        // Objectives and level.
        Key("Level", E, PrefType::Int, I{1}, "player level"),
        Key("objType{n}", E, PrefType::Int, absent, "ObjTypes value of the objective in slot n"),
        Key("objLevel{n}", E, PrefType::Int, I{0}, "level at which the objective in slot n started"),
        Key("objTime{n}", E, PrefType::Long, L{0}, "play seconds when the objective in slot n was assigned"),
        Key("DailyGivenTime", E, PrefType::Long, L{0}, "date ticks when the last daily objective was drawn"),
        Key("LastWinTime", E, PrefType::Long, L{0}, "epoch seconds of the last win that advanced win-on-days"),
        Key("{ObjTypes}", E, PrefType::Int, I{0}, "progress counter of that objective kind"),
        Key("FigWR{RaceTypes}", E, PrefType::Int, I{0}, "matches fought with an egg of that race"),
        Key("WChic{RaceTypes}", E, PrefType::Int, I{0}, "matches won with a chicken egg against that race"),
        Key("UniqueOpponents", E, PrefType::StringArray, noStrings, "opponent ids (read, never written)"),
        Key("UniqueOpponentsAll", E, PrefType::StringArray, noStrings, "opponent ids (read, never written)"),
        // Matches.
        Key("TotalWinCount", E, PrefType::Int, I{0}, "matches won (an endless run counts as won)"),
        Key("TotalMatchCount", E, PrefType::Int, absent, "matches finished; while absent the win ratio is 0.5"),
        Key("TotalWins", E, PrefType::Int, I{0}, "matches won, reported to the most-wins leaderboard"),
        Key("LastEndlessTime", E, PrefType::Long, L{0}, "epoch seconds of the last endless run started"),
        // Menus, tutorial, services.
        Key("TutorialDone", E, PrefType::Bool, false, "the tutorial has been finished"),
        Key("ShouldShowLoginScreen", E, PrefType::Bool, true, "the main menu still offers the login buttons"),
        Key("language", E, PrefType::Int, absent, "language in use (English 10, Turkish 37); absent: the device's"),
        Key("NumberOfAppOpen", E, PrefType::Int, I{0}, "starts of the game on this installation"),
        Key("FirstOpenDate", E, PrefType::Long, absent, "date ticks of the first start (set at the first start)"),
        Key("GamePlayTime", E, PrefType::Long, L{0}, "play seconds stored so far"),
        Key("LastEggP", E, PrefType::Int, I{0}, "rotation counter of the egg reminder texts"),
        Key("LastDailyP", E, PrefType::Int, I{0}, "rotation counter of the daily reminder texts"),
        Key("endlessPush", E, PrefType::Int, I{0}, "rotation counter of the endless reminder texts"),
        Key("ComePushDate", E, PrefType::Long, absent, "date ticks of the planned come-back moment"),
        Key("ComeBSent", E, PrefType::Bool, absent, "the come-back reward has been paid (its presence counts)"),
        // The online backend.
        Key("BackendDeviceId", E, PrefType::String, absent, "this device's id at the backend, made once"),
        Key("BackendToken", E, PrefType::String, absent, "the bearer token of the last backend sign-in"),
        Key("BackendPlayerId", E, PrefType::String, absent, "the player id of the last backend sign-in"),
        Key("SocialToken", E, PrefType::String, absent, "the bearer token of the social account's session"),
        Key("SocialPlayerId", E, PrefType::String, absent, "the player id of the social account's session"),
        Key("SocialLoginEnergyPaid", E, PrefType::Bool, false, "the first social login's energy has been paid"),
        // The plain store.
        Key("GameOverCount", P, PrefType::Int, I{1}, "finished matches plus one; written as 1 when absent"),
        Key("InstagramCardReward", P, PrefType::String, absent, "\"true\" once the Instagram reward has been paid"),
        Key("AppleUserId", P, PrefType::String, absent, "Apple user id of the signed-in player"),
        Key("ProfilePicWidth", P, PrefType::Int, I{180}, "width of the stored profile picture"),
        Key("ProfilePicHeight", P, PrefType::Int, I{180}, "height of the stored profile picture"),
        Key("PlaySound", P, PrefType::Int, I{1}, "sound switch, 1 on, 0 off"),
        Key("PlayMusic", P, PrefType::Int, I{1}, "music switch, 1 on, 0 off"),
        Key("iOSHapticFeedbackDisabled", P, PrefType::Int, I{1}, "haptic switch: 1 means haptics on, 0 off"),
        Key("BackendAddress", P, PrefType::String, absent, "the backend's http(s) address; absent: play offline"),
        Key("TextSize", P, PrefType::Int, I{0}, "text size of every screen, 0 normal, 1 large"),
        Key("ControlsKeys1", P, PrefType::String, absent, "player one's keys of jump, left, right, super; absent: defaults"),
        Key("ControlsKeys2", P, PrefType::String, absent, "player two's keys of jump, left, right, super; absent: defaults"),
        Key("ControlsButtons1", P, PrefType::String, absent, "player one's controller buttons of those actions"),
        Key("ControlsButtons2", P, PrefType::String, absent, "player two's controller buttons of those actions"),
        Key("ControlsPad1", P, PrefType::Int, I{0}, "the controller slot player one reads"),
        Key("ControlsPad2", P, PrefType::Int, I{1}, "the controller slot player two reads"),
        // The cloud-synced preferences.
        Key("FacebookInfo", Store::Cloud, PrefType::String, absent, "the raw Graph API \"me\" response"),
    };
}

// A position: decimal digits without leading zeros that fit an int32.
bool IsPosition(std::string_view digits) {
    // The length test lets "0" through while "07" fails, so each position has exactly one
    // spelling.
    if (digits.empty() || (digits.size() > 1 && digits[0] == '0')) return false;
    std::int32_t value = 0;
    // The parsed value is not used; the call serves as a range check. "2147483647" passes, while
    // "2147483648" sets the error code.
    auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    return ec == std::errc() && ptr == digits.data() + digits.size();
}

// Tries each name as a prefix and lets Matches decide on the remainder, because one name can begin
// another. For the key "WinFightForDays", WinFight fits first but leaves "ForDays" against an
// empty rest, so the loop goes on to WinFightForDays and succeeds.
bool MatchNames(std::span<const std::string_view> names, std::string_view rest, std::string_view key) {
    for (auto name : names)
        if (key.starts_with(name) && SavedStateKeys::Matches(rest, key.substr(name.size()))) return true;
    return false;
}

}  // namespace

const std::vector<KeyInfo>& SavedStateKeys::All() {
    // Built once and never changed afterwards, so the pointers FindKeyInfo returns stay valid
    // until the program shuts down.
    static const std::vector<KeyInfo> table = BuildTable();
    return table;
}

std::span<const std::string_view> SavedStateKeys::RaceTypeNames() { return RACE_TYPE_NAMES; }

std::span<const std::string_view> SavedStateKeys::ObjTypeNames() { return OBJ_TYPE_NAMES; }

bool SavedStateKeys::Matches(std::string_view pattern, std::string_view key) {
    // An exhausted pattern matches only an exhausted key; this is what rejects trailing text, such
    // as "Gold2" against "Gold".
    if (pattern.empty()) return key.empty();
    if (pattern[0] != '{') {
        // With no further '{' the literal is the whole remaining pattern. It holds at least one
        // character here, so the recursion always advances. "Engy{r}-{i}c" against "Engy7-3c" goes
        // through "Engy", 7, "-", 3 and "c", after which both sides are empty.
        auto literal = pattern.substr(0, pattern.find('{'));
        return key.starts_with(literal) && Matches(pattern.substr(literal.size()), key.substr(literal.size()));
    }
    auto close = pattern.find('}');
    if (close == std::string_view::npos) return false;
    auto placeholder = pattern.substr(1, close - 1);
    auto rest = pattern.substr(close + 1);
    if (placeholder == "RaceTypes") return MatchNames(RACE_TYPE_NAMES, rest, key);
    if (placeholder == "ObjTypes") return MatchNames(OBJ_TYPE_NAMES, rest, key);
    // Exactly one digit is consumed, so "objType2" matches, "objType3" fails on the range and
    // "objType10" fails on the leftover 0.
    if (placeholder == "n") return !key.empty() && key[0] >= '0' && key[0] <= '2' && Matches(rest, key.substr(1));
    if (placeholder == "r" || placeholder == "i") {
        // Counts the leading digits, the longest number possible here. For "RaceBought12" the
        // split "1" leaves "2" over and fails, then "12" leaves nothing and matches. Without a
        // leading digit the split loop does not run and the answer is false.
        std::size_t digits = 0;
        while (digits < key.size() && key[digits] >= '0' && key[digits] <= '9') ++digits;
        // The text after a number may itself start with digits, so every
        // split is tried.
        for (std::size_t length = 1; length <= digits; ++length)
            if (IsPosition(key.substr(0, length)) && Matches(rest, key.substr(length))) return true;
        return false;
    }
    // A placeholder name not handled above matches nothing, so a new kind needs its own branch.
    return false;
}

std::string_view SavedStateKeys::StoreName(KeyInfo::Store store) {
    switch (store) {
        case Store::Encrypted: return "encrypted";
        case Store::Plain: return "plain";
        case Store::Cloud: return "cloud";
    }
    // Reached by a value that has no case, so a store added to the enumeration reports "unknown"
    // until it gets one.
    return "unknown";
}

const KeyInfo* FindKeyInfo(const std::string& key) {
    // The first matching entry wins, so table order would settle a key that fits two patterns.
    for (const auto& keyInfo : SavedStateKeys::All())
        if (SavedStateKeys::Matches(keyInfo.pattern, key)) return &keyInfo;
    return nullptr;
}

}  // namespace kav
