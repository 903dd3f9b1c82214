// The controls panel on the main menu: rebinding a player's key or controller
// button by a tap and a press, the refusals and their messages, Escape, the
// defaults, the text-size switch, and that all of it is still there after a
// restart.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../fight/FightHarness.h"
#include "core/ControlsPrefs.h"
#include "core/Localization.h"
#include "core/PlayerControls.h"
#include "core/TextSizeSetting.h"
#include "menus/ControlsPanel.h"
#include "menus/MainMenuHandler.h"
#include "menus/YesNoHandle.h"
#include "platform/engine/Singleton.h"
#include "platform/engine/Time.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/HeadlessBackend.h"
#include "platform/ui/UiLabel.h"
#include "services/FacebookManager.h"

namespace kav::test {
namespace {

using Action = PlayerControls::Action;

// Each test begins on the title screen with the controls panel already open. Bindings and text
// size are static and outlive the harness, so TearDown puts both back; otherwise one test's
// changes would show up in the next.
class ControlsPanelTest : public ::testing::Test {
protected:
    void SetUp() override { Start(); }
    void TearDown() override {
        h.reset();
        TextSizeSetting::Set(TextSizeSetting::TextSize::Normal);
        PlayerControls::ResetToDefaults();
    }
    // Also called from a test that needs other harness options; that test must drop the running
    // harness first.
    void Start(FightHarnessOptions options = {}) {
        MainMenuHandler::FirstTimeMenu = true;  // the title screen, as at a start
        h = std::make_unique<FightHarness>(options);
        // Written before the menu loads, so the login prompt is already turned off when the menu
        // starts.
        Prefs::Encrypted().SetBool(FacebookManager::SHOULD_SHOW_LOGIN_KEY, false);
        ASSERT_TRUE(h->Load(MainMenuHandler::SCENE_NAME));
        h->RunFor(1.2f);
        Tap("ControlsButton");
        ASSERT_NE(panel(), nullptr);
        ASSERT_TRUE(panel()->IsOpen());
    }
    static MainMenuHandler* menu() { return Singleton<MainMenuHandler>::TryInstance(); }
    // Null while there is no menu, which is why Start checks it before anything else uses it. The
    // tests then use it without checking.
    static ControlsPanel* panel() { return menu() ? menu()->Controls.get() : nullptr; }
    // Taps a widget by name and gives the interface three frames to act on it. A tap that cannot
    // be made, such as one on a disabled widget, shows up as an input failure and is reported here
    // with its reason.
    void Tap(const std::string& name) {
        h->input().TapNamed(name);
        h->Frames(3);
        ASSERT_FALSE(h->input().failed()) << h->input().failure();
    }
    void Press(Key key) {
        h->input().PressKey(key);
        h->Frames(2);
    }
    std::string Message() const { return panel()->MessageText(); }
    // Builds the expected message from the same text table the panel uses, so the tests hold
    // whatever the language or wording.
    static std::string Fill(const char* key, std::initializer_list<std::string_view> args) {
        return Localization::Format(Localization::Get(key), args);
    }
    std::unique_ptr<FightHarness> h;
};

TEST_F(ControlsPanelTest, PlayerTwosKickRebindsByATapAndAPressAndHoldsAfterARestart) {
    Tap("P2JumpKey");
    ASSERT_TRUE(panel()->capture());
    // Players are counted from 0 in the code and from 1 in widget names, so P2JumpKey belongs to
    // player 1 here.
    EXPECT_EQ(Message(), Fill("ControlsPressKey", {PlayerControls::DisplayName(1), Localization::Get("ControlsJump")}));
    Press(Key::K);
    EXPECT_FALSE(panel()->capture());
    EXPECT_EQ(PlayerControls::Of(1).KeyFor(Action::Jump), Key::K);
    // The lookup the other way round must follow too: K now leads to player 1, and the old key
    // Return leads to nobody, which is -1.
    EXPECT_EQ(PlayerControls::PlayerOfKey(Key::K, Action::Jump), 1) << "what the next match reads";
    EXPECT_EQ(PlayerControls::PlayerOfKey(Key::Return, Action::Jump), -1);
    EXPECT_EQ(panel()->KeyLabels[1][0]->text(), "K");
    Tap("ControlsClose");
    EXPECT_FALSE(panel()->IsOpen());

    // A restart: the same save folder, the table from its defaults, the
    // managers made again.
    const std::string folder = h->saveFolder();
    // The order matters. The bindings are saved and the prefs closed, then the table goes back to
    // its defaults, so the K found after loading can only have come from the save folder.
    Prefs::SaveAll();
    Prefs::Close();
    PlayerControls::ResetToDefaults();
    ASSERT_TRUE(Prefs::Open(folder));
    ControlsPrefs::Load();
    EXPECT_EQ(PlayerControls::Of(1).KeyFor(Action::Jump), Key::K);
    EXPECT_EQ(PlayerControls::Of(0), PlayerControls::Defaults(0));
}

TEST_F(ControlsPanelTest, AKeyOrButtonInUseIsRefusedWithAMessageAndNothingChanges) {
    struct Case {
        const char* widget;
        Key key;
        std::string message;
    };
    const std::string one = PlayerControls::DisplayName(0), two = PlayerControls::DisplayName(1);
    // In order: a key the other player uses, the same the other way round, a key the player
    // already uses for another action, a key no player may have, and Escape, which ends the
    // capture. All are refused, so the bindings stay at their defaults and each case starts from
    // the same state.
    const Case cases[] = {
        {"P1JumpKey", Key::Return, Fill("ControlsTakenByOther", {Localization::Get("KeyEnter"), two})},
        {"P2SuperKey", Key::Space, Fill("ControlsTakenByOther", {Localization::Get("KeySpace"), one})},
        {"P2SuperKey", Key::J, Fill("ControlsTakenByAction", {"J", Localization::Get("ControlsLeft")})},
        {"P1LeftKey", Key::F11, Fill("ControlsReserved", {"F11"})},
        {"P1LeftKey", Key::Escape, Localization::Get("ControlsCancelled")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.widget + std::string(" ") + std::string(KeyName(c.key)));
        Tap(c.widget);
        Press(c.key);
        EXPECT_EQ(Message(), c.message);
        EXPECT_FALSE(panel()->capture());
        EXPECT_TRUE(panel()->IsOpen()) << "Escape during a capture leaves the panel up";
        EXPECT_EQ(PlayerControls::Of(0), PlayerControls::Defaults(0));
        EXPECT_EQ(PlayerControls::Of(1), PlayerControls::Defaults(1));
    }
    EXPECT_FALSE(YesNoHandle::PopUpActive) << "the menu behind never took the back key";

    // A controller button: the same player's other action has it.
    Tap("P1SuperPad");
    // The press is set 0.05 s ahead, and the six frames after it carry the clock past that moment.
    // The last number picks the controller: 0 for player one, 1 for player two.
    ASSERT_TRUE(h->input().Parse(std::to_string(Time::time + 0.05) + " button a 0", "test"));
    h->Frames(6);
    // A is already player one's jump button, so the super power stays on Y.
    EXPECT_EQ(Message(), Fill("ControlsTakenByAction", {"A", Localization::Get("ControlsJump")}));
    EXPECT_EQ(PlayerControls::Of(0).ButtonFor(Action::Super), PadButton::Y);
}

TEST_F(ControlsPanelTest, DefaultsComeBackAndTheBackKeyClosesThePanel) {
    // One player changes a key and the other a controller button, so the reset has to cover both
    // players and both kinds of input.
    Tap("P1RightKey");
    Press(Key::D);
    ASSERT_EQ(PlayerControls::Of(0).KeyFor(Action::Right), Key::D);
    Tap("P2LeftPad");
    ASSERT_TRUE(h->input().Parse(std::to_string(Time::time + 0.05) + " button lshoulder 1", "test"));
    h->Frames(6);
    ASSERT_EQ(PlayerControls::Of(1).ButtonFor(Action::Left), PadButton::LeftShoulder);

    Tap("ControlsDefaults");
    EXPECT_EQ(PlayerControls::Of(0), PlayerControls::Defaults(0));
    EXPECT_EQ(PlayerControls::Of(1), PlayerControls::Defaults(1));
    // The reset reaches the prefs too, not just the table in memory. The keys are stored as one
    // list that starts with jump, so space comes first; had nothing been written, the empty
    // fallback would come back.
    EXPECT_EQ(Prefs::Plain().GetString("ControlsKeys1", ""), "space,left,right,up");
    EXPECT_EQ(Message(), Localization::Get("ControlsDefaultsDone"));

    // With no capture running, Escape closes the panel, where during a capture it would only
    // cancel that. The panel must use up the key, or the menu behind would act on it as well.
    Press(Key::Escape);
    EXPECT_FALSE(panel()->IsOpen());
    EXPECT_FALSE(YesNoHandle::PopUpActive) << "the title screen did not ask to quit";
    EXPECT_EQ(menu()->CurrentStage, MainMenuHandler::MenuStages::Start);
}

TEST_F(ControlsPanelTest, LargeTextScalesEveryLabelAndIsRememberedAcrossStarts) {
    // The harness from SetUp does not draw, so it is replaced by one that does; the font sizes are
    // read from the texts of the last drawn frame.
    h.reset();
    FightHarnessOptions drawn;
    drawn.render = true;
    Start(drawn);
    // Gives 0 for a text that was not drawn, so the check that the normal size is above 0 also
    // proves the title is on screen.
    auto fontOf = [this](const std::string& text) {
        for (const HeadlessBackend::DrawnText& t : h->backend()->lastFrameTexts())
            if (t.text == text) return t.fontSize;
        return 0.f;
    };
    h->Frames(2);
    const std::string title = Localization::Get("ControlsTitle");
    const float normal = fontOf(title);
    ASSERT_GT(normal, 0);
    EXPECT_EQ(panel()->TextSizeValue->text(), Localization::Get("TextSizeNormal"));

    Tap("TextSizeButton");
    h->Frames(2);
    EXPECT_EQ(TextSizeSetting::Current(), TextSizeSetting::TextSize::Large);
    EXPECT_EQ(panel()->TextSizeValue->text(), Localization::Get("TextSizeLarge"));
    EXPECT_NEAR(fontOf(title), normal * TextSizeSetting::LARGE_TEXT_SCALE, 1.0);
    EXPECT_EQ(Prefs::Plain().GetInt(TextSizeSetting::TEXT_SIZE_KEY, 0), 1);

    // The next start reads it back before any screen is drawn.
    const std::string folder = h->saveFolder();
    Prefs::SaveAll();
    Prefs::Close();
    // The scale is static and would survive the pretended restart, so it is set back by hand. Only
    // the saved setting can then make it large again.
    UiLabel::textScale = 1;
    ASSERT_TRUE(Prefs::Open(folder));
    TextSizeSetting::Start();
    EXPECT_EQ(TextSizeSetting::Current(), TextSizeSetting::TextSize::Large);
    EXPECT_FLOAT_EQ(UiLabel::textScale, TextSizeSetting::LARGE_TEXT_SCALE);

    // The same button switches back: with two sizes, the tap after Large gives Normal and a scale
    // of 1.
    Tap("TextSizeButton");
    EXPECT_FLOAT_EQ(UiLabel::textScale, 1.f);
}

}  // namespace
}  // namespace kav::test
