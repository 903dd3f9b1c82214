#pragma once
// AppleSign: Sign in with Apple as a login choice of the main menu, with its
// small login panel. It remembers the signed-in Apple user id under
// AppleUserIdKey (plain store) so that the next start can check that the
// sign-in still holds, and reports a sign-in to the social manager's
// "ShouldShowLoginScreen".
//
// One per menu scene (Instance). On a platform without Sign in with Apple
// (AppleSignIn::Current() unsupported, the desktop) there is no
// authentication manager: the panel says so ("AppleUnsupportedPlatform"),
// offers no Apple button, and the login and credential operations do nothing
// but log.
//
// Main thread only; the plug-in's answers arrive in Update().

#include <memory>
#include <string>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/sdk/AppleSignIn.h"

namespace kav {

class GameObject;
class Transform;
class UiButton;
class UiLabel;

class AppleSign : public Behaviour {
public:
    static constexpr const char* AppleUserIdKey = "AppleUserId";
    /// Degrees per second the loading icon turns about the viewing axis.
    static constexpr float LOADING_ICON_DEGREES_PER_SECOND = -360.f;
    /// Localisation keys of the panel's texts.
    static constexpr const char* UNSUPPORTED_KEY = "AppleUnsupportedPlatform";
    static constexpr const char* CHECKING_KEY = "AppleCheckingCredentials";

    /// The login panel (set by whoever builds it; AppleSignPanel).
    struct LoginMenu {
        Ref<GameObject> Panel;
        Ref<GameObject> AppleButtonParent;
        Ref<UiButton> AppleButton;
        Ref<GameObject> LoadingMessageParent;
        Ref<GameObject> LoadingIcon;
        Ref<UiLabel> LoadingMessageLabel;

        void SetVisible(bool visible);
        void SetSignInWithAppleButton(bool visible);
        /// Shows or hides the loading message and sets its text (a key of the
        /// localisation table; empty for none).
        void SetLoadingMessage(bool visible, const std::string& key);
        /// Turns the icon while the loading message is shown.
        void UpdateLoadingMessage(float deltaTime);

        // The set-ups of the panel.
        void SetupUnsupportedPlatform();
        void SetupCheckingCredentials();
        void SetupSignInWithApple();
        void SetupAppleSignInRunning();
    };
    LoginMenu loginMenu;

    static AppleSign* Instance();

    /// The menu's Apple button: starts a login with an Apple ID (full name
    /// and e-mail). Unsupported here: logged, nothing else.
    void SignInWithAppleButtonPressed();
    /// Asks the plug-in whether `appleUserId` is still signed in; a revoked or
    /// unknown id is forgotten, an authorised one refreshes the top bar's
    /// name. Without an authentication manager it does nothing.
    void CheckCredentialStatusForUserId(const std::string& appleUserId);

    /// There is an authentication manager (the platform has Sign in with Apple).
    bool Supported() const { return appleAuthManager_ != nullptr; }

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void InitializeLoginMenu();
    void OnAppleButton(UiButton* button);
    void ForgetAppleUser();

    std::unique_ptr<AppleAuthManager> appleAuthManager_;
    Ref<UiButton> subscribedButton_;
};

}  // namespace kav
