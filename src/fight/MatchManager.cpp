#include "fight/MatchManager.h"

namespace kav {

int MatchManager::PerfectHitCount = 0;
GameEvent MatchManager::GameStarted;

}  // namespace kav
