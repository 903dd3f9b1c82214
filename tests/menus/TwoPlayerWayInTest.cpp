// The way into a two-player match from the title screen: the picks in turn
// with their banner, owned eggs only, player one's egg tinted on player
// two's turn, the start countdown, the versus screen of both players and
// the two-player fight it leads to; the back button one turn at a time.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../fight/FightHarness.h"
#include "core/EggGuyData.h"
#include "core/EggRaceData.h"
#include "core/EggTypeManager.h"
#include "core/Localization.h"
#include "core/OpponentFacts.h"
#include "core/PlayerControls.h"
#include "core/TwoPlayerPicks.h"
#include "core/UserManager.h"
#include "fight/EggController.h"
#include "fight/GameManager.h"
#include "fight/MatchManager.h"
#include "menus/CharacterSelectionPanel.h"
#include "menus/EggCardHandler.h"
#include "menus/EggCardModel.h"
#include "menus/MainMenuHandler.h"
#include "menus/ManuEggCreationHelper.h"
#include "menus/TopBarGuiHandler.h"
#include "menus/VersusCardHandler.h"
#include "menus/VersusMainHandler.h"
#include "menus/YesNoHandle.h"
#include "platform/engine/Singleton.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiLabel.h"
#include "platform/ui/UiSprite.h"
#include "services/FacebookManager.h"

namespace kav::test {
namespace {

using Stages = MainMenuHandler::MenuStages;
using Mode = MatchManager::GameType;

// The tests boot the main menu in a FightHarness and drive it by widget names, screen taps and
// keys, letting simulated time pass between steps. Each turn takes the same path: OpenFirstRace,
// optionally ClickEgg, then the fight button, which hands over to player two or, on the second
// turn, starts the countdown. Results are read from the menu's own objects and from the static
// state of TwoPlayerPicks, MatchManager and OpponentFacts. That state outlives a harness, so
// TearDown puts it back for the next test.
class TwoPlayerWayIn : public ::testing::Test {
protected:
    void SetUp() override {
        // Static as well, so a value left by an earlier test would carry over; it has to be set
        // before the menu scene loads below.
        MainMenuHandler::FirstTimeMenu = true;  // the title screen, as at a start
        h = std::make_unique<FightHarness>();
        Prefs::Encrypted().SetBool(FacebookManager::SHOULD_SHOW_LOGIN_KEY, false);
        // egg() uses the catalogue without a null check, so the harness has to be made first.
        egg(1).SetIsBought(true);  // two eggs of the first race are owned
        ASSERT_TRUE(h->Load(MainMenuHandler::SCENE_NAME));
        h->RunFor(1.2f);
        // The helpers dereference menu() unchecked. A fatal failure in SetUp keeps the test body
        // from running, so they are not reached without a menu.
        ASSERT_NE(menu(), nullptr);
    }
    void TearDown() override {
        // The harness goes first, so its scene is gone before the statics it worked with are
        // reset.
        h.reset();
        MatchManager::CurrentGameMode = Mode::Single;
        TwoPlayerPicks::Cancel();
        OpponentFacts::Forget();
    }

    static MainMenuHandler* menu() { return Singleton<MainMenuHandler>::TryInstance(); }
    // Returns a reference into the catalogue, not a copy: the tests compare addresses such as
    // &egg(0) to tell which egg was picked.
    static EggGuyData& egg(int i) { return EggTypeManager::TryInstance()->EggRace[0].GuyList[static_cast<size_t>(i)]; }
    static ManuEggCreationHelper* eggPanel() { return menu()->CharacterSelectionRef->EggSelectionPanel.get(); }
    // A place past the end of the list gives null, which ClickEgg turns into a failed assertion.
    static EggCardHandler* eggCard(int place) {
        auto& cards = eggPanel()->EggCardHandlerList;
        return place < static_cast<int>(cards.size()) ? cards[static_cast<size_t>(place)].get() : nullptr;
    }
    static std::string Banner() { return menu()->TwoPlayerBannerLabel->text(); }
    static bool BannerShown() { return menu()->TwoPlayerBanner->activeInHierarchy(); }
    // Players count from 0 here, so PickTurn(1) is player two's banner. Built from the same text
    // key and display name as the game's, it holds in whichever language is active.
    static std::string PickTurn(int player) {
        return Localization::Format(Localization::Get("TwoPlayerPickTurn"), {PlayerControls::DisplayName(player)});
    }
    // Needs a card whose egg model has been made, so call it only with the egg panel open.
    static Color Tint(EggCardHandler* card) { return card->eggModelInstance->picture->color; }

    // A name that cannot be tapped is recorded by the input and reported here. The assertion
    // leaves only this helper; the calling test carries on with its next line.
    void Tap(const char* name) {
        h->input().TapNamed(name);
        h->Frames(3);
        ASSERT_FALSE(h->input().failed()) << h->input().failure();
    }
    /// A tap on the carousel's middle card opens its race (the first), whose
    /// remembered egg is taken over and opens the fight button.
    void OpenFirstRace() {
        h->RunFor(1.5f);
        // Fractions of the screen's width and height: a little left of the centre, at half height.
        h->input().Tap(0.45f, 0.5f);
        h->RunFor(2.f);
        ASSERT_EQ(menu()->CurrentStage, Stages::EggSelect);
        ASSERT_TRUE(h->RunUntil([] { return menu()->FightButtonIsOpen; }, 2));
        h->RunFor(0.6f);
    }
    // Raises the button's click event directly instead of tapping the screen, so it does not
    // matter where the card lies.
    void ClickEgg(int place) {
        ASSERT_NE(eggCard(place), nullptr);
        eggCard(place)->Button->onClick.Raise(eggCard(place)->Button.get());
        h->RunFor(1.2f);
    }

    std::unique_ptr<FightHarness> h;
};

TEST_F(TwoPlayerWayIn, ByWidgetNamesFromTheTitleToAStartedTwoPlayerFight) {
    Tap("PlayTwoPlayers");
    EXPECT_EQ(MatchManager::CurrentGameMode, Mode::Multi);
    EXPECT_EQ(menu()->CurrentStage, Stages::RaceSelect);
    EXPECT_TRUE(BannerShown());
    EXPECT_EQ(Banner(), PickTurn(0));
    // Player one's confirmation leads to another turn, so the button reads as next; on player
    // two's turn it reads as fight.
    EXPECT_EQ(menu()->FightButtonLabel->text(), Localization::Get("MenuNext"));

    OpenFirstRace();
    Tap("FightButton");  // player one fights with the chosen egg, the first
    EXPECT_EQ(TwoPlayerPicks::PlayerEgg(0), &egg(0));
    EXPECT_EQ(TwoPlayerPicks::Picker(), 1);
    EXPECT_EQ(menu()->CurrentStage, Stages::RaceSelect) << "player two starts from the carousel";
    EXPECT_EQ(Banner(), PickTurn(1));
    EXPECT_EQ(menu()->FightButtonLabel->text(), Localization::Get("MenuFight"));

    OpenFirstRace();
    ClickEgg(1);
    // During player two's turn a click still changes the shared chosen egg; confirming the pick
    // must put player one's egg back.
    EXPECT_EQ(UserManager::ChoosenEggGuy(), &egg(1));
    Tap("FightButton");
    ASSERT_TRUE(TwoPlayerPicks::Done());
    EXPECT_EQ(TwoPlayerPicks::PlayerEgg(1), &egg(1));
    EXPECT_EQ(UserManager::ChoosenEggGuy(), &egg(0)) << "player two's pick leaves player one's egg the chosen one";

    // The top bar counts down from ten; the menu stays until it is done.
    TopBarGuiHandler* bar = TopBarGuiHandler::TryInstance();
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->MultiButtonIsOpen);
    const std::string format = Localization::Get(TopBarGuiHandler::STARTING_IN_KEY);
    EXPECT_EQ(bar->MultiTimerLabel->text(), Localization::Format(format, {"10"}));
    // About 4.5 of the ten seconds are left after this, and the label shows 5: a started second
    // counts as a whole one.
    h->RunFor(5.5f);
    EXPECT_EQ(bar->MultiTimerLabel->text(), Localization::Format(format, {"5"}));
    EXPECT_FALSE(menu()->fightPressed());
    // 5.5 + 4.7 = 10.2 s, just past the end of the countdown.
    h->RunFor(4.7f);

    // Then the versus screen shows both players; player two is the opponent.
    VersusMainHandler* versus = Singleton<VersusMainHandler>::TryInstance();
    ASSERT_NE(versus, nullptr);
    ASSERT_TRUE(h->RunUntil([versus] { return versus->gameObject()->activeInHierarchy(); }, 1));
    EXPECT_EQ(versus->TitleLabel->key(), "VersusTwoPlayers");
    EXPECT_EQ(versus->PlayerCard->NameLabel->text(), PlayerControls::DisplayName(0));
    // A roll would have stacked up eleven cards by its end.
    EXPECT_EQ(versus->enemyCardCount(), 1) << "no opponent roll";
    EXPECT_EQ(OpponentFacts::OpponentEggGuy(), &egg(1));
    EXPECT_EQ(OpponentFacts::FirstName, PlayerControls::DisplayName(1));

    ASSERT_TRUE(h->RunUntilRoundStarted(20)) << "the arena loads and the round starts";
    EXPECT_EQ(MatchManager::CurrentGameMode, Mode::Multi);
    ASSERT_NE(h->player(), nullptr);
    ASSERT_NE(h->opponent(), nullptr);
    EXPECT_EQ(h->player()->SelectedEgg, &egg(0));
    EXPECT_EQ(h->opponent()->SelectedEgg, &egg(1));
}

TEST_F(TwoPlayerWayIn, PlayerTwosKickReboundOnTheControlsPanelIsTheKickOfTheNextMatch) {
    Tap("ControlsButton");
    Tap("P2JumpKey");
    h->input().PressKey(Key::K);
    h->Frames(2);
    Tap("ControlsClose");
    // Fatal, because the rest of the test is meaningless if the panel did not store the new key.
    ASSERT_EQ(PlayerControls::Of(1).KeyFor(PlayerControls::Action::Jump), Key::K);

    Tap("PlayTwoPlayers");
    OpenFirstRace();
    Tap("FightButton");
    OpenFirstRace();
    Tap("FightButton");
    // Longer than in the test above, since the ten-second countdown is part of this wait.
    ASSERT_TRUE(h->RunUntilRoundStarted(25));
    h->RunFor(1);
    EggController* two = h->opponent();
    ASSERT_NE(two, nullptr);
    // Taken from the running fight as the baseline for both eggs, so the checks need not name the
    // state.
    const auto resting = two->CurrentFlyState;

    h->input().PressKey(Key::Return);  // the old key is nobody's now
    h->RunFor(0.3f);
    EXPECT_EQ(two->CurrentFlyState, resting);
    h->input().PressKey(Key::K);
    h->RunFor(0.3f);
    EXPECT_EQ(two->CurrentFlyState, EggController::FlyState::WillDash);
    EXPECT_EQ(h->player()->CurrentFlyState, resting) << "player one's egg did not move";
}

TEST_F(TwoPlayerWayIn, PlayerTwoMayTakePlayerOnesEggTintedButNoEggThatIsNotOwned) {
    Tap("PlayTwoPlayers");
    OpenFirstRace();
    EXPECT_EQ(Tint(eggPanel()->SelectedCard.get()), Color::White()) << "player one's own pick is not tinted";
    Tap("FightButton");
    OpenFirstRace();
    EggCardHandler* taken = eggPanel()->SelectedCard.get();
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(taken->EggGuyInside, &egg(0));
    EXPECT_EQ(Tint(taken), TwoPlayerPicks::SAME_EGG_TINT);
    // The tint marks the taken egg alone, not the whole panel.
    EXPECT_EQ(Tint(eggCard(1)), Color::White());

    // An egg the player has not bought is not offered for sale here.
    const std::int32_t gold = UserManager::GoldCount();
    // SetUp bought only egg 1 for the test. A sale would show in one of three ways: a popup, a
    // moved selection or less gold.
    ClickEgg(2);
    EXPECT_FALSE(YesNoHandle::PopUpActive);
    EXPECT_EQ(eggPanel()->SelectedCard.get(), taken);
    EXPECT_EQ(UserManager::GoldCount(), gold);

    // The refused click left the selection on player one's egg, so this confirms the same egg
    // twice.
    Tap("FightButton");
    ASSERT_TRUE(TwoPlayerPicks::Done());
    EXPECT_TRUE(TwoPlayerPicks::SameEgg());
    EXPECT_TRUE(TwoPlayerPicks::TintsEgg(&egg(0), true)) << "player two's card on the versus screen";
}

TEST_F(TwoPlayerWayIn, BackGoesOneTurnBackAndStopsTheCountdown) {
    Tap("PlayTwoPlayers");
    OpenFirstRace();
    Tap("FightButton");
    OpenFirstRace();
    Tap("FightButton");
    ASSERT_TRUE(menu()->twoPlayerCountdown());
    TopBarGuiHandler* bar = TopBarGuiHandler::TryInstance();

    Tap("BackButton");
    EXPECT_FALSE(menu()->twoPlayerCountdown());
    EXPECT_FALSE(bar->MultiButtonIsOpen);
    // Only player two's pick is undone; player one's turn is not reopened until the next step
    // back.
    EXPECT_EQ(TwoPlayerPicks::Picker(), 1);
    EXPECT_EQ(TwoPlayerPicks::PlayerEgg(1), nullptr);
    EXPECT_EQ(menu()->CurrentStage, Stages::RaceSelect);
    // Longer than the full ten seconds, so a countdown that was only hidden would have run out by
    // now.
    h->RunFor(11);
    EXPECT_FALSE(menu()->fightPressed()) << "a stopped countdown never opens the versus screen";

    h->input().PressKey(Key::Escape);  // the back key does what the button does
    h->Frames(2);
    EXPECT_EQ(TwoPlayerPicks::Picker(), 0);
    EXPECT_EQ(menu()->CurrentStage, Stages::RaceSelect);
    EXPECT_EQ(Banner(), PickTurn(0));

    h->RunFor(1);
    // With player one picking there is no earlier turn, so this step leaves the two-player mode
    // altogether.
    Tap("BackButton");
    EXPECT_EQ(menu()->CurrentStage, Stages::Start);
    EXPECT_FALSE(TwoPlayerPicks::Active());
    EXPECT_FALSE(BannerShown());
    EXPECT_EQ(menu()->FightButtonLabel->text(), Localization::Get("MenuFight"));
}

}  // namespace
}  // namespace kav::test
