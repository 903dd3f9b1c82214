#pragma once
// SocialIdentity: who the player is on the social network, as far as the
// game has heard. The wallet's profile record and the top bar read it; the
// social manager (services) fills it when a profile arrives and forwards its
// own identity fields to these.
//
// Process-wide; main thread only.

#include <string>
#include <string_view>

#include "core/GameEventManager.h"

namespace kav {

class SocialIdentity {
public:
    /// Full name shown until a profile has arrived.
    static constexpr const char* DEFAULT_FULL_NAME = "Rez Idodar";
    /// Texture name of the profile picture shown until a profile's picture
    /// has arrived (painted by the fight's avatar art).
    static constexpr const char* DEFAULT_PICTURE = "ProfilePictureDefault";

    /// The social network's user id; empty until a profile has arrived.
    static std::string ID;
    static std::string FullName;
    /// Texture name of the player's profile picture.
    static std::string ProfilePicture;
    /// FullName up to its first space, blanks around it removed.
    static std::string FirstName();
    /// The same of any full name (all of it when it has no space).
    static std::string FirstNameOf(std::string_view fullName);
    /// A profile has been parsed at least once in this process.
    static bool FacebookInfoReceiveComplete;
    /// Raised after a profile is parsed.
    static GameEvent FacebookInfoReceived;
};

}  // namespace kav
