#include "objectives/ObjManager.h"

#include "platform/prefs/Prefs.h"

namespace kav {

GameEvent ObjManager::LevelChanged;

std::int32_t ObjManager::CurrentLevel() { return Prefs::Encrypted().GetInt(LEVEL_KEY, STARTING_LEVEL); }

void ObjManager::SetCurrentLevel(std::int32_t level) {
    Prefs::Encrypted().SetInt(LEVEL_KEY, level);
    LevelChanged.Raise();
    Prefs::Encrypted().Save();
}

}  // namespace kav
