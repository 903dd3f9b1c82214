// The daily bonus pop-up as the game shows it: paid by the store manager's
// daily check a second after start, over the fight screen, through the fight
// harness with its fake wall clock.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "../fight/FightHarness.h"
#include "core/GameClock.h"
#include "core/UserManager.h"
#include "menus/DailyBonusHandler.h"
#include "platform/ui/UiLabel.h"
#include "platform/ui/UiLookup.h"
#include "platform/ui/UiSprite.h"
#include "platform/ui/UiTweenScale.h"
#include "store/StoreManager.h"

namespace kav::test {
namespace {

// Kept outside the fixture because the event is given a plain function, which has no test object
// to count in.
int doneEvents = 0;
void CountDone() { ++doneEvents; }

// What a listener of the payment after the pop-up sees: the pop-up up and
// the balance not yet changed.
struct AtPayment {
    bool popUpOpen = false;
    // -1 means that no payment has been seen, as a real balance could be 0.
    int gold = -1;
    int energy = -1;
};
AtPayment atPayment;
// Reads the balance inside the event itself. A look after the event has run its course would find
// the reward already added.
void RecordPayment(int) { atPayment = {DailyBonusHandler::DailyIsOpen, UserManager::GoldCount(), UserManager::EnergyCount()}; }

// Sets up a harness with a bonus due but loads no scene. Each test does that itself, so it can
// first change the saved streak or the tutorial flag, which must be in place before the daily
// check runs.
class DailyBonus : public ::testing::Test {
protected:
    static FightHarnessOptions Due() {
        FightHarnessOptions o;
        o.dailyBonusDue = true;
        return o;
    }
    void SetUp() override {
        doneEvents = 0;
        atPayment = {};
        h = std::make_unique<FightHarness>(Due());
        // This event belongs to the store object, so a test that makes a new harness must
        // subscribe again. DailyGoldAvailable is static, so its one subscription lasts through
        // such a change.
        store()->DailyBonusCheckComplete.Subscribe(&CountDone);
        StoreManager::DailyGoldAvailable.Subscribe(&RecordPayment);
    }
    void TearDown() override {
        // Both subscriptions end before the harness goes, while the store is still there. The
        // static one would otherwise stay and be joined by a second in the next test.
        StoreManager::DailyGoldAvailable.Unsubscribe(&RecordPayment);
        if (StoreManager* s = Singleton<StoreManager>::TryInstance()) s->DailyBonusCheckComplete.Unsubscribe(&CountDone);
        h.reset();
    }

    static StoreManager* store() { return Singleton<StoreManager>::TryInstance(); }
    static DailyBonusHandler* popUp() { return Singleton<DailyBonusHandler>::TryInstance(); }
    // Asks whether the panel is active together with its parents; a panel that is gone counts as
    // not shown.
    static bool Shown() {
        GameObject* panel = popUp()->BonusPanel.get();
        return panel && panel->activeInHierarchy();
    }
    // The last payment was a day and an hour ago, on streak day `lastDay`:
    // the check pays the day after it.
    static void PaidYesterday(int lastDay) {
        Prefs::Encrypted().SetLong(StoreManager::LAST_BONUS_TIME_KEY, GameClock::GetEpochTime() - 25 * 3600);
        Prefs::Encrypted().SetInt(StoreManager::BONUS_LENGTH_KEY, lastDay);
    }
    // Runs until the pop-up shows; the real time it showed at.
    float RunUntilShown(float maxSeconds = 3) {
        EXPECT_TRUE(h->RunUntil([] { return Shown(); }, maxSeconds)) << "the pop-up never showed";
        return Time::unscaledTime;
    }
    // Counts unscaled time, as the pop-up does for its own closing, so a slowed or stopped game
    // clock does not stretch the wait. The small margin keeps rounding from adding one more frame.
    void RunRealFor(float seconds) {
        const float until = Time::unscaledTime + seconds;
        while (Time::unscaledTime + 1e-5f < until) h->Frame();
    }
    // The days highlighted now, checking that each card's parts agree.
    static int HighlightedDays() {
        DailyBonusHandler* p = popUp();
        int reached = 0;
        for (int k = 0; k < DailyBonusHandler::DAY_COUNT; ++k) {
            const bool white = p->Backgrounds[k]->color == Color::White();
            const bool rewardShown = p->BonusInfo[k]->activeSelf();
            const bool blackCaption = p->DayText[k]->color == Color::Black();
            EXPECT_EQ(white, rewardShown) << "day " << k + 1;
            EXPECT_EQ(white, blackCaption) << "day " << k + 1;
            const Transform* mark = p->Backgrounds[k]->gameObject()->transform.Find("Day" + std::to_string(k + 1) + "Ahead");
            EXPECT_TRUE(mark && mark->gameObject()->activeSelf() != white) << "the \"?\" of day " << k + 1;
            if (white) {
                EXPECT_EQ(reached, k) << "a day reached after one not reached";
                ++reached;
            }
        }
        return reached;
    }

    std::unique_ptr<FightHarness> h;
};

TEST_F(DailyBonus, AFreshPlayerIsPaidDayOneOverTheFightScreenWithTheOldBalanceFirst) {
    const int gold = UserManager::GoldCount();
    ASSERT_TRUE(h->Load("GameScene01"));
    // Nothing shows straight after loading, because the check comes a second later.
    EXPECT_FALSE(Shown());
    RunUntilShown();
    EXPECT_TRUE(atPayment.popUpOpen);
    EXPECT_EQ(atPayment.gold, gold) << "the pop-up shows before the wallet changes";
    EXPECT_EQ(UserManager::GoldCount(), gold + 1000);
    EXPECT_EQ(HighlightedDays(), 1);
    EXPECT_EQ(popUp()->DayText[0]->text(), "DAY 1");
    // A script finds its parts by name; only the close button takes a tap.
    EXPECT_EQ(UiLookup::Find("DailyBonusCloseButton").status, UiLookup::Status::Found);
    for (const char* name : {"DailyBonusTitle", "Day1", "Day5", "Day1Icon", "Day1Amount"}) {
        const UiLookup::Result found = UiLookup::Find(name);
        ASSERT_NE(found.widget, nullptr) << name;
        EXPECT_TRUE(found.widget->isVisible()) << name;
    }
}

TEST_F(DailyBonus, EachStreakDayHighlightsTheDaysReachedAndAnimatesTodaysCard) {
    for (int day = 1; day <= 5; ++day) {
        SCOPED_TRACE("day " + std::to_string(day));
        h.reset();
        doneEvents = 0;
        h = std::make_unique<FightHarness>(Due());
        // The new harness has a new store, so the counter must be attached again.
        store()->DailyBonusCheckComplete.Subscribe(&CountDone);
        PaidYesterday(day - 1);
        ASSERT_TRUE(h->Load("GameScene01"));
        RunUntilShown();
        EXPECT_EQ(HighlightedDays(), day);
        DailyBonusHandler* p = popUp();
        for (int k = 0; k < 5; ++k) EXPECT_EQ(p->TweenList[k]->isPlaying(), k == day - 1) << "tween of day " << k + 1;
        // Waits a little past the growth, so the scales below are final: today's card stays large
        // and the others keep 1.
        RunRealFor(DailyBonusHandler::GROW_SECONDS + 0.1f);
        for (int k = 0; k < 5; ++k) {
            const float scale = p->Backgrounds[k]->gameObject()->transform.localScale().x;
            EXPECT_NEAR(scale, k == day - 1 ? DailyBonusHandler::GROW_SCALE : 1.f, 1e-3f) << "card of day " << k + 1;
        }
        // The reward the card shows is the one paid.
        const GameClock::DailyBonusReward reward = GameClock::DailyBonusRewardOf(day);
        const std::string amount = "Day" + std::to_string(day) + "Amount";
        auto* label = p->BonusInfo[day - 1]->transform.Find(amount)->gameObject()->GetComponent<UiLabel>();
        EXPECT_EQ(label->text(), std::to_string(reward.gold ? reward.gold : reward.energy));
    }
}

TEST_F(DailyBonus, ClosesByItselfAfterFiveRealSecondsAndRaisesTheDoneEventOnce) {
    ASSERT_TRUE(h->Load("GameScene01"));
    const float shownAt = RunUntilShown();
    // The two waits stand on either side of the limit: still open at 4.9 s, closed at 5.1 s.
    RunRealFor(DailyBonusHandler::CLOSE_AFTER - 0.1f);
    EXPECT_TRUE(Shown());
    EXPECT_EQ(doneEvents, 0);
    RunRealFor(0.2f);
    EXPECT_FALSE(Shown());
    EXPECT_FALSE(DailyBonusHandler::DailyIsOpen);
    EXPECT_EQ(doneEvents, 1);
    EXPECT_GT(Time::unscaledTime - shownAt, DailyBonusHandler::CLOSE_AFTER - 0.05f);
    // Longer than the closing time, so a timer that started over would raise the event a second
    // time here.
    RunRealFor(6);
    EXPECT_EQ(doneEvents, 1);
}

TEST_F(DailyBonus, TheCloseButtonClosesAtOnceAndTheTimerRaisesTheDoneEventAgain) {
    ASSERT_TRUE(h->Load("GameScene01"));
    RunUntilShown();
    RunRealFor(2);
    h->input().TapNamed("DailyBonusCloseButton");
    h->Frames(3);
    EXPECT_FALSE(Shown());
    EXPECT_EQ(doneEvents, 1);
    // The tap came at about 2 s, so this wait ends just short of 5 s and the next one passes it. A
    // listener must therefore cope with hearing the event twice for one payment.
    RunRealFor(2.8f);
    EXPECT_EQ(doneEvents, 1);
    RunRealFor(0.3f);
    EXPECT_EQ(doneEvents, 2) << "the 5-second close still runs after a tap";
    EXPECT_FALSE(Shown());
}

TEST_F(DailyBonus, TheBackdropTakesTapsMeantForTheFight) {
    ASSERT_TRUE(h->Load("GameScene01"));
    RunUntilShown();
    ASSERT_TRUE(h->RunUntilRoundStarted());
    // The round has to start within the pop-up's five seconds; if it had closed by now, the tap
    // below would prove nothing.
    ASSERT_TRUE(Shown());
    h->input().Tap(0.8f, 0.3f);
    h->RunFor(0.3f);
    EXPECT_NE(h->player()->CurrentFlyState, EggController::FlyState::WillDash) << "a tap behind the pop-up reached the egg";
    h->input().TapNamed("DailyBonusCloseButton");
    h->Frames(3);
    ASSERT_FALSE(Shown());
    // The counter-check: this same tap does make the egg dash once the pop-up is gone, so it was
    // the backdrop that stopped the first one.
    h->input().Tap(0.8f, 0.3f);
    h->RunFor(0.3f);
    EXPECT_EQ(h->player()->CurrentFlyState, EggController::FlyState::WillDash) << "the same tap without the pop-up";
}

TEST_F(DailyBonus, AStreakDayOutsideOneToFiveShowsTheNearestDay) {
    ASSERT_TRUE(h->Load("GameScene01"));
    RunUntilShown();
    struct Case {
        int raised, shown;
    };
    // The pop-up itself clamps the day to 1 to 5, so 0 and -3 show day 1, while 6, 9 and a huge
    // number show day 5.
    for (const Case c : {Case{0, 1}, Case{9, 5}, Case{-3, 1}, Case{6, 5}, Case{1 << 30, 5}}) {
        SCOPED_TRACE("raised " + std::to_string(c.raised));
        // Closed first, so that seeing it open again proves the raised event opened it. It opens
        // during Raise, before another frame runs.
        popUp()->CloseBonus();
        StoreManager::DailyGoldAvailable.Raise(c.raised);
        EXPECT_TRUE(Shown());
        EXPECT_EQ(HighlightedDays(), c.shown);
        for (int k = 0; k < 5; ++k) EXPECT_EQ(popUp()->TweenList[k]->isPlaying(), k == c.shown - 1);
        h->Frames(2);
    }
    // A tampered saved streak goes through the store's own check as day 1.
    for (int stored : {9, -3, 0}) {
        h.reset();
        h = std::make_unique<FightHarness>(Due());
        PaidYesterday(stored);
        ASSERT_TRUE(h->Load("GameScene01"));
        RunUntilShown();
        EXPECT_EQ(HighlightedDays(), 1) << "stored " << stored;
    }
}

TEST_F(DailyBonus, PaidDuringTheTutorialItWaitsAndShowsOnTheNextScreenThatCan) {
    const int gold = UserManager::GoldCount();
    // Static and set before loading, so the tutorial is already running when the daily check pays.
    // It is switched off again further down, which lets the pop-up appear.
    TutorialManager::TutorialInAction = true;
    ASSERT_TRUE(h->Load("GameScene01"));
    h->RunFor(2);
    EXPECT_EQ(UserManager::GoldCount(), gold + 1000) << "the reward is paid at its moment";
    EXPECT_FALSE(Shown());
    // The payment is not held back, only the pop-up: it keeps the day until it can show, and then
    // clears it.
    EXPECT_EQ(popUp()->pendingDay(), 1);
    // More than the five seconds, so a closing timer that ran from the payment would have raised
    // the event by now.
    RunRealFor(6);
    EXPECT_FALSE(Shown());
    EXPECT_EQ(doneEvents, 0) << "a pop-up not yet shown does not close";
    TutorialManager::TutorialInAction = false;
    // One frame is enough, as the waiting pop-up notices by itself that the tutorial has ended.
    h->Frame();
    EXPECT_TRUE(Shown());
    EXPECT_EQ(HighlightedDays(), 1);
    EXPECT_FALSE(popUp()->pendingDay().has_value());
    // Its five seconds start when it shows.
    RunRealFor(4.8f);
    EXPECT_TRUE(Shown());
    RunRealFor(0.3f);
    EXPECT_FALSE(Shown());
    EXPECT_EQ(doneEvents, 1);
}

TEST_F(DailyBonus, PaidOnTheLoadingSceneItShowsOnTheScreenAfterIt) {
    // An empty scene under the loading scene's name is enough, since the pop-up goes by the name.
    SceneManager::Register(DailyBonusHandler::LOADING_SCENE, 90, [](Scene&) {});
    PaidYesterday(2);
    ASSERT_TRUE(h->Load(DailyBonusHandler::LOADING_SCENE));
    h->RunFor(2);
    EXPECT_FALSE(Shown());
    // Day 2 was the last one paid, so day 3 waits. It has to survive the change of scene, and it
    // shows as soon as the fight screen has loaded.
    EXPECT_EQ(popUp()->pendingDay(), 3);
    ASSERT_TRUE(h->Load("GameScene01"));
    EXPECT_TRUE(Shown());
    EXPECT_EQ(HighlightedDays(), 3);
}

}  // namespace
}  // namespace kav::test
