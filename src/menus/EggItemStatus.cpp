/*
 * Maps each status to its own spelling as a string literal, which the caller must not free.
 */
#include "menus/EggItemStatus.h"

namespace kav {

const char* EggItemStatusName(EggItemStatus status) {
    switch (status) {
        case EggItemStatus::Locked: return "Locked";
        case EggItemStatus::UnlockedNotBought: return "UnlockedNotBought";
        case EggItemStatus::CharacterSelectionNothingSelected: return "CharacterSelectionNothingSelected";
        case EggItemStatus::CharacterSelectionSelected: return "CharacterSelectionSelected";
        case EggItemStatus::ComingSoon: return "ComingSoon";
    }
    // Reached by numbers cast to the enum that have no enumerator, such as 2.
    return "unknown";
}

}  // namespace kav
