#pragma once
// FacebookManager: the social login and the player's shared identity, and
// the game's language setting. A long-lived behaviour (one on the managers'
// object, made with the other managers); the identity and events are
// process-wide statics.
//
// The social network is SocialNetwork::Current() (on the desktop the
// player's Kavrona account on kavrona-server). LoginWithFacebook opens the
// in-game login panel when the player is not signed in yet (LoginPanelRequested;
// the panel calls SignIn with what the player typed), and on a sign-in:
// the profile ("me") is asked for, the picture downloaded and saved, the
// first login of the installation pays 2 energy, and from then on every
// level change posts the level as the player's score.
//
// The identity and the language live in core (SocialIdentity, LanguageSetting,
// Localization) so that lower parts of the game read them without reaching up
// here; the members here are the same values and events under the social
// manager's names.
//
// Main thread only.

#include <string>
#include <string_view>

#include "core/GameEventManager.h"
#include "core/LanguageSetting.h"
#include "core/SocialIdentity.h"
#include "platform/engine/Behaviour.h"
#include "platform/sdk/SocialNetwork.h"

namespace kav {

struct RgbaImage;

class FacebookManager : public Behaviour {
public:
    static constexpr const char* DEFAULT_FULL_NAME = SocialIdentity::DEFAULT_FULL_NAME;
    static constexpr const char* DEFAULT_FIRST_NAME = "Egg";
    static constexpr const char* DEFAULT_LOCALE = "en_US";
    /// The stored picture, under the data folder.
    static constexpr const char* ProfilePicPath = "Images/Profile.png";
    static constexpr int DEFAULT_PICTURE_SIDE = 180;
    static constexpr int LOGIN_ENERGY = 2;
    static constexpr int SHARE_MESSAGES = 6;

    // Saved keys.
    static constexpr const char* SHOULD_SHOW_LOGIN_KEY = "ShouldShowLoginScreen";
    /// Encrypted: the first-login energy has been paid on this installation.
    static constexpr const char* LOGIN_ENERGY_PAID_KEY = "SocialLoginEnergyPaid";
    /// Cloud-synced: the raw "me" reply of the last profile.
    static constexpr const char* FACEBOOK_INFO_KEY = "FacebookInfo";
    static constexpr const char* PICTURE_WIDTH_KEY = "ProfilePicWidth";
    static constexpr const char* PICTURE_HEIGHT_KEY = "ProfilePicHeight";

    // The identity (defaults until a profile arrives).
    static std::string FirstName;
    static std::string LastName;
    static std::string& FullName;
    /// The social network's user id; empty until a profile has arrived.
    static std::string& ID;
    static std::string Locale;
    static std::string Gender;
    /// A profile has been parsed at least once in this process.
    static bool& FacebookInfoReceiveComplete;

    /// Raised after a profile is parsed. Process-wide.
    static GameEvent& FacebookInfoReceived;
    /// Raised after a profile is parsed, before FacebookInfoReceived.
    static GameEvent FullNameReceived;
    /// Raised when the player's picture changed (SocialIdentity::ProfilePicture).
    static GameEvent FacebookPictureReceived;
    /// Raised when a post to the feed was made.
    static GameEvent FacebookShared;
    static GameEvent TwitterShared;
    /// Raised when a login needs the player's name and password: the login
    /// panel opens on it.
    static GameEvent LoginPanelRequested;
    /// Raised with the outcome of every SignIn (the panel shows it).
    static Event<SocialNetwork::LoginResult> LoginFinished;

    /// The language in use.
    static Localization::Language LanguageToUse() { return LanguageSetting::LanguageToUse(); }
    /// The player's choice: switches the table, raises LanguageChanged and
    /// stores "language" (LanguageSetting::SetLanguageToUse).
    static void SetLanguageToUse(Localization::Language language) { LanguageSetting::SetLanguageToUse(language); }
    /// Raised after the language changed: Localization::LanguageChanged.
    static GameEvent& LanguageChanged;

    /// The main menu still offers the login buttons: "ShouldShowLoginScreen"
    /// (encrypted, absent = true). The first social login clears it.
    static bool ShouldShowLoginScreen();
    /// Sets "ShouldShowLoginScreen" and saves it at once (a sign-in or a
    /// failed one decides what the next start shows).
    static void SetShouldShowLoginScreen(bool show);
    /// The player is signed in to the social network.
    static bool IsLoggedIn();

    /// The menu's Facebook button: signed in, the login's follow-up runs at
    /// once; otherwise the login panel is asked for.
    static void LoginWithFacebook();
    /// The login panel's request: makes the account (`createAccount`) or
    /// signs in; the outcome is raised as LoginFinished, and a sign-in runs
    /// the login's follow-up.
    static void SignIn(const std::string& name, const std::string& password, bool createAccount);
    /// Uploads the picture file at `path` (PNG or JPEG) as the player's
    /// picture; `done` hears whether it worked. Needs a sign-in.
    static void UploadPicture(const std::string& path, SocialNetwork::Done done);

    /// The end-of-match screen's share buttons.
    static void SharePostOnFacebook();
    static void SharePostOnTwitter();
    /// "socialShare1".."socialShare6" at random, filled with the chosen egg's
    /// race name, and " #Kavrona".
    static std::string GetSocialMessege();

    /// Reads a "me" reply into the identity. False (nothing changed, nothing
    /// raised) when it is not a profile: not JSON, not an object, an error.
    static bool ParseFacebookData(std::string_view response);
    /// Undoes the \uXXXX and \UXXXXXXXX escapes of a text (a doubled
    /// backslash is a backslash), writing UTF-8 and joining surrogate pairs.
    static std::string ParseUnicodeEscapes(std::string_view escapedString);

    /// The stored picture's file: the data folder's "Images/Profile.png".
    static std::string ProfilePicFile();
    /// The default identity again (tests; the process's first start).
    static void ResetIdentityForTests();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    static void HandleLoginResult();
    static void DownloadPicture();
    static void ShowPicture(const RgbaImage& picture, bool save);
    static void PostLevelAsScore();
    static void PayFirstLoginEnergy();
    static void LoadStoredPicture();
    static bool scoreSubscribed_;
};

}  // namespace kav
