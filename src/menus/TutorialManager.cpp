#include "menus/TutorialManager.h"

namespace kav {

bool& TutorialManager::TutorialInAction = FightFacts::TutorialInAction;

}  // namespace kav
