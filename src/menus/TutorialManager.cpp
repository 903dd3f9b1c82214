#include "menus/TutorialManager.h"

namespace kav {

bool TutorialManager::TutorialInAction = false;

}  // namespace kav
