// The top bar in the main menu through the fight harness: its counters
// counting, the objectives tab, the store buttons, the start countdown, the
// coin points it publishes, and the leaderboard badge's rules.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../fight/FightHarness.h"
#include "core/LeaderboardRanks.h"
#include "core/StoreOpener.h"
#include "core/UserManager.h"
#include "menus/LeaderBoardMiniHandler.h"
#include "menus/MainMenuHandler.h"
#include "menus/ObjectiveCardFiller.h"
#include "menus/TopBarGuiHandler.h"
#include "objectives/ObjManager.h"
#include "platform/base/Log.h"
#include "platform/engine/Singleton.h"
#include "platform/sdk/RecordingAnalytics.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiLabel.h"
#include "platform/ui/UiSprite.h"

namespace kav::test {
namespace {

// Stands in as the store for as long as the object lives: the constructor installs it, the
// destructor takes it out again. It opens nothing and drops the Closed callback without calling
// it, so code that waits for the store to close would wait on.
class PageRecorder final : public StoreOpener {
public:
    PageRecorder() { Install(this); }
    ~PageRecorder() override { Uninstall(this); }
    void InitWithType(StoreItemType page, Closed, int needed) override { requests.push_back({page, needed}); }
    std::vector<std::pair<StoreItemType, int>> requests;
};

// Answers ranking questions with the values it was built with. It makes itself current in the
// constructor body, when its members are already set. The destructor leaves no current ranking
// instead of restoring an earlier one, so two of these must not overlap.
class FixedRanks final : public LeaderboardRanks {
public:
    FixedRanks(bool ready, std::int32_t rank, std::string text) : ready_(ready), rank_(rank), text_(std::move(text)) {
        SetCurrent(this);
    }
    ~FixedRanks() override { SetCurrent(nullptr); }
    bool RankingsReady() const override { return ready_; }
    std::int32_t HighestRank() const override { return rank_; }
    std::string FormattedHighestRank() const override { return text_; }

private:
    bool ready_;
    std::int32_t rank_;
    std::string text_;
};

class TopBar : public ::testing::Test {
protected:
    void SetUp() override {
        h = std::make_unique<FightHarness>();
        // The wallet is emptied before the scene loads, so the bar starts from zero. The counter
        // tests depend on that, as a first rise from zero is shown at once and not counted up.
        UserManager::SetGoldCount(0);
        UserManager::SetEnergyCount(0);
        ASSERT_TRUE(h->Load(MainMenuHandler::SCENE_NAME));
        ASSERT_NE(bar(), nullptr) << "the main menu has no top bar";
        h->RunFor(1.2f);
    }
    void TearDown() override { h.reset(); }

    static TopBarGuiHandler* bar() { return TopBarGuiHandler::TryInstance(); }
    // std::stoi throws when the text does not start with a number, so an empty label fails the
    // test instead of reading as 0.
    static int Shown(const Ref<UiLabel>& label) { return std::stoi(label->text()); }
    static float TabHeight() { return bar()->ObjectivesButton->gameObject()->transform.localPosition().y; }
    // Three frames let the tap reach its button. A slide takes longer, so tests that check a
    // resting height run on for another 1.2 s.
    void Tap(const char* name) {
        h->input().TapNamed(name);
        h->Frames(3);
    }
    std::size_t Credits(const char* name) const { return analytics.Find(Analytics::CUSTOM, name).size(); }

    // Declared ahead of the harness, so it exists before SetUp builds the harness and outlives it
    // after TearDown.
    RecordingAnalytics analytics;
    std::unique_ptr<FightHarness> h;
};

TEST(TopBarCounterSteps, StepTimeAndSizeFollowTheDifference) {
    struct Case {
        std::int32_t diff;
        float maxDuration, stepTime, stepSize;
    };
    const Case cases[] = {
        {100, 2, 0.033f, 1.65f},  // the fastest step, more than one a step
        {40, 2, 0.05f, 1.f},      // one by one, as fast as the time allows
        {10, 2, 0.1f, 1.f},       // the slowest step, never less than one
        {1000, 3, 0.033f, 11.f},
    };
    for (const Case& c : cases) {
        const auto steps = TopBarGuiHandler::StepsFor(c.diff, c.maxDuration);
        EXPECT_NEAR(steps.stepTime, c.stepTime, 1e-5f) << c.diff;
        EXPECT_NEAR(steps.stepSize, c.stepSize, 1e-4f) << c.diff;
    }
}

TEST_F(TopBar, CountersShowTheWalletAtOnceFromZeroAndOnADecrease) {
    UserManager::SetGoldCount(10);
    h->Frame();
    EXPECT_EQ(bar()->Gold_Count->text(), "10");
    UserManager::SetGoldCount(110);
    // Long enough for the count to 110 to finish, so the drop to 50 starts from a counter at rest.
    h->RunFor(3);
    UserManager::SetGoldCount(50);
    h->Frame();
    EXPECT_EQ(bar()->Gold_Count->text(), "50");
}

TEST_F(TopBar, AnIncreaseCountsUpInSmallStepsToTheWallet) {
    // Starting at 10 matters: from zero the new amount would appear at once and there would be no
    // count to watch.
    UserManager::SetGoldCount(10);
    h->Frame();
    UserManager::SetGoldCount(110);
    h->Frame();
    EXPECT_EQ(Shown(bar()->Gold_Count), 11);  // 10 + 1.65, whole part
    // About 30 steps fit into this second, which puts the counter near 10 + 30 × 1.65 = 59.5. The
    // bounds below leave wide room on both sides.
    h->RunFor(1);
    // About one 1.65 step every 0.033 s (two frames of 1/60 s).
    EXPECT_GT(Shown(bar()->Gold_Count), 30);
    EXPECT_LT(Shown(bar()->Gold_Count), 110);
    // The rise of 100 needs 61 steps of 1.65, about 2 s, so 2.5 s in all is enough to arrive.
    h->RunFor(1.5f);
    EXPECT_EQ(Shown(bar()->Gold_Count), 110);
}

TEST_F(TopBar, GoldAndEnergyCountTogether) {
    UserManager::SetGoldCount(10);
    UserManager::SetEnergyCount(5);
    h->Frame();
    UserManager::SetGoldCount(110);
    UserManager::SetEnergyCount(65);
    h->RunFor(0.4f);
    // Each counter must be past its first step, which shows that neither animation waits for the
    // other to end.
    EXPECT_GT(Shown(bar()->Gold_Count), 11);
    EXPECT_GT(Shown(bar()->Energy_Count), 6);
    // A newer gold animation replaces the older one; energy runs on.
    UserManager::SetGoldCount(300);
    h->RunFor(3);
    // The count to 110 was still running when 300 was set. Had it gone on beside the new one, the
    // two would have written to the same label.
    EXPECT_EQ(Shown(bar()->Gold_Count), 300);
    EXPECT_EQ(Shown(bar()->Energy_Count), 65);
}

TEST_F(TopBar, TheTabTogglesAndIsCreditedOnlyWhenItOpens) {
    ASSERT_FALSE(bar()->ObjectiveIsOpen);
    Tap("ObjectivesButton");
    h->RunFor(1.2f);
    EXPECT_TRUE(bar()->ObjectiveIsOpen);
    EXPECT_FLOAT_EQ(TabHeight(), TopBarGuiHandler::ObjectiveOpenY);
    EXPECT_TRUE(bar()->ObjBackGroundShadow->gameObject()->activeInHierarchy());
    EXPECT_EQ(Credits("Button:ObjectiveButtonClick"), 1u);
    // Its arrow points up, the way back.
    EXPECT_FLOAT_EQ(bar()->ObjectivesArrow->transform.localEulerAngles().z, 90);
    // The open tab shows the three current objectives, in order.
    ObjManager* objectives = ObjManager::TryInstance();
    ASSERT_NE(objectives, nullptr);
    const Ref<GameObject>* cards[] = {&bar()->ObjFiller1, &bar()->ObjFiller2, &bar()->ObjFiller3};
    for (std::size_t i = 0; i < 3; ++i) {
        ASSERT_TRUE(cards[i]->get() && (*cards[i])->activeInHierarchy()) << i;
        const auto* card = (*cards[i])->GetComponent<ObjectiveCardFiller>();
        ASSERT_NE(card, nullptr) << i;
        EXPECT_EQ(card->ObjectiveInside, objectives->CurrentObjectiveList[i]) << i;
    }

    // The shadow behind the open tab doubles as its close button. It is active only while the tab
    // is open, so this tap has to come after the slide.
    Tap("ObjBackGroundShadow");
    h->RunFor(1.2f);
    EXPECT_FALSE(bar()->ObjectiveIsOpen);
    EXPECT_FLOAT_EQ(TabHeight(), TopBarGuiHandler::ObjectiveCloseY);
    EXPECT_FALSE(bar()->ObjBackGroundShadow->gameObject()->activeInHierarchy());
    // Still one credit: closing adds none.
    EXPECT_EQ(Credits("Button:ObjectiveButtonClick"), 1u);
    EXPECT_FLOAT_EQ(bar()->ObjectivesArrow->transform.localEulerAngles().z, -90);
}

// The menu shakes the tab a moment after a login; a shake that lands while
// the tab slides open must not pull it back to where the slide began.
TEST_F(TopBar, AShakeNeverUndoesTheTabsSlide) {
    Tap("ObjectivesButton");
    // Short of the 1.2 s given to a whole slide, so the shake starts while the tab is moving.
    h->RunFor(0.3f);
    bar()->ShakeObjectiveTap();
    h->RunFor(2.5f);
    EXPECT_FLOAT_EQ(TabHeight(), TopBarGuiHandler::ObjectiveOpenY);
    bar()->ShakeObjectiveTap();
    h->RunFor(2.5f);
    EXPECT_FLOAT_EQ(TabHeight(), TopBarGuiHandler::ObjectiveOpenY) << "an open tab is not shaken";

    // Closes the tab again, since only a closed tab reacts to the shake.
    Tap("ObjectivesButton");
    h->RunFor(1.2f);
    bar()->ShakeObjectiveTap();
    // Stops in the middle of the shake. The resting height alone could not tell a shake that ended
    // well from one that never ran.
    h->RunFor(0.5f);
    EXPECT_LT(TabHeight(), TopBarGuiHandler::ObjectiveCloseY) << "the closed tab is shaken";
    h->RunFor(2);
    EXPECT_FLOAT_EQ(TabHeight(), TopBarGuiHandler::ObjectiveCloseY);
}

TEST_F(TopBar, TheTabStaysClosedWhileTheLevelUpCardIsShown) {
    ObjManager* objectives = ObjManager::TryInstance();
    ASSERT_NE(objectives, nullptr);
    ASSERT_NE(objectives->CurrentObjectiveList[0], nullptr);
    // A copy, so the event's argument does not depend on what the list holds once the level-up is
    // handled.
    const ObjectiveHolder finished = *objectives->CurrentObjectiveList[0];
    ObjManager::LevelComplete.Raise(finished);
    h->RunFor(0.2f);
    ASSERT_TRUE(bar()->LevelUpCardShown());
    // Both ways to open the tab are tried while the card is up, the direct call and the button.
    bar()->OpenObjectivesTab(true, 1);
    Tap("ObjectivesButton");
    h->RunFor(1.2f);
    EXPECT_FALSE(bar()->ObjectiveIsOpen);
    EXPECT_FLOAT_EQ(TabHeight(), TopBarGuiHandler::ObjectiveCloseY);
}

TEST_F(TopBar, TheCountersOpenTheirStorePages) {
    // Installed only now, with the menu already running, and removed at the end of the test before
    // TearDown drops the harness.
    PageRecorder store;
    Tap("EnergyButton");
    Tap("CoinButton");
    ASSERT_EQ(store.requests.size(), 2u);
    EXPECT_EQ(store.requests[0], std::make_pair(StoreItemType::EnergyPack, 0));
    EXPECT_EQ(store.requests[1], std::make_pair(StoreItemType::GoldPack, 0));
    EXPECT_EQ(Credits("Button:EnergyButtonClick"), 1u);
    EXPECT_EQ(Credits("Button:CoinButtonClick"), 1u);
}

TEST_F(TopBar, TheStartCountdownCountsTenToOneThenCloses) {
    bar()->StartMultiTimer();
    h->RunFor(0.1f);
    EXPECT_EQ(bar()->MultiTimerLabel->text(), "Starting in 10 secs");
    // One second per number: 9.1 s after the start, nine have passed and 10 has become 1. The
    // further 2.2 s cover the last second and the panel's slide back.
    h->RunFor(9);
    EXPECT_EQ(bar()->MultiTimerLabel->text(), "Starting in 1 secs");
    EXPECT_TRUE(bar()->MultiButtonIsOpen);
    h->RunFor(2.2f);
    EXPECT_FALSE(bar()->MultiButtonIsOpen);
    EXPECT_FLOAT_EQ(bar()->MultiTimerObject->transform.localPosition().y, TopBarGuiHandler::MultiButtonCloseY);
}

TEST_F(TopBar, ClosingTheCountdownPanelEndsTheCount) {
    bar()->StartMultiTimer();
    h->RunFor(3.1f);
    const std::string shown = bar()->MultiTimerLabel->text();
    EXPECT_EQ(shown, "Starting in 7 secs");
    // Clearing the flag is all it takes to end the count. Left running, the label would have gone
    // from 7 to 4 in the next 3 s.
    bar()->MultiButtonIsOpen = false;
    h->RunFor(3);
    EXPECT_EQ(bar()->MultiTimerLabel->text(), shown);
}

TEST_F(TopBar, CoinsUseTheBarsCountersAndTheDefaultsWithoutABar) {
    ASSERT_TRUE(TopBarGuiHandler::FlyEndsPublished);
    const Vector2 energy = TopBarGuiHandler::EnergyFlyEnd();
    const Vector2 gold = TopBarGuiHandler::GoldFlyEnd();
    EXPECT_NE(energy.x, gold.x);
    // Both counters lie in the top strip of the canvas.
    EXPECT_GT(energy.y, 384 - 90);
    EXPECT_GT(gold.y, 384 - 90);
    GameObject::Destroy(bar()->gameObject());
    // Frames have to pass before the destroyed bar is gone and its published points are withdrawn.
    h->Frames(2);
    EXPECT_FALSE(TopBarGuiHandler::FlyEndsPublished);
    // The returned point is not checked here; the call is made for the message it logs.
    TopBarGuiHandler::EnergyFlyEnd();
    EXPECT_TRUE(Log::CapturedContains("No top bar in this scene"));
    // The menu's tab calls go nowhere, quietly.
    MainMenuHandler::Instance()->OpenObjectivesTab(true, 1);
    h->Frame();
}

// The values fit 1 - (rank - 1) / 500, held between 0 and 1: rank 251 gives 1 - 250 / 500 = 0.5,
// rank 900 would fall below 0 and rank -3 would rise above 1.
TEST(LeaderBoardBadge, GoldenAlphaFallsWithTheRank) {
    const std::pair<std::int32_t, float> cases[] = {{1, 1.f}, {251, 0.5f}, {501, 0.f}, {900, 0.f}, {-3, 1.f}};
    for (const auto& [rank, alpha] : cases) EXPECT_FLOAT_EQ(LeaderBoardMiniHandler::GoldenAlpha(rank), alpha) << rank;
}

TEST_F(TopBar, TheBadgeOpensOnlyWithARankToShow) {
    struct Case {
        bool ready;
        std::int32_t rank;
        const char* text;
        bool open;
        float alpha;
    };
    // The order matters, because all cases share one badge and nothing here closes it again. The
    // case that opens it comes last.
    const Case cases[] = {
        {false, 251, "251", false, 1},  // rankings not ready: nothing changes
        {true, 0, "", false, 1},        // no text: stays closed
        {true, 251, "251", true, 0.5f},
    };
    for (const Case& c : cases) {
        LeaderBoardMiniHandler* badge = Singleton<LeaderBoardMiniHandler>::TryInstance();
        ASSERT_NE(badge, nullptr);
        // Set back to full, so an alpha of 1 after a case that stays closed means the update left
        // the icon alone.
        badge->GoldenIcon->color.a = 1;
        // Must be current before the event is raised and stay alive through the delayed update, so
        // it lasts for the whole pass.
        FixedRanks ranks(c.ready, c.rank, c.text);
        LeaderboardRanks::RankingChanged.Raise();
        h->RunFor(1.9f);
        EXPECT_FALSE(badge->LeaderBoardIsOpen) << c.text << ": the update waits 2 s";
        // Together 3.2 s: the 2 s wait, then 1.2 s for the badge to reach its place.
        h->RunFor(1.3f);
        EXPECT_EQ(badge->LeaderBoardIsOpen, c.open) << c.text;
        const float expected = static_cast<float>(c.open ? LeaderBoardMiniHandler::OpenPos : LeaderBoardMiniHandler::ClosePos);
        EXPECT_FLOAT_EQ(badge->transform().localPosition().y, expected) << c.text;
        EXPECT_FLOAT_EQ(badge->GoldenIcon->color.a, c.alpha) << c.text;
    }
}

}  // namespace
}  // namespace kav::test
