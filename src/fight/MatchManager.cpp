#include "fight/MatchManager.h"

namespace kav {

int MatchManager::PerfectHitCount = 0;

}  // namespace kav
