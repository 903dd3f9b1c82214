#pragma once
// FacebookManager: the social login and the player's shared identity. For
// now only the identity the wallet's profile record reads is here (the login,
// the profile request and sharing come with the social manager). The fields
// are SocialIdentity's (core), so that lower parts of the game read them
// without reaching up here.

#include <string>

#include "core/GameEventManager.h"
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
};

}  // namespace kav
