/*
 * Passes level reads and writes straight to the encrypted store.
 */
#include "core/PlayerLevel.h"

#include "platform/prefs/Prefs.h"

namespace kav {

GameEvent PlayerLevel::LevelChanged;

std::int32_t PlayerLevel::Current() { return Prefs::Encrypted().GetInt(LEVEL_KEY, STARTING_LEVEL); }

void PlayerLevel::Set(std::int32_t level) {
    Prefs::Encrypted().SetInt(LEVEL_KEY, level);
    // Raised after SetInt, so a listener that calls Current already reads the new level.
    LevelChanged.Raise();
    Prefs::Encrypted().Save();
}

}  // namespace kav
