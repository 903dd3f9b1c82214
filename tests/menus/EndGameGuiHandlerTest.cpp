// The end-of-match screen through the fight harness: a match played to its
// end by the clock, the panel that pays it row by row, the wallet, the
// collect-coins objective, the rating prompt and the two leaving buttons.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../fight/FightHarness.h"
#include "core/EggGuyData.h"
#include "core/EggRaceData.h"
#include "core/PlayerLevel.h"
#include "core/UserManager.h"
#include "menus/CoinFlight.h"
#include "menus/EndGameGuiHandler.h"
#include "menus/MainMenuHandler.h"
#include "objectives/ObjManager.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Template.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiLabel.h"
#include "platform/ui/UiPanel.h"

namespace kav::test {
namespace {

int matchesStarted = 0;
void CountMatchStart() { ++matchesStarted; }

class EndScreen : public ::testing::Test {
protected:
    void SetUp() override {
        matchesStarted = 0;
        h = std::make_unique<FightHarness>();
        MatchManager::GameStarted.Subscribe(&CountMatchStart);
    }
    void TearDown() override {
        MatchManager::GameStarted.Unsubscribe(&CountMatchStart);
        h.reset();
    }

    static EndGameGuiHandler* screen() { return Singleton<EndGameGuiHandler>::TryInstance(); }
    static std::string Text(const char* name) {
        const UiLookup::Result r = UiLookup::Find(name);
        const auto* label = r.widget ? dynamic_cast<const UiLabel*>(r.widget) : nullptr;
        return label ? label->text() : "<no label " + std::string(name) + ">";
    }
    static bool Tappable(const char* name) { return UiLookup::Find(name).status == UiLookup::Status::Found; }

    // Ends the running round by the clock with the player ahead or behind.
    void TimeOut(bool playerAhead) {
        h->player()->SetHealth(h->player()->MaxHealth * (playerAhead ? 1.f : 0.2f));
        h->opponent()->SetHealth(h->opponent()->MaxHealth * 0.5f);
        h->fight()->timeRemainig = 0.001f;
        h->Frame();
    }
    void NextRound() {
        Ref<GameManager> old(h->fight());
        ASSERT_TRUE(h->RunUntil([&] { return !old && h->fight() && GameManager::GameInProgress; }, 15));
    }
    // Plays a match of two rounds to the player (or the computer), then sets
    // the match's figures the way the fight would have counted them.
    void PlayMatch(bool won, int combo, int firstHits = 0, int kicks = 0, int coins = 0) {
        ASSERT_TRUE(h->Load());
        ASSERT_TRUE(h->RunUntilRoundStarted());
        TimeOut(won);
        NextRound();
        TimeOut(won);
        MatchManager::MaxCombo = combo;
        MatchManager::FirstHitCount = firstHits;
        MatchManager::PerfectHitCount = kicks;
        MatchManager::CollectedGold = coins;
    }
    // Runs to the moment the panel comes up (the match's game-ended event).
    void RunToScreen() {
        ASSERT_TRUE(h->RunUntil([] { return screen() && screen()->EndGamePanel->activeSelf(); }, 10));
    }
    void RunToCounted() {
        RunToScreen();
        ASSERT_TRUE(h->RunUntil([] { return screen()->countingDone(); }, 20));
    }

    std::unique_ptr<FightHarness> h;
};

TEST_F(EndScreen, AWonMatchWithComboFourPays696CreditedAtOnceAndCountedOnceTowardCoins) {
    PlayMatch(true, 4);
    const int goldBefore = UserManager::GoldCount();
    RunToScreen();
    // Credited and saved before the rows have counted: quitting now loses nothing.
    EXPECT_EQ(UserManager::GoldCount(), goldBefore + 696);
    // The fight's top bar takes the payout: drawn over the screen's curtain,
    // its counter held at the gold before until the coins fly.
    EXPECT_EQ(Text("Gold_Count"), std::to_string(goldBefore));
    EXPECT_EQ(UiLookup::Find("GoldCounterLabel").status, UiLookup::Status::Hidden);
    // The objectives tab would lie over the board.
    EXPECT_EQ(UiLookup::Find("ObjectivesButton").status, UiLookup::Status::Hidden);
    const UiPanel* bar = UiPanel::Of(UiLookup::Find("Gold_Count").widget->gameObject());
    const UiPanel* panel = UiPanel::Of(screen()->EndGamePanel.get());
    ASSERT_TRUE(bar && panel);
    EXPECT_GT(bar->depth, panel->depth);
    EXPECT_LT(bar->depth, EndGameGuiHandler::COIN_FLIGHT_DEPTH);
    EXPECT_NE(Text("TotalLabel"), "696");
    Prefs::Close();
    Prefs::Open(h->saveFolder());
    EXPECT_EQ(UserManager::GoldCount(), goldBefore + 696);

    // The bar started after the screen came up: the new balance waits.
    h->RunFor(1.0f);
    EXPECT_FALSE(screen()->countingDone());
    EXPECT_EQ(Text("Gold_Count"), std::to_string(goldBefore));
    ASSERT_TRUE(h->RunUntil([] { return screen()->countingDone(); }, 20));
    // Counted once toward the collect-coins objective (the objectives' own
    // rewards add to it too, from the next frame on).
    EXPECT_EQ(ObjManager::Counter(ObjectiveHolder::ObjTypes::CollectXCoins), 696);
    EXPECT_EQ(Text("WinPriceLabel"), "600");
    EXPECT_EQ(Text("FirstHitPriceLabel"), "0");
    EXPECT_EQ(Text("ComboPriceLabel"), "96");
    EXPECT_EQ(Text("TotalLabel"), "696");
    EXPECT_EQ(Text("EndGameTitle"), "VICTORY!");
    EXPECT_TRUE(UiLookup::Find("RacePicture").widget->isVisible());
    EXPECT_EQ(UiLookup::Find("EggPicture").status, UiLookup::Status::Hidden);

    h->RunFor(0.5f);
    EXPECT_GT(screen()->Coins->flyingCount(), 0);
    ASSERT_TRUE(h->RunUntil([] { return screen()->Coins->done(); }, 10));
    EXPECT_EQ(screen()->Coins->landedCount(), EndGameGuiHandler::FLYING_COIN_COUNT);
    EXPECT_TRUE(h->RunUntil([] { return Text("Gold_Count") == std::to_string(UserManager::GoldCount()); }, 3));
    EXPECT_EQ(Prefs::Plain().GetInt(EndGameGuiHandler::GAME_OVER_COUNT_KEY, 0), 2);
}

TEST_F(EndScreen, ALostMatchWithComboOnePaysSixAndShowsTheCrackedEgg) {
    PlayMatch(false, 1);
    const int goldBefore = UserManager::GoldCount();
    RunToCounted();
    EXPECT_EQ(Text("TotalLabel"), "6");
    EXPECT_EQ(Text("WinPriceLabel"), "0");
    EXPECT_EQ(Text("EndGameTitle"), "DEFEAT");
    EXPECT_EQ(UserManager::GoldCount(), goldBefore + 6);
    EXPECT_TRUE(UiLookup::Find("EggPicture").widget->isVisible());
    EXPECT_EQ(UiLookup::Find("RacePicture").status, UiLookup::Status::Hidden);
}

TEST_F(EndScreen, NothingEarnedReadsZeroAndNoCoinFlies) {
    PlayMatch(false, 0);
    const int goldBefore = UserManager::GoldCount();
    RunToScreen();
    int mostFlying = 0;
    ASSERT_TRUE(h->RunUntil([&] {
        mostFlying = std::max(mostFlying, screen()->Coins->flyingCount());
        return screen()->countingDone();
    }, 20));
    EXPECT_EQ(UserManager::GoldCount(), goldBefore);
    EXPECT_EQ(ObjManager::Counter(ObjectiveHolder::ObjTypes::CollectXCoins), 0);
    h->RunFor(3);
    mostFlying = std::max(mostFlying, screen()->Coins->flyingCount());
    EXPECT_EQ(Text("TotalLabel"), "0");
    EXPECT_EQ(mostFlying, 0);
    EXPECT_EQ(screen()->Coins->landedCount(), 0);
}

TEST_F(EndScreen, ALevelOnePlayerSeesOnlyTheMainMenuButtonALevelTwoPlayerBoth) {
    for (int level : {1, 2}) {
        SCOPED_TRACE("level " + std::to_string(level));
        h.reset();
        h = std::make_unique<FightHarness>();
        PlayerLevel::Set(level);
        PlayMatch(true, 0);
        RunToCounted();
        h->RunFor(EndGameGuiHandler::BUTTON_SLIDE_SECONDS * 1.5f);
        EXPECT_TRUE(Tappable("MainMenuButton"));
        EXPECT_EQ(Tappable("NextFightButton"), level > 1);
    }
}

// The objective tracker checks the frame after the buttons appear, not at the match's end.
bool countingDoneAtCheck = false;
int checks = 0;
void RecordCheck() {
    ++checks;
    if (EndGameGuiHandler* s = Singleton<EndGameGuiHandler>::TryInstance()) countingDoneAtCheck = s->countingDone();
}

TEST_F(EndScreen, ObjectivesAreCheckedTheFrameAfterTheButtonsAppear) {
    PlayMatch(true, 2);
    checks = 0;
    countingDoneAtCheck = false;
    ObjManager::MissionDataChanged.Subscribe(&RecordCheck);
    RunToScreen();
    EXPECT_EQ(checks, 0);
    ASSERT_TRUE(h->RunUntil([] { return screen()->countingDone(); }, 20));
    EXPECT_EQ(checks, 0);
    h->Frame();
    ObjManager::MissionDataChanged.Unsubscribe(&RecordCheck);
    EXPECT_GE(checks, 1);
    EXPECT_TRUE(countingDoneAtCheck);
}

TEST_F(EndScreen, TheStoreRatingIsAskedForAtTheFourthNinthAndFourteenthFinishedMatch) {
    ASSERT_TRUE(h->Load());
    auto screenTemplate = Resources::Load<Template>(EndGameGuiHandler::TEMPLATE_NAME);
    std::vector<int> asked;
    for (int finished = 1; finished <= 15; ++finished) {
        // Before this match ends, "GameOverCount" holds the matches finished so far plus one.
        Prefs::Plain().SetInt(EndGameGuiHandler::GAME_OVER_COUNT_KEY, finished);
        Log::StartCapture();
        GameObject* o = screenTemplate->Instantiate();
        o->GetComponent<EndGameGuiHandler>()->ShowEndGameScreen();
        if (Log::CapturedContains("Store RATING popped for REVIEW")) asked.push_back(finished);
        EXPECT_EQ(Prefs::Plain().GetInt(EndGameGuiHandler::GAME_OVER_COUNT_KEY, 0), finished + 1);
        GameObject::Destroy(o);
        h->Frame();
    }
    EXPECT_EQ(asked, (std::vector<int>{4, 9, 14}));
}

TEST_F(EndScreen, NextFightStartsTheNextMatchAndATiredEggPaysItsCoolingFirst) {
    PlayerLevel::Set(3);
    PlayMatch(true, 0);
    EggGuyData* egg = UserManager::ChoosenEggGuy();
    ASSERT_TRUE(egg && egg->Race);
    const int clean = egg->Race->EnergyNeededToClean;
    egg->SetCurrentHeat(1);
    UserManager::SetEnergyCount(clean - 1);
    RunToCounted();
    EXPECT_TRUE(screen()->EnergyNeeded);
    EXPECT_TRUE(screen()->EnergyNeededGroup->activeInHierarchy());
    EXPECT_EQ(Text("EnergyNeededToCoolLabel"), std::to_string(clean));
    h->RunFor(1);
    matchesStarted = 0;

    // Too little energy: the store's energy page, and no fight.
    Log::StartCapture();
    h->input().TapNamed("NextFightButton");
    h->RunFor(2);
    EXPECT_TRUE(Log::CapturedContains("Store: the energy page opens (1 energy short)"));
    EXPECT_EQ(matchesStarted, 0);
    EXPECT_TRUE(h->match()->toReset);
    EXPECT_EQ(UserManager::EnergyCount(), clean - 1);
    EXPECT_FLOAT_EQ(egg->CurrentHeat(), 1);

    // Enough: the player closes the store; the cooling is paid, the egg is
    // cool and the next match starts.
    h->input().TapNamed("StoreCloseButton");
    h->Frames(4);
    UserManager::SetEnergyCount(clean + 2);
    h->input().TapNamed("NextFightButton");
    ASSERT_TRUE(h->RunUntil([] { return matchesStarted > 0; }, 20));
    EXPECT_EQ(UserManager::EnergyCount(), 2);
    // The new match's start heats the egg by one fight.
    EXPECT_NEAR(egg->CurrentHeat(), egg->HeatPerEnergy, 1e-5f);
    EXPECT_FALSE(h->match()->toReset);
    EXPECT_EQ(h->match()->RoundCount, 1);
}

TEST_F(EndScreen, TheMainMenuButtonLeadsBackToTheMenuOnItsRaceCarousel) {
    PlayMatch(false, 0);
    RunToCounted();
    h->RunFor(1);
    MainMenuHandler::FirstTimeMenu = false;  // the menu was shown before the match
    ASSERT_TRUE(Tappable("MainMenuButton")) << UiLookup::Find("MainMenuButton").why;
    h->input().TapNamed("MainMenuButton");
    ASSERT_TRUE(h->RunUntil([] { return Singleton<MainMenuHandler>::TryInstance() != nullptr; }, 5));
    h->Frames(2);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "MainMenu01");
    EXPECT_EQ(Singleton<MainMenuHandler>::TryInstance()->CurrentStage, MainMenuHandler::MenuStages::RaceSelect);
    EXPECT_TRUE(!h->match() || h->match()->toReset) << "the match was left";
    MainMenuHandler::FirstTimeMenu = true;
}

class EndlessEndScreen : public EndScreen {
protected:
    // An endless run in which two chickens and one duck were cracked.
    void PlayRun() {
        MatchManager::CurrentGameMode = MatchManager::GameType::Endless;
        ASSERT_TRUE(h->Load());
        ASSERT_TRUE(h->RunUntilRoundStarted());
        MatchManager::EndlessCrackCounts.assign(MatchManager::EndlessCrackCounts.size(), 0);
        MatchManager::EndlessCrackCounts[0] = 2;
        MatchManager::EndlessCrackCounts[1] = 1;
        MatchManager::EndlessTotalEggCount = 3;
        h->player()->SetReducedHealth(0);
        RunToCounted();
        h->RunFor(1);
    }
};

TEST_F(EndlessEndScreen, TwoChickensAndADuckPay412AndNothingTowardCoins) {
    const int goldBefore = UserManager::GoldCount();
    PlayRun();
    EXPECT_EQ(Text("TotalLabel"), "412");
    EXPECT_EQ(UserManager::GoldCount(), goldBefore + 412);
    const std::string names = Text("EndlessModeLabel");
    EXPECT_EQ(names.rfind("Chicken x 2\nDuck x 1\n", 0), 0u) << names;
    EXPECT_NE(names.find("\nEndless bonus"), std::string::npos) << names;
    const std::string amounts = Text("EndlessModeAmonthLabel");
    EXPECT_EQ(amounts.rfind("240\n160\n0", 0), 0u) << amounts;
    EXPECT_NE(amounts.find("\n%3"), std::string::npos) << amounts;
    EXPECT_EQ(ObjManager::Counter(ObjectiveHolder::ObjTypes::CollectXCoins), 0);
    // The next run's price, shown beside the energy icon; the button shows at level 1 too.
    EXPECT_EQ(Text("EnergyNeededToCoolLabel"), std::to_string(MatchManager::EndlessModePrice));
    EXPECT_TRUE(Tappable("NextFightButton"));
}

TEST_F(EndlessEndScreen, TheNextRunCostsItsEnergyAndRestartsTheWaitForAFreeRun) {
    PlayRun();
    Prefs::Encrypted().SetLong(EndGameGuiHandler::LAST_ENDLESS_TIME_KEY, 0);
    UserManager::SetEnergyCount(MatchManager::EndlessModePrice - 1);
    matchesStarted = 0;
    h->input().TapNamed("NextFightButton");
    h->RunFor(2);
    EXPECT_EQ(matchesStarted, 0);
    EXPECT_EQ(Prefs::Encrypted().GetLong(EndGameGuiHandler::LAST_ENDLESS_TIME_KEY, -1), 0);

    h->input().TapNamed("StoreCloseButton");
    h->Frames(4);
    UserManager::SetEnergyCount(MatchManager::EndlessModePrice + 1);
    h->input().TapNamed("NextFightButton");
    ASSERT_TRUE(h->RunUntil([] { return matchesStarted > 0; }, 20));
    EXPECT_EQ(UserManager::EnergyCount(), 1);
    EXPECT_EQ(Prefs::Encrypted().GetLong(EndGameGuiHandler::LAST_ENDLESS_TIME_KEY, -1), StoreManager::GetEpochTime());
}

}  // namespace
}  // namespace kav::test
