// The objective cards of the top bar's tab, driven by widget name through the
// fight harness on the shipped objective pools: what a card shows for a
// regular objective, the daily one and the placeholder, the "New" marker,
// the countdowns, and skipping for energy through the question dialog.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../fight/FightHarness.h"
#include "RecordingStore.h"
#include "core/PlayerLevel.h"
#include "core/StoreOpener.h"
#include "core/UserManager.h"
#include "menus/ObjectiveCardFiller.h"
#include "menus/ObjectiveCardLayout.h"
#include "menus/YesNoHandle.h"
#include "objectives/ObjManager.h"
#include "platform/engine/Engine.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiLabel.h"
#include "platform/ui/UiLookup.h"
#include "platform/ui/UiRoot.h"
#include "platform/ui/UiSprite.h"
#include "store/StoreHandler.h"

namespace kav::test {
namespace {

using Kind = ObjectiveHolder::ObjTypes;

// Puts one objective card on a test canvas and fills it from the objective manager's live slots,
// so tests work on the game's own records and not on copies. Skips go the whole way: the card's
// button, the question dialog, then the balances, level and completion event that the answer
// changes.
class ObjectiveCard : public ::testing::Test {
protected:
    void SetUp() override {
        h = std::make_unique<FightHarness>();
        ASSERT_TRUE(h->Load("Sandbox"));
        GameObject* root = GameObject::Create("TestCanvas");
        root->AddComponent<UiRoot>();
        card = ObjectiveCardLayout::Build(root, {0, 100}, "ObjFiller2");
        // Stops here if the manager or its slot 1 is missing, because the tests use both without
        // checking again.
        ASSERT_NE(m(), nullptr);
        ASSERT_NE(Slot(1), nullptr);
        ObjManager::LevelComplete.Subscribe(&CountLevelComplete);
        // The counter is static because the event takes a plain function, so it keeps its value
        // between tests and has to be cleared for each one.
        completions = 0;
    }
    void TearDown() override {
        // The handler is taken off before the harness goes, so no completion raised during
        // teardown or by a later test is counted here.
        ObjManager::LevelComplete.Unsubscribe(&CountLevelComplete);
        h.reset();
    }

    static ObjManager* m() { return ObjManager::TryInstance(); }
    // Returns the pointer held in the slot, so a change made through it is seen by the manager and
    // by each card showing that record.
    static ObjectiveHolder* Slot(int n) { return m()->CurrentObjectiveList[static_cast<std::size_t>(n)]; }
    static bool Shows(const std::string& name) {
        const UiLookup::Result r = UiLookup::Find(name);
        return r.widget && UiLookup::HiddenReason(*r.widget).empty();
    }
    // A missing label gives a text that fails the comparison instead of a null access that would
    // end the whole run.
    static std::string Text(const Ref<UiLabel>& label) { return label.get() ? label.get()->text() : "<none>"; }
    void Tap(const std::string& name) {
        h->input().TapNamed(name);
        h->Frames(3);
    }
    // The card on slot 1 with its objective given at `level`, then a skip asked.
    void AskSkip(int level) {
        // The level is set before the card is filled because the skip price follows from it: level
        // 7 gives a price of 4. Tests can then choose their energy just above or below that.
        Slot(1)->LevelStarted = level;
        card->SetObjective(Slot(1));
        h->Frames(2);
        Tap("ObjFiller2SkipButton");
    }
    static void CountLevelComplete(const ObjectiveHolder&) { ++completions; }

    std::unique_ptr<FightHarness> h;
    ObjectiveCardFiller* card = nullptr;
    static inline int completions = 0;
};

TEST_F(ObjectiveCard, ARegularCardShowsItsObjectiveAndItsGoldReward) {
    ObjectiveHolder* obj = Slot(1);
    card->SetObjective(obj);
    EXPECT_EQ(Text(card->Objective_Description), obj->GetFormatedDescription());
    EXPECT_EQ(Text(card->Objective_Progress), m()->GetObjectiveComplitionRateText(obj));
    EXPECT_NE(Text(card->Objective_Progress).find("left"), std::string::npos);
    EXPECT_EQ(Text(card->Objective_Reward), std::to_string(obj->Reward()));
    EXPECT_EQ(card->Objective_RewardImage->textureName, "01IconCoin");
    // The colour depends on the currency: false is used for a gold reward and true, in the daily
    // test, for an energy one.
    EXPECT_EQ(card->Objective_Reward->color, StoreHandler::AmountColor(false));
    EXPECT_FALSE(card->CountDownLabel->gameObject()->activeSelf()) << "no countdown on a regular card";
    EXPECT_FALSE(card->CountDownLabelBig->gameObject()->activeSelf());
}

// The marker compares with what the card showed before, so a first fill has nothing to differ from
// and stays unmarked. In the last case the record is the same but its starting level is 3 higher,
// so comparing the pointer alone would miss the change.
TEST_F(ObjectiveCard, TheNewMarkerShowsOnlyWhenTheCardChangesObjective) {
    struct Case {
        const char* what;
        int firstSlot, secondSlot;
        int levelChange;  // the second fill's record given again at another level
        bool marked;
    };
    for (const Case c : {Case{"the first fill", -1, 1, 0, false}, Case{"the same objective twice", 1, 1, 0, false},
                         Case{"another objective", 1, 2, 0, true}, Case{"the record given again", 1, 1, 3, true}}) {
        SCOPED_TRACE(c.what);
        // Every case needs a card that has never been filled, since the marker depends on earlier
        // fills.
        ObjectiveCardFiller* fresh = ObjectiveCardLayout::Build(card->gameObject()->transform.parent()->gameObject(),
                                                                {0, -100}, std::string("Fresh") + c.what);
        // A first slot of -1 means that there is no earlier fill.
        if (c.firstSlot >= 0) fresh->SetObjective(Slot(c.firstSlot));
        // This changes the manager's own record between the two fills. A change of 0 leaves it as
        // it was.
        Slot(c.secondSlot)->LevelStarted += c.levelChange;
        fresh->SetObjective(Slot(c.secondSlot));
        EXPECT_EQ(fresh->NewLabel->activeSelf(), c.marked);
        GameObject::Destroy(fresh->gameObject());
        // The frame lets the destroyed card go before the next one is built.
        h->Frame();
    }
}

// The engine's count of pending calls is used to see the repeat, since five repeats would show the
// same text as one. Each fill must cancel the repeat of the one before it, and filling with a
// regular objective must cancel it without starting another.
TEST_F(ObjectiveCard, TheDailyCardCountsDownToTheRenewalWithOneRepeatHoweverOftenFilled) {
    ObjectiveHolder* daily = Slot(ObjManager::DAILY_SLOT);
    ASSERT_NE(daily, nullptr);
    ASSERT_EQ(daily->ObjectiveType, ObjectiveHolder::ObjectiveGroupType::Daily);
    // Cancelled calls leave the engine's list at the end of a frame.
    h->Frame();
    // Only the difference from this count matters, so other pending calls in the scene do not
    // disturb the test.
    const std::size_t before = Engine::Get().pendingInvokeCount();
    for (int i = 0; i < 5; ++i) card->SetObjective(daily);
    h->Frame();
    EXPECT_EQ(Engine::Get().pendingInvokeCount(), before + 1) << "one countdown repeat, not one per fill";

    EXPECT_TRUE(card->CountDownLabel->gameObject()->activeSelf());
    EXPECT_EQ(card->Objective_RewardImage->textureName, "01IconEnergy");
    EXPECT_EQ(card->Objective_Reward->color, StoreHandler::AmountColor(true));
    const std::string shown = Text(card->CountDownLabel);
    EXPECT_EQ(shown, m()->TimeRemainingForNextDaily());
    h->clock().Advance(5);
    // Moving the clock does not change the label by itself. The run gives the repeat time to fire
    // and write the new text.
    h->RunFor(1.1f);
    EXPECT_NE(Text(card->CountDownLabel), shown) << "the countdown moves with the clock";
    EXPECT_EQ(Text(card->CountDownLabel), m()->TimeRemainingForNextDaily());

    const std::size_t running = Engine::Get().pendingInvokeCount();
    card->SetObjective(Slot(1));
    h->Frame();
    EXPECT_EQ(Engine::Get().pendingInvokeCount(), running - 1) << "a regular objective needs no countdown";
}

// The placeholder is a record of its own in the manager, shown when the daily objective is done.
// The card goes to it and back again, because the parts it hides have to return with a real
// objective.
TEST_F(ObjectiveCard, ThePlaceholderHidesTheObjectiveAndShowsTheBigCountdown) {
    card->SetObjective(&m()->DailyCompleteObj);
    EXPECT_FALSE(card->AroundThingsForDaily->activeSelf());
    EXPECT_TRUE(Shows("ObjFiller2CountDownBig"));
    EXPECT_FALSE(Shows("ObjFiller2SkipButton"));
    EXPECT_EQ(Text(card->CountDownLabelBig), m()->TimeRemainingForNextDaily());

    card->SetObjective(Slot(1));
    EXPECT_TRUE(card->AroundThingsForDaily->activeSelf()) << "a real objective brings its parts back";
    EXPECT_FALSE(Shows("ObjFiller2CountDownBig"));

    // This comes last because the card has lost its link to those parts. The fill must then report
    // them in the log and carry on.
    card->AroundThingsForDaily = nullptr;
    card->SetObjective(&m()->DailyCompleteObj);
    EXPECT_TRUE(Log::CapturedContains(ObjectiveCardFiller::MISSING_DAILY_PARTS_LOG));
}

// In whole numbers this is (level + 1) / 2: 7 gives 8 / 2 = 4 and 2 gives 3 / 2 = 1. Level 1 still
// costs 1, so the lowest level is not free.
TEST_F(ObjectiveCard, SkipCostsHalfTheStartingLevelRoundedUp) {
    for (const auto& [level, price] : {std::pair{1, 1}, {2, 1}, {7, 4}, {20, 10}}) {
        ObjectiveHolder obj;
        obj.LevelStarted = level;
        EXPECT_EQ(ObjectiveCardFiller::SkipPrice(obj), price) << level;
    }
}

// With 10 energy and a price of 4, 6 must be left. The gold, the level and the completion count
// each move by one reward only, which shows that the skip is completed once.
TEST_F(ObjectiveCard, SkippingChargesTheShownPriceAndPaysTheFullRewardOnce) {
    UserManager::SetEnergyCount(10);
    const int gold = UserManager::GoldCount();
    const int level = PlayerLevel::Current();
    AskSkip(7);
    ASSERT_TRUE(YesNoHandle::PopUpActive);
    EXPECT_EQ(Text(Singleton<YesNoHandle>::TryInstance()->PriceLabel), "4");
    // Read before the answer, because completing the objective may put another one in the slot.
    const int reward = Slot(1)->Reward();
    Tap("YesButton");
    EXPECT_EQ(UserManager::EnergyCount(), 6);
    EXPECT_EQ(UserManager::GoldCount(), gold + reward);
    EXPECT_EQ(PlayerLevel::Current(), level + 1);
    EXPECT_EQ(completions, 1);
}

// The price is 4 and there is only 3 energy. Answering no must not even open the store, while
// answering yes sends the player there for the missing 1. Neither answer may touch energy, gold,
// level or completions.
TEST_F(ObjectiveCard, AnswerNoOrTooLittleEnergyChangesNothing) {
    UserManager::SetEnergyCount(3);
    const int gold = UserManager::GoldCount();
    const int level = PlayerLevel::Current();
    RecordingStore store;
    AskSkip(7);
    Tap("NoButton");
    EXPECT_TRUE(store.requests.empty());

    // The card still holds the same objective after the no, so the button is simply tapped again
    // and the price is unchanged.
    Tap("ObjFiller2SkipButton");
    Tap("YesButton");
    ASSERT_EQ(store.requests.size(), 1u);
    EXPECT_EQ(store.requests[0], std::make_pair(StoreItemType::EnergyPack, 1)) << "the energy page, 1 short";
    EXPECT_EQ(UserManager::EnergyCount(), 3);
    EXPECT_EQ(UserManager::GoldCount(), gold);
    EXPECT_EQ(PlayerLevel::Current(), level);
    EXPECT_EQ(completions, 0);
}

// The question holds up the skip until it is answered, and the slot can change in between. The
// answer has to check that the objective is still in a slot before it charges, or the player would
// pay for one that is no longer current.
TEST_F(ObjectiveCard, ASkipAnsweredAfterTheObjectiveLeftItsSlotChargesNothing) {
    UserManager::SetEnergyCount(10);
    AskSkip(7);
    ASSERT_TRUE(YesNoHandle::PopUpActive);
    // The slot moves on while the question is up (a fight's result, a renewal).
    m()->CurrentObjectiveList[1] = Slot(2);
    // There is enough energy for the price, so an unchanged balance can only come from the
    // objective having left its slot.
    Tap("YesButton");
    EXPECT_EQ(UserManager::EnergyCount(), 10);
    EXPECT_EQ(completions, 0);

    card->SetObjective(&m()->DailyCompleteObj);
    Tap("ObjFiller2SkipButton");
    EXPECT_FALSE(YesNoHandle::PopUpActive) << "the placeholder offers no skip";
}

}  // namespace
}  // namespace kav::test
