// The social manager's own rules, over a social network the test answers:
// the first-login energy, the cached profile, the level score, sharing, the
// escapes of names and where the picture is kept.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "core/PlayerLevel.h"
#include "core/SocialIdentity.h"
#include "core/UserManager.h"
#include "fight/FightHarness.h"
#include "platform/prefs/CloudPrefs.h"
#include "platform/prefs/EncryptedStore.h"
#include "platform/prefs/Prefs.h"
#include "platform/sdk/LinkOpener.h"
#include "services/FacebookManager.h"
#include "services/ProfilePicture.h"

using namespace kav;
using Result = SocialNetwork::LoginResult;
using kav::test::FightHarness;

namespace {

// Requests with a callback are answered inside the call itself, so a login and the profile request
// that follows it run through in one go. Tests steer the answers through the public fields, which
// must be set before the call they concern.
class AnsweringNetwork final : public SocialNetwork {
public:
    bool loggedIn = false;
    Result loginAnswer = Result::LoggedIn;
    // In a raw string the escapes stay as typed, so the manager receives a backslash, a u and four
    // digits and has to decode them itself.
    std::optional<std::string> me = R"({"id":"p1","first_name":"Ay\u015fe","last_name":"Kaya","name":"Ay\u015fe Kaya","locale":"tr_TR","gender":"female"})";
    std::optional<std::string> sharedPage;
    int scoresPosted = 0;
    int lastScore = -1;

    bool IsLoggedIn() const override { return loggedIn; }
    std::string UserId() const override { return loggedIn ? "p1" : ""; }
    void CreateAccount(const std::string&, const std::string&, LoginDone done) override { Answer(done); }
    void LogIn(const std::string&, const std::string&, LoginDone done) override { Answer(done); }
    void RequestMe(TextDone done) override { done(me); }
    void PostScore(int score) override {
        ++scoresPosted;
        lastScore = score;
    }
    void ShareFeed(const std::string&, const std::string&, ShareDone done) override { done(sharedPage); }
    void UploadPicture(std::string, Done done) override { done(false); }

private:
    // The state changes before the callback runs, because the callback may ask IsLoggedIn. A
    // refused login also leaves the player signed out, even after an earlier success.
    void Answer(const LoginDone& done) {
        loggedIn = loginAnswer == Result::LoggedIn;
        done(loginAnswer);
    }
};

class FacebookManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        FacebookManager::ResetIdentityForTests();
        // The network is in place before the harness starts anything, so no manager meets a
        // missing or different one.
        SocialNetwork::SetCurrent(&network);
        harness = std::make_unique<FightHarness>();
        harness->Frames(2);
    }
    void TearDown() override {
        // The harness goes first, while the network is still registered. The network is a member
        // of the fixture and dies after this function, so its pointer must be cleared here.
        harness.reset();
        SocialNetwork::SetCurrent(nullptr);
        FacebookManager::ResetIdentityForTests();
        LinkOpener::ForgetForTests();
    }
    void SignIn() {
        FacebookManager::SignIn("Ayse", "password1", false);
        harness->Frames(1);
    }

    AnsweringNetwork network;
    std::unique_ptr<FightHarness> harness;
};

// The handlers are plain functions without an object, so they count in globals, which keep their
// values between tests and must be zeroed before use.
int shared = 0;
int panels = 0;
void CountShare() { ++shared; }
void CountPanel() { ++panels; }

TEST_F(FacebookManagerTest, FirstLoginPaysTwoEnergyOncePerInstallation) {
    const int before = UserManager::EnergyCount();
    SignIn();
    EXPECT_EQ(UserManager::EnergyCount(), before + FacebookManager::LOGIN_ENERGY);
    EXPECT_FALSE(FacebookManager::ShouldShowLoginScreen());
    // A failed Apple sign-in puts the login screen back; the next login pays nothing.
    Prefs::Encrypted().SetBool(FacebookManager::SHOULD_SHOW_LOGIN_KEY, true);
    SignIn();
    EXPECT_EQ(UserManager::EnergyCount(), before + FacebookManager::LOGIN_ENERGY);
}

TEST_F(FacebookManagerTest, RefusedLoginPaysNothingAndChangesNoIdentity) {
    network.loginAnswer = Result::WrongNameOrPassword;
    const int before = UserManager::EnergyCount();
    SignIn();
    EXPECT_EQ(UserManager::EnergyCount(), before);
    EXPECT_TRUE(FacebookManager::ShouldShowLoginScreen());
    // SetUp reset the identity, so the default name still standing means that the refused login
    // wrote nothing.
    EXPECT_EQ(FacebookManager::FullName, FacebookManager::DEFAULT_FULL_NAME);
}

TEST_F(FacebookManagerTest, ProfileIsReadAndCached) {
    SignIn();
    EXPECT_EQ(FacebookManager::FullName, "Ayşe Kaya");
    EXPECT_EQ(FacebookManager::FirstName, "Ayşe");
    EXPECT_EQ(FacebookManager::Locale, "tr_TR");
    EXPECT_EQ(FacebookManager::ID, "p1");
    EXPECT_TRUE(FacebookManager::FacebookInfoReceiveComplete);
    // What is cached is the reply exactly as received, with its escapes undecoded, so it can be
    // read later by the same route as a live reply.
    EXPECT_EQ(Prefs::Cloud().GetString(FacebookManager::FACEBOOK_INFO_KEY, ""), *network.me);
}

TEST_F(FacebookManagerTest, ReplyThatIsNoProfileIsNeitherCachedNorRaised) {
    SignIn();
    // A good login comes first, so there is a cached profile and a name that a bad reply could
    // overwrite.
    const std::string cached = Prefs::Cloud().GetString(FacebookManager::FACEBOOK_INFO_KEY, "");
    // In turn: an object with no id, JSON that breaks off, an array in place of an object, and a
    // name without an id. Being valid JSON is therefore not enough; the id is required.
    for (const char* reply : {R"({"error":"not signed in"})", "{\"id\":", "[1,2]", R"({"name":"No Id"})"}) {
        SCOPED_TRACE(reply);
        network.me = reply;
        // The first login left this flag true, so it is lowered before each reply to show whether
        // that reply raises it.
        FacebookManager::FacebookInfoReceiveComplete = false;
        SignIn();
        EXPECT_FALSE(FacebookManager::FacebookInfoReceiveComplete);
        EXPECT_EQ(FacebookManager::FullName, "Ayşe Kaya");
        EXPECT_EQ(Prefs::Cloud().GetString(FacebookManager::FACEBOOK_INFO_KEY, ""), cached);
    }
}

TEST_F(FacebookManagerTest, EveryLevelChangePostsOneScoreHoweverOftenThePlayerSignsIn) {
    // Level 4 is reached before any login and is not posted afterwards either. If each login added
    // a listener, the change to 5 would post three times; the total of one rules out both.
    PlayerLevel::Set(4);
    EXPECT_EQ(network.scoresPosted, 0);  // not signed in yet
    SignIn();
    SignIn();
    SignIn();
    PlayerLevel::Set(5);
    EXPECT_EQ(network.scoresPosted, 1);
    EXPECT_EQ(network.lastScore, 5);
}

TEST_F(FacebookManagerTest, OnlyAPostThatWasMadeCountsAsShared) {
    shared = panels = 0;
    FacebookManager::FacebookShared.Subscribe(&CountShare);
    // Not signed in: the login is asked for instead of a post.
    FacebookManager::LoginPanelRequested.Subscribe(&CountPanel);
    FacebookManager::SharePostOnFacebook();
    EXPECT_EQ(panels, 1);
    SignIn();
    // The player is signed in now, so the post is attempted, but without a page nothing is counted
    // as shared.
    network.sharedPage = std::nullopt;  // failed or cancelled
    FacebookManager::SharePostOnFacebook();
    EXPECT_EQ(shared, 0);
    network.sharedPage = "http://127.0.0.1:1/share/abc";
    FacebookManager::SharePostOnFacebook();
    EXPECT_EQ(shared, 1);
    EXPECT_EQ(LinkOpener::LastLink(), "http://127.0.0.1:1/share/abc");
    // These events are static and outlast the test, so a handler left behind would be called from
    // later ones.
    FacebookManager::FacebookShared.Unsubscribe(&CountShare);
    FacebookManager::LoginPanelRequested.Unsubscribe(&CountPanel);
}

TEST_F(FacebookManagerTest, ShareTextNamesTheChosenRaceAndEndsWithTheTag) {
    const std::string text = FacebookManager::GetSocialMessege();
    EXPECT_TRUE(text.ends_with(" #Kavrona")) << text;
    EXPECT_EQ(text.find("{0}"), std::string::npos) << text;
    // find gives 0 just when the text begins with the key, which would mean that the lookup fell
    // back to it; not being found at all passes.
    EXPECT_NE(text.find("socialShare"), 0u) << text;  // a text of the table, not its key
    EXPECT_NE(text.find("Chicken"), std::string::npos) << text;  // the chosen egg of a new player
}

TEST(ParseUnicodeEscapes, WritesUtf8AndJoinsSurrogatePairs) {
    struct Case {
        const char* escaped;
        const char* expected;
    };
    // A surrogate pair is joined by sum: d83d gives 3d times 400 and de00 gives 200, which with
    // 10000 added makes 1f600, all in hexadecimal. Half a pair or a value above 10ffff becomes the
    // replacement character, bytes EF BF BD, while a malformed escape stays as it was.
    const Case cases[] = {
        {R"(G\u00f6khan)", "Gökhan"},
        {R"(\u015Eule \u0130z)", "Şule İz"},
        {R"(\u20ac5)", "€5"},
        {R"(\ud83d\ude00!)", "😀!"},
        {R"(\U0001F600)", "😀"},
        {R"(a\\u00f6)", R"(a\u00f6)"},     // an escaped backslash escapes nothing
        {R"(a\\\u00f6)", "a\\ö"},
        {R"(\ud83d alone)", "\xEF\xBF\xBD alone"},
        {R"(\u12G4)", R"(\u12G4)"},        // not four hex digits: kept
        {R"(\U00110000)", "\xEF\xBF\xBD"},  // beyond Unicode
        {"ends with \\", "ends with \\"},
    };
    for (const Case& c : cases) EXPECT_EQ(FacebookManager::ParseUnicodeEscapes(c.escaped), c.expected) << c.escaped;
}

TEST(ProfilePicture, IsKeptInsideTheDataFolder) {
    // The separator is added just when it is missing. An empty folder gets none, since a leading
    // slash would turn the relative path into one from the root.
    EXPECT_EQ(ProfilePicture::FileIn("/data/kav/"), "/data/kav/Images/Profile.png");
    EXPECT_EQ(ProfilePicture::FileIn("/data/kav"), "/data/kav/Images/Profile.png");
    EXPECT_EQ(ProfilePicture::FileIn(""), "Images/Profile.png");
}

TEST(ProfilePicture, SquareScaledTakesTheCentreAndAveragesItsArea) {
    RgbaImage wide(4, 2);  // left and right columns red, the middle two green
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) {
            uint8_t* p = wide.At(x, y);
            // Index 0 is red and index 1 green, so the outer columns get red and the inner ones
            // green; index 3 makes the pixel opaque.
            p[x == 0 || x == 3 ? 0 : 1] = 255;
            p[3] = 255;
        }
    // The centre square of a 4 by 2 image is columns 1 and 2, four green pixels, so their mean is
    // pure green. Averaging the full width would mix in four red pixels and give about half of
    // each.
    RgbaImage one = ProfilePicture::SquareScaled(wide, 1);
    EXPECT_EQ(one.At(0, 0)[0], 0);
    EXPECT_EQ(one.At(0, 0)[1], 255);
}

}  // namespace
