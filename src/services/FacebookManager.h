#pragma once
// FacebookManager: the social login and the player's shared identity, and
// the game's language setting. For now only the identity the wallet's profile
// record reads and the language are here (the login, the profile request and
// sharing come with the social manager).
//
// The identity and the language live in core (SocialIdentity, LanguageSetting,
// Localization) so that lower parts of the game read them without reaching up
// here; the members here are the same values and events under the social
// manager's names.

#include <string>

#include "core/GameEventManager.h"
#include "core/LanguageSetting.h"
#include "core/SocialIdentity.h"

namespace kav {

class FacebookManager {
public:
    static constexpr const char* DEFAULT_FULL_NAME = SocialIdentity::DEFAULT_FULL_NAME;

    /// The Facebook user id; empty until a profile has arrived.
    static std::string& ID;
    static std::string& FullName;
    /// A Facebook profile has been parsed at least once in this process.
    static bool& FacebookInfoReceiveComplete;
    /// Raised after a Facebook profile is parsed. Process-wide.
    static GameEvent& FacebookInfoReceived;

    /// The language in use.
    static Localization::Language LanguageToUse() { return LanguageSetting::LanguageToUse(); }
    /// The player's choice: switches the table, raises LanguageChanged and
    /// stores "language" (LanguageSetting::SetLanguageToUse).
    static void SetLanguageToUse(Localization::Language language) { LanguageSetting::SetLanguageToUse(language); }
    /// Raised after the language changed: Localization::LanguageChanged.
    static GameEvent& LanguageChanged;

    static constexpr const char* SHOULD_SHOW_LOGIN_KEY = "ShouldShowLoginScreen";
    /// The main menu still offers the login buttons: "ShouldShowLoginScreen"
    /// (encrypted, absent = true). The first social login clears it.
    static bool ShouldShowLoginScreen();
    /// Sets "ShouldShowLoginScreen" and saves it at once (a sign-in or a
    /// failed one decides what the next start shows).
    static void SetShouldShowLoginScreen(bool show);
    /// The player is signed in to the social network (SocialLogin).
    static bool IsLoggedIn();
    /// The first name of the player's full name (SocialIdentity::FirstName).
    static std::string FirstName() { return SocialIdentity::FirstName(); }
};

}  // namespace kav
