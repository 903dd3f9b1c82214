/*
 * Keeps the player's social identity and picture in process-wide fields and drives login, profile,
 * scores and sharing. Start shows what earlier runs stored and then, if the network still holds a
 * session, takes the same path as a fresh sign-in: HandleLoginResult. That sets the ID, fetches
 * the picture, requests the profile and subscribes the score posting. The network's replies come
 * through callbacks, and a failed one leaves the known identity and picture in place.
 */
#include "services/FacebookManager.h"

#include <memory>

#include "core/EggGuyData.h"
#include "core/EggRaceData.h"
#include "core/PlayerLevel.h"
#include "core/RaceTypes.h"
#include "core/UserManager.h"
#include "objectives/ObjManager.h"
#include "platform/base/Json.h"
#include "platform/base/Log.h"
#include "platform/base/RegularFile.h"
#include "platform/engine/Random.h"
#include "platform/engine/Resources.h"
#include "platform/prefs/EncryptedStore.h"
#include "platform/prefs/PlainStore.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/ImageFile.h"
#include "platform/render/RgbaImage.h"
#include "platform/sdk/DataFolder.h"
#include "platform/sdk/LinkOpener.h"
#include "platform/sdk/ProfilePictureService.h"
#include "services/ProfilePicture.h"
#include "services/iCloudSyncPrefs.h"
#include "services/UnicodeEscapes.h"

namespace kav {

std::string FacebookManager::FirstName = DEFAULT_FIRST_NAME;
std::string FacebookManager::LastName;
// The reference members are other names for fields of SocialIdentity and Localization: writing
// through them changes the shared value, so there is no second copy to keep in step.
std::string& FacebookManager::FullName = SocialIdentity::FullName;
std::string& FacebookManager::ID = SocialIdentity::ID;
std::string FacebookManager::Locale = DEFAULT_LOCALE;
std::string FacebookManager::Gender;
bool& FacebookManager::FacebookInfoReceiveComplete = SocialIdentity::FacebookInfoReceiveComplete;
GameEvent& FacebookManager::FacebookInfoReceived = SocialIdentity::FacebookInfoReceived;
GameEvent FacebookManager::FullNameReceived;
GameEvent FacebookManager::FacebookPictureReceived;
GameEvent FacebookManager::FacebookShared;
GameEvent FacebookManager::TwitterShared;
GameEvent FacebookManager::LoginPanelRequested;
Event<SocialNetwork::LoginResult> FacebookManager::LoginFinished;
GameEvent& FacebookManager::LanguageChanged = Localization::LanguageChanged;
bool FacebookManager::scoreSubscribed_ = false;

namespace {

// 65536 bytes, passed to the parser as a limit on the profile reply.
constexpr std::size_t MAX_PROFILE_BYTES = 64 * 1024;
constexpr const char* STORE_PAGE_LINK = "https://kavrona.example/store";

SocialNetwork& Network() { return SocialNetwork::Current(); }

}  // namespace

// ---------------------------------------------------------------- lifetime

void FacebookManager::Awake() {}

void FacebookManager::Start() {
    // The stored picture and profile come first, so the player's name and face are there without
    // waiting for the network, or when it does not answer.
    LoadStoredPicture();
    if (iCloudSyncPrefs::HasKey(FACEBOOK_INFO_KEY)) ParseFacebookData(iCloudSyncPrefs::GetString(FACEBOOK_INFO_KEY));
    // The network keeps a session between runs: the player is signed in
    // without pressing the button again.
    if (Network().IsLoggedIn()) HandleLoginResult();
}

void FacebookManager::OnDestroy() {
    if (scoreSubscribed_) ObjManager::LevelChanged.Unsubscribe(&FacebookManager::PostLevelAsScore);
    // The flag is static and outlives the manager; clearing it lets a later login subscribe again.
    scoreSubscribed_ = false;
}

// Without a stored value the answer is true, so the first login on a new installation counts as
// one.
bool FacebookManager::ShouldShowLoginScreen() { return Prefs::Encrypted().GetBool(SHOULD_SHOW_LOGIN_KEY, true); }

void FacebookManager::SetShouldShowLoginScreen(bool show) {
    Prefs::Encrypted().SetBool(SHOULD_SHOW_LOGIN_KEY, show);
    Prefs::Encrypted().Save();
}

bool FacebookManager::IsLoggedIn() { return Network().IsLoggedIn(); }

// ---------------------------------------------------------------- login

void FacebookManager::LoginWithFacebook() {
    if (Network().IsLoggedIn()) {
        // An existing session needs no panel. LoginFinished is not raised on this way; it belongs
        // to SignIn.
        HandleLoginResult();
        return;
    }
    LoginPanelRequested.Raise();
}

void FacebookManager::SignIn(const std::string& name, const std::string& password, bool createAccount) {
    // The login is handled before LoginFinished is raised, so listeners already find the ID set.
    // The profile and picture may still be on their way.
    auto done = [](SocialNetwork::LoginResult result) {
        if (result == SocialNetwork::LoginResult::LoggedIn) HandleLoginResult();
        else Log::Info("Facebook login failed!");
        LoginFinished.Raise(result);
    };
    if (createAccount) Network().CreateAccount(name, password, done);
    else Network().LogIn(name, password, done);
}

void FacebookManager::HandleLoginResult() {
    if (!Network().IsLoggedIn()) {
        Log::Info("Facebook login failed!");
        return;
    }
    Log::Info("Facebook login succes");
    // Set before DownloadPicture, which fetches by this ID.
    ID = Network().UserId();
    DownloadPicture();
    Log::Info("App event: the game is active");
    Network().RequestMe([](std::optional<std::string> response) {
        // No reply leaves both the fields and the cached profile as they were.
        if (!response) return;
        // Only a profile replaces the cached one: an error reply would
        // otherwise be parsed again at every start.
        if (ParseFacebookData(*response)) iCloudSyncPrefs::SetString(FACEBOOK_INFO_KEY, *response);
    });
    // The flag is cleared by the first login, so later ones skip the payment call altogether.
    if (ShouldShowLoginScreen()) {
        SetShouldShowLoginScreen(false);
        PayFirstLoginEnergy();
    }
    // However many times the player signs in, one score per level change.
    if (!scoreSubscribed_) {
        ObjManager::LevelChanged.Subscribe(&FacebookManager::PostLevelAsScore);
        scoreSubscribed_ = true;
    }
}

void FacebookManager::PayFirstLoginEnergy() {
    // "ShouldShowLoginScreen" can come back (a failed Apple sign-in sets it
    // again), so the payment has a key of its own: once per installation.
    EncryptedStore& store = Prefs::Encrypted();
    if (store.GetBool(LOGIN_ENERGY_PAID_KEY, false)) return;
    // Marked as paid before the energy is added, so a repeated call finds the mark and stops.
    store.SetBool(LOGIN_ENERGY_PAID_KEY, true);
    UserManager::SetEnergyCount(UserManager::EnergyCount() + LOGIN_ENERGY);
}

void FacebookManager::PostLevelAsScore() {
    // Reads the level when the change is raised, so the score posted is the current level.
    Network().PostScore(PlayerLevel::Current());
    Log::Info("App event fb_mobile_level_achieved");
}

// ---------------------------------------------------------------- profile

bool FacebookManager::ParseFacebookData(std::string_view response) {
    Log::Info("Facebook info is : {}", Log::Quoted(response));
    Json::Parsed parsed = Json::Parse(response, {8, MAX_PROFILE_BYTES});
    const nlohmann::json& me = parsed.value;
    // Every check comes before the first assignment, so a rejected reply changes no field. The
    // order matters too: a key is looked up in the constant object only after contains has found
    // it.
    if (!parsed.ok() || !me.is_object() || me.contains("error") || !me.contains("id") || !me["id"].is_string()) {
        Log::Warn("The profile reply is not a profile; the identity is kept");
        return false;
    }
    // A field that is missing or not a string keeps its former value: a reply without "locale"
    // leaves Locale alone.
    auto take = [&me](const char* field, std::string& into) {
        if (me.contains(field) && me[field].is_string()) into = me[field].get<std::string>();
    };
    take("first_name", FirstName);
    take("last_name", LastName);
    take("name", FullName);
    take("locale", Locale);
    take("id", ID);
    take("gender", Gender);
    if (Gender == "male" || Gender == "female") Log::Info("Analytics: the player's gender is {}", Gender);
    // The names are decoded before the events below, so listeners read the final text.
    FirstName = ParseUnicodeEscapes(FirstName);
    LastName = ParseUnicodeEscapes(LastName);
    FullName = ParseUnicodeEscapes(FullName);
    FullNameReceived.Raise();
    FacebookInfoReceived.Raise();
    // Set after both events, so a handler running inside them still reads the earlier value.
    FacebookInfoReceiveComplete = true;
    return true;
}

std::string FacebookManager::ParseUnicodeEscapes(std::string_view escapedString) {
    return UnicodeEscapes::Unescape(escapedString);
}

// Resets the identity fields and the picture name; stored data, event subscribers and the score
// subscription are left alone.
void FacebookManager::ResetIdentityForTests() {
    FirstName = DEFAULT_FIRST_NAME;
    LastName.clear();
    FullName = DEFAULT_FULL_NAME;
    ID.clear();
    Locale = DEFAULT_LOCALE;
    Gender.clear();
    FacebookInfoReceiveComplete = false;
    SocialIdentity::ProfilePicture.clear();
}

// ---------------------------------------------------------------- picture

std::string FacebookManager::ProfilePicFile() { return ProfilePicture::FileIn(Prefs::Folder()); }

void FacebookManager::LoadStoredPicture() {
    std::optional<RgbaImage> stored = ProfilePicture::LoadStored(ProfilePicFile());
    if (!stored) {
        SocialIdentity::ProfilePicture.clear();  // the default picture
        return;
    }
    // The picture was just read from its file, so it is not written back.
    ShowPicture(*stored, false);
}

void FacebookManager::DownloadPicture() {
    ProfilePictureService::Current().Fetch(ID, [](std::optional<RgbaImage> picture) {
        // A failed or empty download keeps the picture already shown.
        if (!picture || picture->Empty()) {
            Log::Info("Problem getting player picture ");
            return;
        }
        Log::Info("Facebook picture received");
        ShowPicture(*picture, true);
    });
}

void FacebookManager::ShowPicture(const RgbaImage& picture, bool save) {
    // The name is set before the event because listeners such as FacebookInfoGuiHandle read it
    // from SocialIdentity.
    SocialIdentity::ProfilePicture = ProfilePicture::Register(picture);
    FacebookPictureReceived.Raise();
    if (!save) return;
    // The sizes are stored only when the file was written, so they describe the picture on disk.
    if (ProfilePicture::Save(picture, ProfilePicFile())) {
        Prefs::Plain().SetInt(PICTURE_WIDTH_KEY, picture.width);
        Prefs::Plain().SetInt(PICTURE_HEIGHT_KEY, picture.height);
    }
}

void FacebookManager::UploadPicture(const std::string& path, SocialNetwork::Done done) {
    // The upload form gets a file name of its own beside the profile picture, which stays
    // untouched until the server's version is downloaded.
    std::optional<std::string> png = ProfilePicture::UploadForm(path, ProfilePicFile() + ".upload");
    if (!png || !Network().IsLoggedIn()) {
        // Without a usable picture or a session the answer is given at once, before this method
        // returns. `done` may be empty.
        if (done) done(false);
        return;
    }
    Network().UploadPicture(std::move(*png), [done](bool ok) {
        // What the server now hands out is the picture everyone sees.
        if (ok) DownloadPicture();
        // Called once the upload is answered; the download started above may still be running.
        if (done) done(ok);
    });
}

// ---------------------------------------------------------------- sharing

std::string FacebookManager::GetSocialMessege() {
    // Both ends are included, so the keys run from "socialShare1" to the one numbered
    // SHARE_MESSAGES.
    const int n = Random::RangeInclusive(1, SHARE_MESSAGES);
    const std::string format = Localization::Get("socialShare" + std::to_string(n));
    std::string race;
    // Without a chosen egg or its race the text is still built, with an empty race name.
    if (EggGuyData* egg = UserManager::ChoosenEggGuy(); egg && egg->Race)
        race = Localization::Get(RaceTypeName(egg->Race->RaceType));
    return Localization::Format(format, {race}) + " #Kavrona";
}

void FacebookManager::SharePostOnFacebook() {
    if (!Network().IsLoggedIn()) {
        // The share is not remembered across the login: once signed in, the player has to ask for
        // it again.
        LoginWithFacebook();
        return;
    }
    Network().ShareFeed(GetSocialMessege(), STORE_PAGE_LINK, [](std::optional<std::string> page) {
        Log::Info("FacebookPostCallback");
        // A post that failed or was cancelled pays nothing.
        if (!page) return;
        LinkOpener::Open(*page);
        // Raised after the post's page is opened, and only for a post that returned one.
        FacebookShared.Raise();
    });
}

void FacebookManager::SharePostOnTwitter() { Log::Info("Sharing on twitter"); }

}  // namespace kav
