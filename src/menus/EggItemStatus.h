#pragma once
// EggItemStatus: what a race card shows for its race — locked below the
// race's level, on sale, bought with no egg chosen yet, or bought with a
// remembered egg. Value 2 is not given to any card; the numbers are the
// game's own.

namespace kav {

enum class EggItemStatus : int {
    Locked = 0,
    UnlockedNotBought = 1,
    CharacterSelectionNothingSelected = 3,
    CharacterSelectionSelected = 4,
    ComingSoon = 5,
};

/// "Locked", "UnlockedNotBought", … (for log lines and the report).
const char* EggItemStatusName(EggItemStatus status);

}  // namespace kav
