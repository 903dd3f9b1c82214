// Sign in with Apple on the title screen: the panel's set-ups, the check of a
// stored Apple user at start, signing in and out, and the desktop, where the
// platform has no Sign in with Apple.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../fight/FightHarness.h"
#include "ScriptedAppleSignIn.h"
#include "menus/MainMenuHandler.h"
#include "menus/TopBarGuiHandler.h"
#include "platform/prefs/EncryptedStore.h"
#include "platform/prefs/PlainStore.h"
#include "platform/sdk/GameService.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiLabel.h"
#include "services/AppleSign.h"
#include "services/FacebookManager.h"

namespace kav::test {
namespace {

using State = AppleAuthManager::CredentialState;

// A game service that knows the player by a name of its own, so a refresh of
// the top bar's name from it can be seen.
class NamedGameService : public GameService {
public:
    // Registration lasts exactly as long as the object: the constructor makes it the current
    // service and the destructor clears the pointer, so no later test is handed a destroyed one.
    NamedGameService() { GameService::SetCurrent(this); }
    ~NamedGameService() override { GameService::SetCurrent(nullptr); }
    bool ShowLeaderboard(const std::string&) override { return false; }
    // The answer is given before the call returns, so a sign-in is finished by the time its caller
    // goes on. An empty callback is allowed.
    void Authenticate(std::function<void(bool)> done) override {
        ++authentications;
        if (done) done(true);
    }
    User LocalUser() const override { return {"Apple Player", "G:1", false}; }
    int authentications = 0;
};

class AppleSignMenu : public ::testing::Test {
protected:
    // The screen is destroyed while the service and the plugin still exist. FirstTimeMenu is
    // static and outlives the harness, so it is put back here. Running this twice does no harm,
    // since resetting an empty pointer does nothing; the loop over the stored-user cases relies on
    // that.
    void TearDown() override {
        h.reset();
        MainMenuHandler::FirstTimeMenu = true;
    }
    /// Starts the title screen with `storedUser` (empty: none) kept from an earlier run.
    void StartMenu(const std::string& storedUser = "") {
        MainMenuHandler::FirstTimeMenu = true;
        h = std::make_unique<FightHarness>();
        // The id has to be in the preferences before the scene loads, because the check of a
        // stored user happens as the title screen starts.
        if (!storedUser.empty()) Prefs::Plain().SetString(AppleSign::AppleUserIdKey, storedUser);
        // ASSERT macros return from the enclosing function without a value, which is why this
        // helper is void.
        ASSERT_TRUE(h->Load(MainMenuHandler::SCENE_NAME));
        h->RunFor(0.5f);
        ASSERT_NE(sign(), nullptr);
    }
    // Looked up again on each call, because a test may build several title screens in turn and a
    // kept pointer would refer to an earlier one.
    static AppleSign* sign() { return Singleton<AppleSign>::TryInstance(); }
    static bool Shown(const Ref<GameObject>& o) { return o && o->activeSelf(); }
    // Parent and button carry separate active flags, and activeSelf reads just the object's own,
    // so both must be on for the button to count as shown.
    static bool ButtonShown() {
        const AppleSign::LoginMenu& m = sign()->loginMenu;
        return Shown(m.AppleButtonParent) && m.AppleButton && m.AppleButton->gameObject()->activeSelf();
    }
    static bool MessageShown() { return Shown(sign()->loginMenu.LoadingMessageParent); }
    static std::string MessageText() { return sign()->loginMenu.LoadingMessageLabel->text(); }
    static bool StoredUser() { return Prefs::Plain().HasKey(AppleSign::AppleUserIdKey); }
    static std::string TopBarName() { return TopBarGuiHandler::Instance()->Name->text(); }

    // Members are destroyed in reverse order, so keep the harness last: the screen then goes
    // before the plugin and the service it talks to.
    NamedGameService gameService;
    ScriptedAppleSignIn plugin;
    std::unique_ptr<FightHarness> h;
};

// Revoked and not found delete the stored id. Transferred and a failed request keep it but leave
// the top bar's name alone; authorised is the one answer that also takes the name from the game
// service.
TEST_F(AppleSignMenu, AStoredUserIsCheckedAtStartAndForgottenUnlessAuthorised) {
    struct Case {
        const char* name;
        std::optional<State> state;  // nothing: the request fails
        bool userKept;
        bool nameFromGameService;
    };
    const Case cases[] = {
        {"revoked", State::Revoked, false, false},
        {"not found", State::NotFound, false, false},
        {"authorised", State::Authorized, true, true},
        {"transferred", State::Transferred, true, false},
        {"error", std::nullopt, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The answer is scripted before the start, since the request is made and answered while
        // StartMenu runs.
        plugin.script.state = c.state;
        StartMenu("001234.apple");
        ASSERT_NE(plugin.manager, nullptr);
        EXPECT_EQ(plugin.manager->lastUserId, "001234.apple");
        EXPECT_EQ(StoredUser(), c.userKept);
        EXPECT_EQ(TopBarName() == "Apple Player", c.nameFromGameService) << TopBarName();
        // Two reasons bring the button back: the user was forgotten, or the check failed. Revoked
        // gives true through the first, error gives true through the second although its id is
        // kept, and transferred gives false through both.
        const bool offeredAgain = !c.userKept || !c.state;
        EXPECT_EQ(ButtonShown(), offeredAgain) << "a failed check offers the Apple button again";
        EXPECT_FALSE(MessageShown());
        if (!c.state) {
            EXPECT_TRUE(Log::CapturedContains("Error while trying to get credential state 1001"));
        }
        // Called by hand so the next case begins with a new harness; the framework calls it once
        // more after the last case.
        TearDown();
    }
}

TEST_F(AppleSignMenu, WithNoStoredUserTheButtonIsOfferedAndNothingIsAsked) {
    StartMenu();
    EXPECT_EQ(plugin.manager->stateRequests, 0);
    EXPECT_TRUE(Shown(sign()->loginMenu.Panel));
    // Nothing was set up yet: the panel stands as built, the button there and no message.
    EXPECT_TRUE(ButtonShown());
    EXPECT_FALSE(MessageShown());
}

TEST_F(AppleSignMenu, SigningInKeepsTheUserAndEndsTheLoginScreen) {
    StartMenu();
    // The tap goes through the input by the button's name, so the wiring from button to handler is
    // tested too; the frames let the tap and the answer arrive.
    h->input().TapNamed("AppleSignInButton");
    h->Frames(4);
    EXPECT_EQ(plugin.manager->logins, 1);
    // Compared as a whole, so a scope asked for beyond these two would fail as well as a missing
    // one.
    EXPECT_EQ(plugin.manager->lastOptions, AppleAuthManager::IncludeFullName | AppleAuthManager::IncludeEmail);
    EXPECT_EQ(Prefs::Plain().GetString(AppleSign::AppleUserIdKey, ""), "001234.apple");
    EXPECT_FALSE(FacebookManager::ShouldShowLoginScreen());
    EXPECT_FALSE(Prefs::Encrypted().IsDirty()) << "the next start must find the login screen done";
}

TEST_F(AppleSignMenu, AFailedSignInBringsTheLoginScreenBack) {
    plugin.script.loginUser = std::nullopt;
    StartMenu();
    // Lowered first, so that the true found below must come from the failed sign-in and not from a
    // value that was already there.
    FacebookManager::SetShouldShowLoginScreen(false);
    sign()->SignInWithAppleButtonPressed();
    h->Frames(2);
    EXPECT_FALSE(StoredUser());
    EXPECT_TRUE(FacebookManager::ShouldShowLoginScreen());
    EXPECT_TRUE(ButtonShown());
    EXPECT_TRUE(Log::CapturedContains("Sign in with Apple failed 1001"));
}

TEST_F(AppleSignMenu, ARevokedSignInIsForgottenWhenThePlatformSaysSo) {
    StartMenu("001234.apple");
    // Without this, an id already lost during the start check would make the later absence prove
    // nothing.
    ASSERT_TRUE(StoredUser());
    // Plays the platform's own notice, which arrives with no request from the screen, unlike the
    // answer to the check at start.
    plugin.manager->Revoke();
    h->Frames(2);
    EXPECT_FALSE(StoredUser());
    EXPECT_TRUE(ButtonShown());
    EXPECT_TRUE(Log::CapturedContains("Received revoked callback"));
}

TEST(AppleSignLoadingIcon, TurnsAFullTurnBackwardsEachSecondWhileTheMessageIsShown) {
    FightHarness h;
    MainMenuHandler::FirstTimeMenu = true;
    ASSERT_TRUE(h.Load(MainMenuHandler::SCENE_NAME));
    AppleSign* sign = Singleton<AppleSign>::TryInstance();
    ASSERT_NE(sign, nullptr);
    // The desktop has no Sign in with Apple: the message is up.
    Transform& icon = sign->loginMenu.LoadingIcon->transform;
    const float before = icon.localEulerAngles().z;
    h.RunFor(0.25f);
    float turned = icon.localEulerAngles().z - before;
    // Angles may wrap at zero, so a positive difference is read as a backward turn: from 0 to 270
    // gives 270, less 360 is -90. A quarter of a second at one turn per second is those 90
    // degrees.
    if (turned > 0) turned -= 360;
    EXPECT_NEAR(turned, -90, 2);

    sign->loginMenu.SetLoadingMessage(false, "");
    const float hidden = icon.localEulerAngles().z;
    h.RunFor(0.25f);
    EXPECT_FLOAT_EQ(icon.localEulerAngles().z, hidden) << "a hidden message does not turn";
    MainMenuHandler::FirstTimeMenu = true;
}

class AppleSignDesktop : public ::testing::Test {
protected:
    void TearDown() override { MainMenuHandler::FirstTimeMenu = true; }
};

TEST_F(AppleSignDesktop, ThePanelSaysUnsupportedAndTheMenuButtonLeadsOnAsAGuest) {
    MainMenuHandler::FirstTimeMenu = true;
    FightHarness h;
    // An Apple user kept from another device's run: with no Sign in with
    // Apple here there is nothing to ask, and nothing is forgotten.
    Prefs::Plain().SetString(AppleSign::AppleUserIdKey, "001234.apple");
    ASSERT_TRUE(h.Load(MainMenuHandler::SCENE_NAME));
    h.RunFor(1);
    AppleSign* sign = Singleton<AppleSign>::TryInstance();
    ASSERT_NE(sign, nullptr);
    EXPECT_FALSE(sign->Supported());
    const AppleSign::LoginMenu& m = sign->loginMenu;
    EXPECT_TRUE(m.Panel->activeInHierarchy());
    EXPECT_TRUE(m.LoadingMessageParent->activeInHierarchy());
    EXPECT_EQ(m.LoadingMessageLabel->text(), "Unsupported platform for Sign In with Apple");
    // The object's own flag is read here, so the button must be switched off itself and not just
    // hidden by a parent; the message above is checked through its whole chain of parents.
    EXPECT_FALSE(m.AppleButtonParent->activeSelf());
    EXPECT_TRUE(Prefs::Plain().HasKey(AppleSign::AppleUserIdKey));

    // The label must follow a change of language while the screen stands, without the panel being
    // set up again.
    LanguageSetting::SetLanguageToUse(Localization::Language::Turkish);
    EXPECT_EQ(m.LoadingMessageLabel->text(), "Apple ile Giriş Yap bu platformda desteklenmiyor");
    LanguageSetting::SetLanguageToUse(Localization::Language::English);

    h.input().TapNamed("LoginApple");
    // Time for the menu to change from the login buttons to the play buttons before they are
    // checked.
    h.RunFor(1.2f);
    EXPECT_TRUE(Log::CapturedContains("Sign in with Apple: unsupported on this platform"));
    EXPECT_TRUE(Singleton<MainMenuHandler>::TryInstance()->PlayButtons->activeSelf());
    EXPECT_FALSE(Singleton<MainMenuHandler>::TryInstance()->LoginButtons->activeSelf());
    EXPECT_TRUE(FacebookManager::ShouldShowLoginScreen()) << "no sign-in happened";
}

}  // namespace
}  // namespace kav::test
