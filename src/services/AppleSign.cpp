/*
 * Runs the Apple login and keeps its panel in step with it. Start makes the authentication manager
 * where the platform has one, connects the button and puts the panel in its first state; a user id
 * stored by an earlier login is then checked. Update pumps the manager, and the answers switch the
 * panel, store or forget the id, and set the login-screen flag shared with FacebookManager. A null
 * appleAuthManager_ stands for an unsupported platform throughout.
 */
#include "services/AppleSign.h"

#include "menus/TopBarGuiHandler.h"
#include "platform/base/Log.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Singleton.h"
#include "platform/engine/Time.h"
#include "platform/prefs/PlainStore.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiLabel.h"
#include "services/FacebookManager.h"

namespace kav {

namespace {
std::string ErrorText(const AppleAuthManager::AuthorizationError& error) {
    return std::to_string(error.code) + " " + Log::Quoted(error.description);
}
}  // namespace

AppleSign* AppleSign::Instance() { return Singleton<AppleSign>::Instance(); }

void AppleSign::Start() {
    AppleSignIn& plugin = AppleSignIn::Current();
    // Has to come before InitializeLoginMenu, which chooses the panel's state by whether the
    // manager exists.
    if (plugin.IsCurrentPlatformSupported()) appleAuthManager_ = plugin.MakeAuthManager();
    if (UiButton* button = loginMenu.AppleButton.get()) {
        button->onClick.Subscribe(this, &AppleSign::OnAppleButton);
        // Keeps the very button that was subscribed, so OnDestroy unsubscribes from that one even
        // if loginMenu.AppleButton is changed in between.
        subscribedButton_ = Ref<UiButton>(button);
    }
    InitializeLoginMenu();
}

void AppleSign::OnDestroy() {
    if (UiButton* button = subscribedButton_.get()) button->onClick.Unsubscribe(this, &AppleSign::OnAppleButton);
    subscribedButton_ = {};
}

void AppleSign::OnAppleButton(UiButton*) { SignInWithAppleButtonPressed(); }

void AppleSign::InitializeLoginMenu() {
    loginMenu.SetVisible(true);
    if (!appleAuthManager_) {
        loginMenu.SetupUnsupportedPlatform();
        return;
    }
    // The callback captures this object, which also owns the manager it is given to. It can come
    // long after the start, whenever the sign-in is withdrawn, and takes the panel back to
    // offering a login.
    appleAuthManager_->SetCredentialsRevokedCallback([this](const std::string& result) {
        Log::Info("Received revoked callback {}", Log::Quoted(result));
        loginMenu.SetupSignInWithApple();
        ForgetAppleUser();
    });
    if (Prefs::Plain().HasKey(AppleUserIdKey)) {
        loginMenu.SetupCheckingCredentials();
        CheckCredentialStatusForUserId(Prefs::Plain().GetString(AppleUserIdKey, ""));
        // Has to follow SetupCheckingCredentials, which switches the button on. A revoked, unknown
        // or failed answer brings the button back through SetupSignInWithApple; an authorised one
        // leaves it hidden.
        loginMenu.SetSignInWithAppleButton(false);
    }
}

void AppleSign::Update() {
    if (appleAuthManager_) appleAuthManager_->Update();
    loginMenu.UpdateLoadingMessage(Time::deltaTime);
}

void AppleSign::CheckCredentialStatusForUserId(const std::string& appleUserId) {
    // Where the platform has no Sign in with Apple there is nobody to ask.
    if (!appleAuthManager_) return;
    appleAuthManager_->GetCredentialState(
        appleUserId,
        [this](AppleAuthManager::CredentialState state) {
            using State = AppleAuthManager::CredentialState;
            // Both states mean the stored id is of no more use. A state that is neither of these
            // nor Authorized changes nothing.
            if (state == State::Revoked || state == State::NotFound) {
                loginMenu.SetupSignInWithApple();
                ForgetAppleUser();
            } else if (state == State::Authorized) {
                if (TopBarGuiHandler* bar = Singleton<TopBarGuiHandler>::TryInstance()) bar->GetProfileName();
            }
        },
        [this](const AppleAuthManager::AuthorizationError& error) {
            // A failed question says nothing about the sign-in itself, so the stored id is kept
            // and the next start asks again.
            Log::Warn("Error while trying to get credential state {}", ErrorText(error));
            loginMenu.SetupSignInWithApple();
        });
}

void AppleSign::SignInWithAppleButtonPressed() {
    if (!appleAuthManager_) {
        Log::Info("Sign in with Apple: unsupported on this platform");
        return;
    }
    loginMenu.SetupAppleSignInRunning();
    appleAuthManager_->LoginWithAppleId(
        AppleAuthManager::IncludeFullName | AppleAuthManager::IncludeEmail,
        [](const AppleAuthManager::AppleIdCredential& credential) {
            // Saved at once, so the id is there for the check at the next start even if the game
            // is killed.
            Prefs::Plain().SetString(AppleUserIdKey, credential.user);
            Prefs::Plain().Save();
            FacebookManager::SetShouldShowLoginScreen(false);
        },
        [this](const AppleAuthManager::AuthorizationError& error) {
            Log::Warn("Sign in with Apple failed {}", ErrorText(error));
            loginMenu.SetupSignInWithApple();
            // The flag is also read by FacebookManager's login, which treats a set flag as a first
            // login; its energy payment is therefore guarded by a separate key.
            FacebookManager::SetShouldShowLoginScreen(true);
        });
}

// With the key gone, the next start skips the credential check.
void AppleSign::ForgetAppleUser() {
    Prefs::Plain().DeleteKey(AppleUserIdKey);
    Prefs::Plain().Save();
}

// ---- the login panel ----

namespace {
// Lets a panel be built without some of its parts: an empty reference is passed over.
void SetActive(const Ref<GameObject>& object, bool active) {
    if (GameObject* o = object.get()) o->SetActive(active);
}
}  // namespace

void AppleSign::LoginMenu::SetVisible(bool visible) { SetActive(Panel, visible); }

void AppleSign::LoginMenu::SetSignInWithAppleButton(bool visible) {
    SetActive(AppleButtonParent, visible);
    // The button's own object is switched as well as its parent, since either one being inactive
    // would keep it hidden.
    if (UiButton* b = AppleButton.get()) b->gameObject()->SetActive(visible);
}

void AppleSign::LoginMenu::SetLoadingMessage(bool visible, const std::string& key) {
    SetActive(LoadingMessageParent, visible);
    if (UiLabel* label = LoadingMessageLabel.get()) {
        // An empty key clears the text directly instead of being looked up in the localisation
        // table.
        if (key.empty()) label->SetText("");
        else label->SetKey(key);
    }
}

void AppleSign::LoginMenu::UpdateLoadingMessage(float deltaTime) {
    GameObject* parent = LoadingMessageParent.get();
    GameObject* icon = LoadingIcon.get();
    // A hidden message costs no work, and its icon resumes from the angle it had.
    if (!parent || !icon || !parent->activeInHierarchy()) return;
    Vector3 e = icon->transform.localEulerAngles();
    // At -360 degrees per second, 0.25 seconds take an angle of 30 to -60. fmod keeps the sign, so
    // the result lies between -360 and 360 and does not grow over time.
    e.z = std::fmod(e.z + LOADING_ICON_DEGREES_PER_SECOND * deltaTime, 360.f);
    icon->transform.SetLocalEulerAngles(e);
}

void AppleSign::LoginMenu::SetupUnsupportedPlatform() {
    SetVisible(true);
    SetSignInWithAppleButton(false);
    SetLoadingMessage(true, UNSUPPORTED_KEY);
}

void AppleSign::LoginMenu::SetupCheckingCredentials() {
    SetVisible(true);
    SetSignInWithAppleButton(true);
    SetLoadingMessage(false, CHECKING_KEY);
}

void AppleSign::LoginMenu::SetupSignInWithApple() {
    SetVisible(true);
    SetSignInWithAppleButton(true);
    SetLoadingMessage(false, "");
}

void AppleSign::LoginMenu::SetupAppleSignInRunning() {
    SetVisible(true);
    SetSignInWithAppleButton(true);
}

}  // namespace kav
