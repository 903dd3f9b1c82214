// The players' bindings in the plain store: what a rebinding refuses, what
// a stored list that cannot be trusted leaves, and that the bindings come
// back from the disk.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/ControlsPrefs.h"
#include "core/PlayerControls.h"
#include "platform/prefs/Prefs.h"

namespace kav::test {
namespace {

using Action = PlayerControls::Action;
using Result = ControlsPrefs::Result;

// Checks how the players' bindings are changed, stored and read back. ControlsPrefs decides on a
// rebinding and loads stored ones, PlayerControls holds the table in use, and Prefs is the store
// beneath. Table and store are shared by the whole process, so the fixture closes the one and
// resets the other around each test. The last test alone opens a folder on disk, and it calls Load
// after each reopening to bring the table in line with the store.
class ControlsPrefsTest : public ::testing::Test {
protected:
    // Does the same as TearDown, so a test elsewhere in the process that left bindings behind
    // can't change the results here.
    void SetUp() override {
        Prefs::Close();
        PlayerControls::ResetToDefaults();
    }
    void TearDown() override {
        Prefs::Close();
        PlayerControls::ResetToDefaults();
    }
};

TEST_F(ControlsPrefsTest, ARebindingIsRefusedWhenTheKeyOrButtonIsTaken) {
    struct Case {
        const char* what;
        int player;
        Action action;
        Key key;
        Result result;
    };
    // The rows rest on the defaults: Left is player one's left key and Return is player two's jump
    // key. The one row that binds stands last, so the rows before it meet the default table; a row
    // added after it would find K taken.
    const Case keys[] = {
        {"player two's jump key for player one", 0, Action::Jump, Key::Return, Result::TakenByOther},
        {"player one's left key for player two", 1, Action::Super, Key::Left, Result::TakenByOther},
        {"the same player's other action", 0, Action::Jump, Key::Left, Result::TakenByAction},
        {"the back key", 1, Action::Jump, Key::Escape, Result::Reserved},
        {"the full-screen key", 0, Action::Super, Key::F11, Result::Reserved},
        {"its own key again", 1, Action::Jump, Key::Return, Result::Unchanged},
        {"a free key", 1, Action::Jump, Key::K, Result::Bound},
    };
    for (const Case& c : keys) {
        SCOPED_TRACE(c.what);
        // Both players are copied before the call, since a refusal must leave the other player's
        // binding alone too.
        const PlayerControls::Binding one = PlayerControls::Of(0), two = PlayerControls::Of(1);
        EXPECT_EQ(ControlsPrefs::RebindKey(c.player, c.action, c.key), c.result);
        if (c.result == Result::Bound) {
            EXPECT_EQ(PlayerControls::Of(c.player).KeyFor(c.action), c.key);
        } else {
            EXPECT_EQ(PlayerControls::Of(0), one) << "a refusal changes nothing";
            EXPECT_EQ(PlayerControls::Of(1), two);
        }
    }
}

TEST_F(ControlsPrefsTest, ControllerButtonsClashOnlyOnTheSameController) {
    // Different pads: both players may fight with A.
    EXPECT_EQ(ControlsPrefs::RebindButton(1, Action::Super, PadButton::A), Result::TakenByAction);
    EXPECT_EQ(ControlsPrefs::RebindButton(1, Action::Super, PadButton::X), Result::Bound);
    // X is now in use on player two's pad, and player one still gets it on another pad.
    EXPECT_EQ(ControlsPrefs::RebindButton(0, Action::Super, PadButton::X), Result::Bound);

    // On one pad the other player's button is taken.
    PlayerControls::Binding two = PlayerControls::Of(1);
    // From here both players share a pad. The new buttons leave out A, so the refusal of A below
    // can come only from player one's binding.
    two.pad = PlayerControls::Of(0).pad;
    two.buttons = {PadButton::B, PadButton::LeftShoulder, PadButton::RightShoulder, PadButton::Start};
    PlayerControls::Set(1, two);
    EXPECT_EQ(ControlsPrefs::RebindButton(1, Action::Jump, PadButton::A), Result::TakenByOther);
    // B is the first of the four buttons, the place of Jump, and the refused call left it there.
    EXPECT_EQ(PlayerControls::Of(1).ButtonFor(Action::Jump), PadButton::B);
}

TEST_F(ControlsPrefsTest, StoredListsAreTakenWholeOrNotAtAll) {
    struct Case {
        const char* stored;
        Key jump;
    };
    // The first name in a list is the jump key. In the refused lists that are not empty it is the
    // valid "k", so getting Return shows that the whole list was dropped and not just the bad
    // name.
    const Case cases[] = {
        {"k,j,l,i", Key::K},
        {"K,J,L,I", Key::K},             // names in capitals read the same
        {"k,j,l", Key::Return},          // too few
        {"k,j,l,i,u", Key::Return},      // too many
        {"k,k,l,i", Key::Return},        // one key twice
        {"k,nothing,l,i", Key::Return},  // not a key
        {"", Key::Return},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        Prefs::Plain().SetString("ControlsKeys2", c.stored);
        // The rows share one table. The third row follows one that set K, so Load has to put the
        // default back when it refuses a list, not leave the table as it was.
        ControlsPrefs::Load();
        EXPECT_EQ(PlayerControls::Of(1).KeyFor(Action::Jump), c.jump);
        // The stored list belongs to player two, so player one stays at the defaults whatever it
        // holds.
        EXPECT_EQ(PlayerControls::Of(0), PlayerControls::Defaults(0));
    }
    Prefs::Plain().SetInt("ControlsPad2", 9);
    ControlsPrefs::Load();
    EXPECT_EQ(PlayerControls::Of(1).pad, PlayerControls::Defaults(1).pad) << "a controller slot that does not exist";
}

TEST_F(ControlsPrefsTest, BindingsComeBackFromTheDiskAndDefaultsReplaceThem) {
    // mkdtemp replaces the X's in place, so it needs a writable string, and the real folder name
    // is known only after the call.
    std::string pattern = (std::filesystem::temp_directory_path() / "kavrona-controls-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const std::string dir = pattern;
    ASSERT_TRUE(Prefs::Open(dir));
    // No save is called for, so the rebinding has to reach the disk by itself or when the store
    // closes.
    ASSERT_EQ(ControlsPrefs::RebindKey(1, Action::Jump, Key::K), Result::Bound);
    ASSERT_EQ(ControlsPrefs::RebindButton(0, Action::Super, PadButton::RightShoulder), Result::Bound);

    // A restart: the table starts from the defaults and reads the store.
    Prefs::Close();
    // Without the reset the new bindings would still be in memory, and the checks below would pass
    // without the disk.
    PlayerControls::ResetToDefaults();
    ASSERT_TRUE(Prefs::Open(dir));
    ControlsPrefs::Load();
    EXPECT_EQ(PlayerControls::Of(1).KeyFor(Action::Jump), Key::K);
    EXPECT_EQ(PlayerControls::Of(0).ButtonFor(Action::Super), PadButton::RightShoulder);
    // Left was not rebound, so it must come back with its default beside the changed jump key.
    EXPECT_EQ(PlayerControls::Of(1).KeyFor(Action::Left), Key::J);

    ControlsPrefs::RestoreDefaults();
    Prefs::Close();
    ASSERT_TRUE(Prefs::Open(dir));
    // The table already holds the defaults here; if the store had kept K, this load would bring it
    // back and the checks would fail.
    ControlsPrefs::Load();
    EXPECT_EQ(PlayerControls::Of(0), PlayerControls::Defaults(0));
    EXPECT_EQ(PlayerControls::Of(1), PlayerControls::Defaults(1));
    // The store is closed first, so the folder isn't removed under open files.
    Prefs::Close();
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace kav::test
