#include "fight/GameManager.h"

namespace kav {

bool GameManager::GameInProgress = false;

}  // namespace kav
