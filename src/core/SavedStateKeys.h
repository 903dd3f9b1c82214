#pragma once
// The complete table of the game's saved state: every key or key pattern of
// the encrypted store, the plain store and the cloud-synced preferences, with
// its value type and default. The prefs tool and the tests read it; each
// owning module still reads and writes its own keys.
//
// Patterns are literal text with placeholders, joined with nothing between
// them:
//   {r}  race position in the catalogue   decimal, no leading zeros
//   {i}  position of an egg in its race   decimal, no leading zeros
//   {n}  objective slot, 0 to 2           one digit
//   {RaceTypes}  the exact name of a RaceTypes value ("KomodoDragon")
//   {ObjTypes}   the exact name of an ObjTypes value ("WinWithLessHeathThanX")
// so "Engy{r}-{i}c" covers "Engy7-3c". The enumeration names are part of the
// stored format and keep their exact letters, misspellings included.

#include "platform/prefs/PrefType.h"
#include "platform/prefs/PrefValue.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kav {

struct KeyInfo {
    enum class Store {
        Encrypted,  ///< the encrypted store (almost everything)
        Plain,      ///< the plain store
        Cloud,      ///< the cloud-synced preferences (kept in the plain store here)
    };

    std::string_view pattern;
    Store store = Store::Encrypted;
    PrefType type = PrefType::Int;
    /// What a read of an absent key gives; nothing for keys whose absence
    /// itself means something ("objType0", "TotalMatchCount").
    std::optional<PrefValue> defaultValue;
    std::string_view meaning;
};

struct SavedStateKeys {
    /// Every key, in the order of the saved-state tables.
    static const std::vector<KeyInfo>& All();
    /// RaceTypes names by value (Chicken = 0 … Rabbit = 15).
    static std::span<const std::string_view> RaceTypeNames();
    /// ObjTypes names by value (WinFight = 0 … DailyComplete = 29).
    static std::span<const std::string_view> ObjTypeNames();
    /// Whether `key` is an instance of `pattern` (syntax above).
    static bool Matches(std::string_view pattern, std::string_view key);
    /// "encrypted", "plain" or "cloud".
    static std::string_view StoreName(KeyInfo::Store store);
};

/// The table entry whose pattern `key` is an instance of; nullptr for a key the
/// game does not keep.
const KeyInfo* FindKeyInfo(const std::string& key);

}  // namespace kav
