#include "services/FacebookManager.h"

namespace kav {

std::string& FacebookManager::ID = SocialIdentity::ID;
std::string& FacebookManager::FullName = SocialIdentity::FullName;
bool& FacebookManager::FacebookInfoReceiveComplete = SocialIdentity::FacebookInfoReceiveComplete;
GameEvent& FacebookManager::FacebookInfoReceived = SocialIdentity::FacebookInfoReceived;
GameEvent& FacebookManager::LanguageChanged = Localization::LanguageChanged;

}  // namespace kav
