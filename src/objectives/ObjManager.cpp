#include "objectives/ObjManager.h"

namespace kav {

GameEvent& ObjManager::LevelChanged = PlayerLevel::LevelChanged;

}  // namespace kav
