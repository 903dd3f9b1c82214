/*
 * Defines the storage behind the process-wide fight flags, hit count and start event, initially
 * off or zero.
 */
#include "core/FightFacts.h"

namespace kav {

bool FightFacts::GameInProgress = false;
bool FightFacts::GamePaused = false;
bool FightFacts::TutorialInAction = false;
bool FightFacts::TwoPlayerMatch = false;
int FightFacts::PerfectHitCount = 0;
GameEvent FightFacts::GameStarted;

}  // namespace kav
