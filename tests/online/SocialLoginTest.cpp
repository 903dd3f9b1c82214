// The social login against a real kavrona-server, through the login panel
// as a player uses it: a new account, the 2 energy once, the name on the top
// bar, the picture saved and a dropped one uploaded, a level-up posting the score; a wrong password and
// a stopped server shown in the panel while the game plays on.

#include <httplib.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "app/OnlineServices.h"
#include "core/PlayerLevel.h"
#include "core/UserManager.h"
#include "fight/FightHarness.h"
#include "menus/LoginPanelHandler.h"
#include "platform/base/Log.h"
#include "platform/prefs/EncryptedStore.h"
#include "platform/render/ImageFile.h"
#include "platform/prefs/PlainStore.h"
#include "platform/prefs/Prefs.h"
#include "platform/sdk/HttpSocialNetwork.h"
#include "platform/ui/UiLookup.h"
#include "platform/ui/UiTextField.h"
#include "server/ServerProcess.h"
#include "services/FacebookManager.h"

using namespace kav;
using namespace kav::test;

namespace {

FightHarnessOptions RenderedOptions() {
    FightHarnessOptions options;
    options.render = true;  // labels know their width, as on a screen
    return options;
}

class SocialLogin : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.Started()) << server.StartError();
        FacebookManager::ResetIdentityForTests();
        online = std::make_unique<OnlineServices>(HttpServiceSettings{.baseUrl = server.Url()});
        harness = std::make_unique<FightHarness>(RenderedOptions());
        ASSERT_TRUE(harness->Load("MainMenu01"));
    }
    void TearDown() override {
        harness.reset();
        online.reset();
        FacebookManager::ResetIdentityForTests();
    }

    // Real frames until `done`: the shared HTTP client is polled by each.
    bool RunUntil(const std::function<bool()>& done, double seconds = 30) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() >= until) return false;
            harness->Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }
    std::string Shown(const char* name) {
        const UiDrawRecord* r = UiSystem::FindDrawn(name);
        return r ? r->text : "<not drawn>";
    }
    // Types into the panel as a player does: a tap on the field, then the keys.
    void Type(const char* field, const std::string& text) {
        harness->input().TapNamed(field);
        harness->Frames(2);
        harness->input().Type(text);
        harness->Frames(2);
    }
    void Submit(const char* button, const std::string& name, const std::string& password) {
        if (!LoginPanelHandler::Current()) {
            harness->input().TapNamed("LoginFacebook");
            harness->Frames(3);
        }
        LoginPanelHandler* panel = LoginPanelHandler::Current();
        ASSERT_NE(panel, nullptr);
        // What the last try left in the fields goes first.
        panel->NameField->SetText("");
        panel->PasswordField->SetText("");
        Type("LoginNameField", name);
        Type("LoginPasswordField", password);
        harness->input().TapNamed(button);
        harness->Frames(2);
    }
    static int Failures() {
        int n = 0;
        for (const std::string& line : Log::Captured()) n += line.find("Facebook login failed!") != std::string::npos;
        return n;
    }
    bool MessageIs(const char* key) { return Shown("LoginMessage") == Localization::Get(key); }

    ServerProcess server{{"--minimal-password-limits"}};
    std::unique_ptr<OnlineServices> online;
    std::unique_ptr<FightHarness> harness;
};

TEST_F(SocialLogin, NewAccountPaysOnceShowsTheProfileKeepsThePictureAndPostsTheLevel) {
    harness->RunFor(1.5f);  // the login buttons are up
    const int energy = UserManager::EnergyCount();
    Submit("LoginCreateButton", "Ayşe_Kaya", "şifre-1234");
    ASSERT_TRUE(RunUntil([] { return FacebookManager::FacebookInfoReceiveComplete; }));
    EXPECT_EQ(UserManager::EnergyCount(), energy + 2);
    EXPECT_EQ(FacebookManager::FullName, "Ayşe_Kaya");
    EXPECT_TRUE(Shown("LoginMessage").find("Ayşe_Kaya") != std::string::npos) << Shown("LoginMessage");
    ASSERT_TRUE(RunUntil([] { return std::filesystem::exists(FacebookManager::ProfilePicFile()); }));
    EXPECT_EQ(Prefs::Plain().GetInt(FacebookManager::PICTURE_WIDTH_KEY, 0), 120);

    // A picture dropped on the window goes up and is what the server shows of the player.
    RgbaImage red(200, 100);
    for (std::size_t i = 0; i < red.pixels.size(); i += 4) red.pixels[i] = red.pixels[i + 3] = 255;
    const std::string dropped = Prefs::Folder() + "/dropped.png";
    ASSERT_TRUE(ImageFile::SavePng(red, dropped));
    harness->input().DropFile(dropped);
    ASSERT_TRUE(RunUntil([&] { return MessageIs("LoginPictureSent"); })) << Shown("LoginMessage");
    {
        httplib::Client pictures(server.Host(), server.Port());
        auto picture = pictures.Get("/" + FacebookManager::ID + "/picture");
        ASSERT_TRUE(picture && picture->status == 200);
        std::optional<RgbaImage> shown = ImageFile::Decode(picture->body);
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->width, 120);
        EXPECT_EQ(shown->At(60, 60)[0], 255);
        EXPECT_EQ(shown->At(60, 60)[1], 0);
    }

    harness->input().PressKey(Key::Escape);
    harness->Frames(3);
    EXPECT_EQ(LoginPanelHandler::Current(), nullptr);
    harness->RunFor(0.5f);
    EXPECT_EQ(Shown("Name"), "Ayşe_Kaya");

    // A level-up posts the level as the player's score.
    PlayerLevel::Set(7);
    const std::string token = Prefs::Encrypted().GetString(HttpSocialNetwork::TOKEN_KEY, "");
    httplib::Client http(server.Host(), server.Port());
    ASSERT_TRUE(RunUntil([&] {
        auto reply = http.Get("/me/scores", {{"Authorization", "Bearer " + token}});
        return reply && reply->status == 200 && reply->body.find("7") != std::string::npos;
    }));

    // Signing in again later pays nothing more.
    Prefs::Encrypted().SetString(HttpSocialNetwork::TOKEN_KEY, "");
    Prefs::Encrypted().SetBool(FacebookManager::SHOULD_SHOW_LOGIN_KEY, true);
    FacebookManager::SignIn("ayşe_kaya", "şifre-1234", false);
    ASSERT_TRUE(RunUntil([] { return FacebookManager::IsLoggedIn(); }));
    EXPECT_EQ(UserManager::EnergyCount(), energy + 2);
}

TEST_F(SocialLogin, RefusalsAndAStoppedServerAreShownInThePanelAndTheGamePlaysOn) {
    harness->RunFor(1.5f);
    Submit("LoginCreateButton", "Mert", "password-1");
    ASSERT_TRUE(RunUntil([] { return FacebookManager::IsLoggedIn(); }));
    Prefs::Encrypted().SetString(HttpSocialNetwork::TOKEN_KEY, "");

    Submit("LoginSignInButton", "Mert", "wrong-password");
    EXPECT_TRUE(RunUntil([&] { return MessageIs("LoginErrorWrong"); })) << Shown("LoginMessage");
    Submit("LoginCreateButton", "MERT", "password-2");
    EXPECT_TRUE(RunUntil([&] { return MessageIs("LoginErrorTaken"); })) << Shown("LoginMessage");
    Submit("LoginSignInButton", "ab", "password-1");
    EXPECT_TRUE(MessageIs("LoginErrorBadName")) << Shown("LoginMessage");

    ASSERT_EQ(server.Stop(), 0);
    const int failuresBefore = Failures();
    Submit("LoginSignInButton", "Mert", "password-1");
    EXPECT_TRUE(RunUntil([&] { return MessageIs("LoginErrorUnreachable"); })) << Shown("LoginMessage");
    EXPECT_EQ(Failures() - failuresBefore, 1);
    harness->RunFor(2);  // the menu goes on
    EXPECT_FALSE(FacebookManager::IsLoggedIn());
    EXPECT_NE(LoginPanelHandler::Current(), nullptr);
}

TEST_F(SocialLogin, AnAccountMadeElsewhereIsThePlayerOnThisDeviceToo) {
    httplib::Client http(server.Host(), server.Port());
    auto made = http.Post("/auth/register", R"({"name":"Deniz","password":"password-9"})", "application/json");
    ASSERT_TRUE(made && made->status == 201);
    ASSERT_TRUE(RunUntil([] { return !Prefs::Encrypted().GetString(HttpGameBackend::TOKEN_KEY, "").empty(); }));
    const std::string devicePlayer = Prefs::Encrypted().GetString(HttpGameBackend::PLAYER_ID_KEY, "");

    FacebookManager::SignIn("deniz", "password-9", false);
    ASSERT_TRUE(RunUntil([] { return FacebookManager::FacebookInfoReceiveComplete; }));
    EXPECT_NE(FacebookManager::ID, devicePlayer);
    PlayerLevel::Set(3);
    harness->RunFor(1);
    // The profile the game uploads is the account's, and the server takes it.
    for (const std::string& line : Log::Captured()) EXPECT_EQ(line.find("UpdateFullData error"), std::string::npos) << line;
    EXPECT_EQ(Prefs::Encrypted().GetString(HttpGameBackend::PLAYER_ID_KEY, ""), FacebookManager::ID);
}

}  // namespace
