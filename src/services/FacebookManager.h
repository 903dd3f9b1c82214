#pragma once
// FacebookManager: the social login and the player's shared identity, and
// the game's language setting. For now only the identity the wallet's profile
// record reads and the language are here (the login, the profile request and
// sharing come with the social manager).
//
// The language itself lives in core (LanguageSetting, Localization) so that
// the fight can follow it too; the members here are the same setting and the
// same event under the social manager's names.

#include <string>

#include "core/GameEventManager.h"
#include "core/LanguageSetting.h"

namespace kav {

class FacebookManager {
public:
    /// Full name shown until a Facebook profile has arrived.
    static constexpr const char* DEFAULT_FULL_NAME = "Rez Idodar";

    /// The Facebook user id; empty until a profile has arrived.
    static std::string ID;
    static std::string FullName;
    /// A Facebook profile has been parsed at least once in this process.
    static bool FacebookInfoReceiveComplete;
    /// Raised after a Facebook profile is parsed. Process-wide.
    static GameEvent FacebookInfoReceived;

    /// The language in use.
    static Localization::Language LanguageToUse() { return LanguageSetting::LanguageToUse(); }
    /// The player's choice: switches the table, raises LanguageChanged and
    /// stores "language" (LanguageSetting::SetLanguageToUse).
    static void SetLanguageToUse(Localization::Language language) { LanguageSetting::SetLanguageToUse(language); }
    /// Raised after the language changed: Localization::LanguageChanged.
    static GameEvent& LanguageChanged;
};

}  // namespace kav
