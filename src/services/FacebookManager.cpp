#include "services/FacebookManager.h"

namespace kav {

std::string FacebookManager::ID;
std::string FacebookManager::FullName = FacebookManager::DEFAULT_FULL_NAME;
bool FacebookManager::FacebookInfoReceiveComplete = false;
GameEvent FacebookManager::FacebookInfoReceived;
GameEvent& FacebookManager::LanguageChanged = Localization::LanguageChanged;

}  // namespace kav
