// The chicken, eagle and snake powers inside a real fight: the arena scene,
// both eggs from the catalogue, the round clock and the match deciding the
// round.

#include "core/EggGuyData.h"
#include "core/EggRaceData.h"
#include "core/EggTypeManager.h"
#include "fight/EggAIDiveKick.h"
#include "fight/FightHarness.h"
#include "fight/announcer/FightTextController.h"
#include "platform/engine/Singleton.h"
#include "platform/ui/UiLabel.h"
#include "platform/engine/Rigidbody.h"
#include "powers/EggSuperPowerController.h"

using namespace kav;

namespace {

// Fires powers inside the loaded fight scene and checks that health, the round, the super bars and
// the announcer follow. The fixture's tests call Start first, give eggs a race with MakeRace, and
// fire through PlaySuperPowerHelper or the super bar events. They then mostly wait for PowerActive
// to drop; it is static and shared by both eggs, so one power has to end before the next can
// begin. This helper dereferences the controller it looks up, so the egg must carry one.
EggSuperPowerController& Powers(EggController* egg) {
    return *egg->gameObject()->GetComponent<EggSuperPowerController>();
}

/// Dresses `egg` as an egg of `race` (its power follows the race): a
/// catalogue egg of that race, or for a race the catalogue does not hold, a
/// copy of the egg's own character under that race.
void MakeRace(EggController* egg, RaceTypes race) {
    // The manager is used without a null check, so the scene has to be loaded before this is
    // called. The first catalogue egg of the race is taken as it is, not copied.
    for (EggGuyData* e : EggTypeManager::TryInstance()->ListOfAllEggsTotal)
        if (e->Race && e->Race->RaceType == race) {
            egg->SelectedEgg = e;
            return;
        }
    // Static, because the egg keeps a pointer to them after the return. There is only one pair,
    // and another call that ends up here overwrites it, so two eggs cannot hold different races of
    // this kind at once. The catalogue's own entries stay unchanged.
    static EggRaceData otherRace;
    static EggGuyData otherEgg;
    otherRace = *egg->SelectedEgg->Race;
    otherRace.RaceType = race;
    otherEgg = *egg->SelectedEgg;
    otherEgg.Race = &otherRace;
    egg->SelectedEgg = &otherEgg;
}

// FrozenFromDizzy is not among the checks, since dizziness runs on its own timer and not on the
// power's. Passing here does not prove that the egg is not dizzy.
void ExpectFreeAfterPower(EggController* egg) {
    EggSuperPowerController& p = Powers(egg);
    EXPECT_FALSE(p.FrozenFromPower);
    EXPECT_FALSE(p.FrozenInAir);
    EXPECT_FALSE(p.PowerImmunityOn);
    EXPECT_FALSE(p.LostAIMode);
    EXPECT_FALSE(p.SuperSpeedPossible);
    EXPECT_FALSE(p.EaglePowerActive);
    EXPECT_FALSE(p.SnakePowerActive);
    EXPECT_FALSE(p.SnakeHitting);
    EXPECT_FALSE(egg->body()->isKinematic());
}

class PowersInFight : public ::testing::Test {
protected:
    // The fatal checks of gtest need a function that returns void, and they leave only that
    // function, so the calling test goes on even if the load fails.
    void Start() {
        ASSERT_TRUE(h.Load("GameScene01"));
        ASSERT_TRUE(h.RunUntilRoundStarted());
    }
    test::FightHarness h;
};

TEST_F(PowersInFight, EachPowerRunsToItsEndAndLeavesBothEggsFreeAndHurtable) {
    struct Case {
        RaceTypes race;
        bool byPlayer;
    };
    // These run one after another in a single round, so whatever one power leaves behind is
    // carried into the next. Rabbit has no power of its own and fires the chicken's.
    const Case cases[] = {{RaceTypes::Chicken, true}, {RaceTypes::Chicken, false}, {RaceTypes::Eagle, true},
                          {RaceTypes::Eagle, false},  {RaceTypes::Snake, true},    {RaceTypes::Snake, false},
                          {RaceTypes::Rabbit, false}};
    Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "race " << static_cast<int>(c.race) << (c.byPlayer ? " player" : " computer"));
        EggController* firing = c.byPlayer ? h.player() : h.opponent();
        EggController* other = c.byPlayer ? h.opponent() : h.player();
        MakeRace(firing, c.race);
        ASSERT_FALSE(EggSuperPowerController::PowerActive);
        Powers(firing).PlaySuperPowerHelper();
        ASSERT_TRUE(EggSuperPowerController::PowerActive);
        EXPECT_TRUE(Powers(firing).PowerImmunityOn);
        // The 10 s are only a limit against waiting for ever; the eagle, for one, needs about 7 s.
        ASSERT_TRUE(h.RunUntil([] { return !EggSuperPowerController::PowerActive; }, 10));
        h.RunFor(1.5f);  // the eggs land
        ExpectFreeAfterPower(firing);
        ExpectFreeAfterPower(other);
        // Both can be hurt and can jump again.
        for (EggController* egg : {firing, other}) {
            const float before = egg->Health();
            // One point is enough to show that the blow counts, and it hardly wears down eggs that
            // have to last through all the cases.
            egg->healthReduce({1, egg->transform().position()});
            EXPECT_FLOAT_EQ(egg->Health(), before - 1);
            egg->CurrentFlyState = EggController::FlyState::WillJump;
            egg->makeJumpForDiveKick(0);
            EXPECT_EQ(egg->CurrentFlyState, EggController::FlyState::WillDash);
        }
        h.RunFor(2);
        // The next case needs a running round, so the loop stops here if a knock-out or the clock
        // has ended it.
        ASSERT_TRUE(GameManager::GameInProgress);
    }
}

TEST_F(PowersInFight, AKnockOutDuringThePlayersPowerIsASuperFinishAndNobodyTakesDamageAfter) {
    Start();
    MakeRace(h.player(), RaceTypes::Eagle);
    Powers(h.player()).PlaySuperPowerHelper();
    // One second in, the eagle's seven seconds are still running, so the blow below lands during
    // the power.
    h.RunFor(1);
    EggController* loser = h.opponent();
    // Five more than the egg has left, so it is a knock-out whatever its health is by now. Only
    // the firing egg is immune during the eagle's power, so the blow counts.
    loser->healthReduce({loser->Health() + 5, loser->transform().position()});
    ASSERT_FALSE(GameManager::GameInProgress);
    EXPECT_TRUE(h.match()->SuperFinish);
    EXPECT_TRUE(Powers(loser).PowerImmunityOn);
    EXPECT_TRUE(Powers(h.player()).PowerImmunityOn);
    // Until the arena reloads, blows change nothing for either egg.
    h.RunFor(2);
    ASSERT_FALSE(GameManager::GameInProgress);
    const float winner = h.player()->Health();
    // If this blow counted it would leave 1 health, so a lost immunity would show up as a clear
    // drop and not as a second knock-out.
    h.player()->healthReduce({winner - 1, h.player()->transform().position()});
    EXPECT_FLOAT_EQ(h.player()->Health(), winner);
    EXPECT_EQ(h.match()->Player1WinCount, 1);
}

TEST_F(PowersInFight, AKnockOutWithoutAPowerIsNoSuperFinish) {
    Start();
    EggController* loser = h.opponent();
    loser->healthReduce({loser->Health() + 5, loser->transform().position()});
    ASSERT_FALSE(GameManager::GameInProgress);
    EXPECT_FALSE(h.match()->SuperFinish);
    // No power ran here, so the immunity can only come from the end of the round.
    EXPECT_TRUE(Powers(loser).PowerImmunityOn);  // after the round nobody is hurt
}

TEST_F(PowersInFight, TheSnakeStrikesTheOpponentFromBelowAndMakesItDizzy) {
    Start();
    EggController* snake = h.opponent();
    EggController* victim = h.player();
    MakeRace(snake, RaceTypes::Snake);
    // At difficulty 1 a strike comes up at most 3 - 1 = 2 units to the side of its target; at 0 it
    // could be 3.
    Powers(snake).AIDiff = 1;  // close aim
    const float before = victim->Health();
    Powers(snake).PlaySuperPowerHelper();
    bool dizzy = false;
    h.RunUntil(
        [&] {
            // Remembers dizziness seen at any check, because it can wear off before the power ends
            // and would be missed by a single look afterwards.
            dizzy = dizzy || Powers(victim).FrozenFromDizzy;
            return !EggSuperPowerController::PowerActive;
        },
        10);
    EXPECT_TRUE(dizzy);
    EXPECT_LT(victim->Health(), before);
    EXPECT_TRUE(victim->GotHitBySuper);
}

TEST_F(PowersInFight, BothFullBarsFiredInTheSameFrameStartExactlyOnePower) {
    Start();
    MakeRace(h.player(), RaceTypes::Eagle);
    MakeRace(h.opponent(), RaceTypes::Eagle);
    ASSERT_FLOAT_EQ(h.player()->SuperComboFillPercent, 1);
    ASSERT_FLOAT_EQ(h.opponent()->SuperComboFillPercent, 1);
    // No frame passes between the two events. The player's comes first and sets the shared flag,
    // so the opponent's finds a power already running and is refused.
    GameEventManager::TriggerSuperBarFinishUser();
    GameEventManager::TriggerSuperBarFinishOpponent();
    // The sum tells one start from both and from none; the checks that follow show which side it
    // was.
    EXPECT_EQ(Powers(h.player()).SuperPowerUseCount + Powers(h.opponent()).SuperPowerUseCount, 1);
    EXPECT_TRUE(Powers(h.player()).EaglePowerActive);
    EXPECT_FALSE(Powers(h.opponent()).EaglePowerActive);
    EXPECT_FLOAT_EQ(h.player()->SuperComboFillPercent, 0);
    EXPECT_FLOAT_EQ(h.opponent()->SuperComboFillPercent, 1);  // refused: still full
    EXPECT_FALSE(h.opponent()->UsedSuperPower);

    // Once the first power is over, the second side can fire.
    ASSERT_TRUE(h.RunUntil([] { return !EggSuperPowerController::PowerActive; }, 10));
    GameEventManager::TriggerSuperBarFinishOpponent();
    EXPECT_TRUE(Powers(h.opponent()).EaglePowerActive);
    EXPECT_EQ(Powers(h.opponent()).SuperPowerUseCount, 1);
}

// Does not use the fixture, because its harness is built with default options and this test needs
// one with a computer fighter.
TEST(PowersWithComputer, BothControllersTakeTheComputerFightersDifficulty) {
    test::FightHarnessOptions options;
    options.computerFighter = true;
    test::FightHarness h(options);
    ASSERT_TRUE(h.Load("GameScene01"));
    ASSERT_TRUE(h.RunUntilRoundStarted());
    EggAIDiveKick* fighter = h.opponent()->gameObject()->GetComponentInChildren<EggAIDiveKick>(true);
    ASSERT_NE(fighter, nullptr);
    // Set before either egg fires, since a controller takes the value over when its own power
    // first needs it. That is why the opponent still shows -7 after the player's power and 0.35
    // only after its own.
    fighter->Difficulty = 0.35f;
    MakeRace(h.player(), RaceTypes::Eagle);
    Powers(h.player()).PlaySuperPowerHelper();
    EXPECT_FLOAT_EQ(Powers(h.player()).AIDiff, 0.35f);
    EXPECT_FLOAT_EQ(Powers(h.opponent()).AIDiff, -7.0f);  // read on its own first need
    ASSERT_TRUE(h.RunUntil([] { return !EggSuperPowerController::PowerActive; }, 10));
    MakeRace(h.opponent(), RaceTypes::Eagle);
    Powers(h.opponent()).PlaySuperPowerHelper();
    EXPECT_FLOAT_EQ(Powers(h.opponent()).AIDiff, 0.35f);
}

TEST_F(PowersInFight, ThePowerIsAnnouncedGoodForThePlayerAndBadForTheComputerAndCounted) {
    Start();
    FightTextController* announcer = Singleton<FightTextController>::TryInstance();
    ASSERT_NE(announcer, nullptr);
    // Makes sure the list reaches the eagle's entry before captions are read from it by index.
    ASSERT_GT(announcer->SuperPowerSoundsEnglish.size(), static_cast<size_t>(RaceTypes::Eagle));
    MakeRace(h.player(), RaceTypes::Eagle);
    MakeRace(h.opponent(), RaceTypes::Chicken);

    Powers(h.player()).PlaySuperPowerHelper();
    h.RunFor(0.5f);
    ASSERT_TRUE(announcer->FightTestLabel);
    EXPECT_EQ(announcer->FightTestLabel->text(), announcer->SuperPowerSoundsEnglish[7].Text);
    // Compares only the red channel, so it tells good from bad only while the two colours differ
    // in red.
    EXPECT_EQ(announcer->FightTestLabel->color.r, announcer->GoodTextColor.r);
    EXPECT_EQ(Powers(h.player()).SuperPowerUseCount, 1);
    ASSERT_TRUE(h.RunUntil([] { return !EggSuperPowerController::PowerActive; }, 10));

    // Regression: the player's egg still immune (a parrot's last second) made
    // the computer's caption good.
    Powers(h.player()).PowerImmunityOn = true;
    Powers(h.opponent()).PlaySuperPowerHelper();
    h.RunFor(0.5f);
    EXPECT_EQ(announcer->FightTestLabel->text(), announcer->SuperPowerSoundsEnglish[0].Text);
    EXPECT_EQ(announcer->FightTestLabel->color.r, announcer->BadTextColor.r);
    EXPECT_EQ(Powers(h.opponent()).SuperPowerUseCount, 1);
    // Uses are counted per egg: the computer's power must not raise the player's count.
    EXPECT_EQ(Powers(h.player()).SuperPowerUseCount, 1);
}

}  // namespace
