// The egg card as the menus show it: its look by the egg's status, the heat
// countdown on the harness's fake wall clock, the cleaning after a paid
// cool-down, and what a hidden card stops doing.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../fight/FightHarness.h"
#include "core/EggTypeManager.h"
#include "core/PlayerLevel.h"
#include "menus/CoinFlight.h"
#include "menus/CoolDownClicked.h"
#include "menus/EggCardHandler.h"
#include "menus/EggCardLayout.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiLabel.h"
#include "platform/ui/UiRoot.h"
#include "platform/ui/UiSprite.h"

namespace kav::test {
namespace {

// Cards are built under a bare UI root in a loaded harness scene and steered from outside: through
// the egg's data, the player level, the cool-down event and two separate clocks. Advancing
// h->clock() moves the wall time that an egg cools by, while RunFor and Frame drive scheduled
// calls and animations. A countdown can therefore tick on a card whose egg has not cooled at all.
// The egg data is shared by every card that shows the egg, so tests mostly set level, ownership
// and heat first and build the card afterwards.
class EggCard : public ::testing::Test {
protected:
    // A failed ASSERT here is fatal, so GoogleTest skips the test body, though TearDown still
    // runs.
    void SetUp() override {
        h = std::make_unique<FightHarness>();
        ASSERT_TRUE(h->Load("Sandbox"));
        root = GameObject::Create("TestCanvas");
        root->AddComponent<UiRoot>();
    }
    void TearDown() override { h.reset(); }

    // Dereferences the manager without a null check, so it may be called only once SetUp has
    // loaded the scene. It returns the live race data, and a change made through it is seen by the
    // cards.
    static EggRaceData& Race(int i) { return EggTypeManager::TryInstance()->EggRace[static_cast<std::size_t>(i)]; }
    // Each call adds another card under the same root, so a test can hold several at once and
    // compare them.
    EggCardHandler* Card(EggGuyData* egg, bool opponent = false) {
        EggCardHandler* card = EggCardLayout::Build(root, {});
        card->InitWithEgg(egg, opponent);
        return card;
    }
    // The chicken's first egg, owned from the start, made to need `seconds`
    // more to cool from a full heat bar: a 90-minute race, 30 minutes a step.
    EggGuyData* TiredEgg(int seconds) {
        EggGuyData* egg = &Race(0).GuyList[0];
        egg->Race->MinutesNeededForFullFill = 90;
        egg->MinsPerEnergy = 30;
        egg->SetCurrentHeat(1);
        // The heat is set before the clock moves, so the cooling is counted from that moment. For
        // 3723 seconds left the clock moves 5400 - 3723 = 1677 s, less than one step of 1800 s,
        // and the bar is still full. Callers pass more than 3600 to keep it that way.
        h->clock().Advance(90 * 60 - seconds);
        return egg;
    }
    // False means that at least one item is hidden or gone, not that all are. An empty list also
    // gives false, so a card that was built without its items cannot pass as showing them.
    static bool Active(const std::vector<Ref<GameObject>>& items) {
        for (const Ref<GameObject>& o : items)
            if (!o.get() || !o.get()->activeSelf()) return false;
        return !items.empty();
    }

    std::unique_ptr<FightHarness> h;
    GameObject* root = nullptr;
};

TEST_F(EggCard, ItsLookFollowsTheEggsStatusAndAnEggExactlyAtTheLevelIsForSale) {
    EggGuyData* egg = &Race(1).GuyList[1];  // the duck's second egg: level 4, not owned
    ASSERT_FALSE(egg->isBought());
    // The last two rows stay one level short on purpose: owning the egg, or seeing it on an
    // opponent's card, outranks the level lock.
    struct Case {
        const char* what;
        int level;
        bool bought, opponent;
        const char* background;
        bool locked;
        float standTurn;
    } cases[] = {
        {"one level short", egg->MinLvlRequared - 1, false, false, EggCardHandler::backGroundLocked, true, 0},
        {"exactly at the level", egg->MinLvlRequared, false, false, EggCardHandler::backGroundBuy, false, 180},
        {"owned", egg->MinLvlRequared - 1, true, false, EggCardHandler::backGroundClear, false, 180},
        {"an opponent's", egg->MinLvlRequared - 1, false, true, EggCardHandler::backGroundClear, false, 180},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Level and ownership are set before the card is built, so the row checks the look given
        // by InitWithEgg and not a later change.
        PlayerLevel::Set(c.level);
        egg->SetIsBought(c.bought);
        EggCardHandler* card = Card(egg, c.opponent);
        EXPECT_EQ(card->BackGround->textureName, c.background);
        EXPECT_EQ(card->Locked, c.locked);
        EXPECT_EQ(Active(card->LockedItemList), c.locked);
        EXPECT_EQ(Active(card->ClearItemList), c.bought || c.opponent);
        EXPECT_EQ(Active(card->BuyItemList), !c.locked && !c.bought && !c.opponent);
        EXPECT_FLOAT_EQ(card->ModelPlace->transform.localEulerAngles().y, c.standTurn);
        if (c.locked) {
            // Only the number is searched for, which leaves the wording around it free.
            EXPECT_NE(card->LevelNeededLabel->text().find(std::to_string(egg->MinLvlRequared)), std::string::npos);
        }
        EXPECT_EQ(card->PricaLabel->text(), std::to_string(egg->Price));
        EXPECT_EQ(card->JumpLabel->text(), std::to_string(egg->Jump));
        // Armor is on a scale of 100 and the bar on a scale of 1, so an armor of 40 fills 0.4.
        EXPECT_FLOAT_EQ(card->ArmorBar->fillAmount, static_cast<float>(egg->Armor) / 100.f);
        // The card goes, and a frame passes, before the next row changes the level and ownership
        // of the same egg.
        GameObject::Destroy(card->gameObject());
        h->Frame();
    }
}

TEST_F(EggCard, ALockedCardBecomesForSaleWhenTheLevelReachesItsEggAndSpinsToItsFace) {
    EggGuyData* egg = &Race(1).GuyList[1];
    PlayerLevel::Set(egg->MinLvlRequared - 1);
    EggCardHandler* card = Card(egg);
    ASSERT_TRUE(card->Locked);
    // No frame runs between this call and the checks below, so the card must change its look
    // inside the level-change event. Only the spin needs time.
    PlayerLevel::Set(egg->MinLvlRequared);
    EXPECT_FALSE(card->Locked);
    EXPECT_EQ(card->BackGround->textureName, EggCardHandler::backGroundBuy);
    EXPECT_TRUE(Active(card->BuyItemList));
    EXPECT_FALSE(Active(card->LockedItemList));
    h->RunFor(1);
    // The angle is not wrapped at 360, which lets a test tell a fast spin from a slow turn to the
    // same face.
    const float midway = card->EggTurnDegrees();
    EXPECT_GT(midway, 360.f * 3) << "the unlock spin turns the egg 8.5 times in 2 s";
    // 2.2 s in all, past the end of the 2 s spin. 8.5 turns are 3060 degrees, which is 8 * 360 +
    // 180, so an egg starting at 0 ends at 180.
    h->RunFor(1.2f);
    EXPECT_NEAR(std::fmod(card->EggTurnDegrees(), 360.f), 180.f, 0.5f) << "it ends showing the egg's face";
}

TEST_F(EggCard, TheCountdownShowsHoursMinutesAndSecondsAndCountsDownOnceASecond) {
    EggCardHandler* card = Card(TiredEgg(3723));
    EXPECT_EQ(card->HeatLabelText(), "01:02:03");
    EXPECT_FLOAT_EQ(card->HeatBar->fillAmount, 1.f);
    // Slightly over a second, so exactly one tick falls due.
    h->RunFor(1.01f);
    EXPECT_EQ(card->HeatLabelText(), "01:02:02");
    // Looking at the heat again restarts the countdown from the egg's time
    // (the wall clock stood still); it must not add a second countdown that
    // counts twice as fast.
    card->CheckHeat();
    card->CheckHeat();
    EXPECT_EQ(card->HeatLabelText(), "01:02:03");
    // Three ticks from 01:02:03 give 01:02:00; with two countdowns running the label would read
    // 01:01:57.
    h->RunFor(3.01f);
    EXPECT_EQ(card->HeatLabelText(), "01:02:00");

    // A countdown at its end stays at zero (an opponent's card does not
    // look at the heat again when it gets there).
    EggCardHandler* opponent = Card(&Race(0).GuyList[0], true);
    opponent->totalSecondsToCoolDown = 0;
    // Ticked by hand, twice: subtracting without a floor would leave -1 and then -2.
    opponent->FillHeatBarLabel();
    opponent->FillHeatBarLabel();
    EXPECT_EQ(opponent->HeatLabelText(), "00:00:00");
    EXPECT_EQ(opponent->totalSecondsToCoolDown, 0);
}

// Both functions are static and work on plain numbers, so this test needs neither the fixture nor
// a scene.
TEST(EggCardCountdown, TextAndNextCoolingLook) {
    struct {
        int seconds;
        const char* text;
    } texts[] = {{3723, "01:02:03"}, {59, "00:00:59"}, {36000, "10:00:00"}, {0, "00:00:00"}, {-5, "00:00:00"}};
    for (const auto& t : texts) EXPECT_EQ(EggCardHandler::FormatCountdown(t.seconds), t.text) << t.seconds;
    // Seconds left to cool and a step of 30 minutes: the next step is due
    // after what is left over whole steps, a whole step when none is.
    struct {
        int remaining;
        // 3723 is two steps of 1800 with 123 over. 5400 is three steps with nothing over, and the
        // answer is a whole step, since 0 would ask for another look at once.
        float step, due;
    } steps[] = {{3723, 1800, 123}, {5400, 1800, 1800}, {1801, 1800, 1}, {0, 1800, 1800}};
    for (const auto& s : steps)
        EXPECT_FLOAT_EQ(EggCardHandler::SecondsToNextCoolingStep(s.remaining, s.step), s.due) << s.remaining;
}

TEST_F(EggCard, TheCardLooksAgainAsSoonAsTheNextThirdHasCooled) {
    // Two steps and one second left: the first step is due in a second.
    EggGuyData* egg = TiredEgg(3601);
    EggCardHandler* card = Card(egg);
    EXPECT_EQ(card->HeatLabelText(), "01:00:01");
    // The wall clock must move before the scheduled look runs. 1799 s have passed since the egg
    // was heated, and these two make 1801, just over one step; without them the look would still
    // find a full bar.
    h->clock().Advance(2);
    h->RunFor(1.6f);
    EXPECT_NEAR(egg->CurrentHeat(), 2.f / 3.f, 1e-4f);
    EXPECT_FLOAT_EQ(card->HeatBar->fillAmount, egg->CurrentHeat());
    EXPECT_EQ(card->HeatLabelText(), "") << "a cooler egg shows no countdown";
    // The label could be empty while the repeating call went on, so the call itself is checked
    // too.
    EXPECT_FALSE(card->IsInvoking("FillHeatBarLabel"));
}

TEST_F(EggCard, ThePaidCoolDownIsCelebratedOnceAndACardBuiltCoolNever) {
    EggGuyData* cool = &Race(0).GuyList[0];
    // Heat 0 is written before the card is built, which is what leaves it nothing to clean when
    // the event comes.
    cool->SetCurrentHeat(0);
    EggCardHandler* coolCard = Card(cool);
    CoolDownClicked::CoolDownHappened.Raise();
    EXPECT_EQ(coolCard->cleaningsStarted(), 0) << "a card built at heat 0 has nothing to clean";

    EggGuyData* tired = &Race(1).GuyList[0];
    tired->SetCurrentHeat(2.f / 3.f);
    EggCardHandler* card = Card(tired);
    EXPECT_FLOAT_EQ(card->CrackEggMaterial->color.a, tired->CurrentHeat());
    // The cool-down button: energy paid, the heat written as 0, the event.
    tired->SetCurrentHeat(0);
    CoolDownClicked::CoolDownHappened.Raise();
    // The second raise finds the egg already being cleaned and must not start the cleaning again.
    CoolDownClicked::CoolDownHappened.Raise();
    EXPECT_EQ(card->cleaningsStarted(), 1);
    EXPECT_EQ(coolCard->cleaningsStarted(), 0);
    h->RunFor(2.f);
    auto* coins = root->GetComponentInChildren<CoinFlight>(true);
    ASSERT_NE(coins, nullptr) << "no energy coins flew";
    // One coin lands for each unit of energy that the cleaning costs.
    EXPECT_EQ(coins->landedCount(), tired->Race->EnergyNeededToClean);
    EXPECT_GT(card->CrackEggMaterial->color.a, 0.f) << "the cracks stay until the egg has turned";
    // Now 3.1 s after the event: the cracks were still visible at 2 s and must be gone here.
    h->RunFor(1.1f);
    EXPECT_FLOAT_EQ(card->CrackEggMaterial->color.a, 0.f);
}

TEST_F(EggCard, AnEggThatCooledByWaitingIsNotCelebrated) {
    EggGuyData* egg = &Race(0).GuyList[0];
    egg->SetCurrentHeat(1.f / 3.f);
    EggCardHandler* card = Card(egg);
    // A heat of one third is a single step, so one step and a second brings the egg to 0 without
    // the cool-down event.
    h->clock().Advance(egg->MinsPerEnergy * 60 + 1);
    card->gameObject()->SetActive(false);
    // Hiding and showing makes the card look at its egg again, which is when it finds the egg
    // cool.
    card->gameObject()->SetActive(true);
    EXPECT_FLOAT_EQ(egg->CurrentHeat(), 0.f);
    EXPECT_EQ(card->cleaningsStarted(), 0);
}

TEST_F(EggCard, AHiddenCardStopsFollowingEventsAndDropsItsScheduledCalls) {
    EggGuyData* locked = &Race(1).GuyList[1];
    PlayerLevel::Set(locked->MinLvlRequared - 1);
    EggCardHandler* lockedCard = Card(locked);
    EggCardHandler* tiredCard = Card(TiredEgg(4000));
    // Both calls must be pending first, or the checks after hiding would pass without proving
    // anything.
    ASSERT_TRUE(tiredCard->IsInvoking("FillHeatBarLabel"));
    ASSERT_TRUE(tiredCard->IsInvoking("CheckHeat"));
    lockedCard->gameObject()->SetActive(false);
    tiredCard->gameObject()->SetActive(false);
    EXPECT_FALSE(tiredCard->IsInvoking("FillHeatBarLabel"));
    EXPECT_FALSE(tiredCard->IsInvoking("CheckHeat"));
    PlayerLevel::Set(locked->MinLvlRequared);
    EXPECT_TRUE(lockedCard->Locked) << "a hidden card heard the level change";
    // Two seconds of a live countdown would change this text, so an equal label afterwards shows
    // that no tick got through.
    const std::string shown = tiredCard->HeatLabelText();
    h->RunFor(2);
    EXPECT_EQ(tiredCard->HeatLabelText(), shown);
}

TEST_F(EggCard, APooledCardComesBackFreshAndItsComeInEnablesItsButtonAtTheEnd) {
    EggCardHandler* card = EggCardLayout::Spawn(root, {});
    ASSERT_NE(card, nullptr);
    card->InitWithEgg(TiredEgg(4000), false);
    EggCardLayout::Recycle(card);
    h->Frame();
    EggCardHandler* again = EggCardLayout::Spawn(root, {});
    // The checks below mean something only for the same card, since a newly built one would be
    // empty anyway.
    ASSERT_EQ(again, card) << "the pool hands the same card out again";
    EXPECT_EQ(again->EggGuyInside, nullptr);
    EXPECT_EQ(again->HeatLabelText(), "");
    EXPECT_FALSE(again->IsInvoking("FillHeatBarLabel"));

    again->InitWithEgg(&Race(0).GuyList[0], false);
    again->StartComeInFromBelowAnimation();
    EXPECT_FALSE(again->Button->isEnabled()) << "a card moving in takes no tap";
    h->RunFor(EggCardLayout::COME_IN_SECONDS + 0.1f);
    EXPECT_TRUE(again->Button->isEnabled());
}

}  // namespace
}  // namespace kav::test
