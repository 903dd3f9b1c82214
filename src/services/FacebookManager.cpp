#include "services/FacebookManager.h"

#include "platform/prefs/EncryptedStore.h"
#include "platform/prefs/Prefs.h"
#include "platform/sdk/SocialLogin.h"

namespace kav {

std::string& FacebookManager::ID = SocialIdentity::ID;
std::string& FacebookManager::FullName = SocialIdentity::FullName;
bool& FacebookManager::FacebookInfoReceiveComplete = SocialIdentity::FacebookInfoReceiveComplete;
GameEvent& FacebookManager::FacebookInfoReceived = SocialIdentity::FacebookInfoReceived;
GameEvent& FacebookManager::LanguageChanged = Localization::LanguageChanged;

bool FacebookManager::ShouldShowLoginScreen() { return Prefs::Encrypted().GetBool(SHOULD_SHOW_LOGIN_KEY, true); }

void FacebookManager::SetShouldShowLoginScreen(bool show) {
    Prefs::Encrypted().SetBool(SHOULD_SHOW_LOGIN_KEY, show);
    Prefs::Encrypted().Save();
}

bool FacebookManager::IsLoggedIn() {
    return SocialLogin::Current(SocialLogin::Provider::SocialNetwork).IsLoggedIn();
}

}  // namespace kav
