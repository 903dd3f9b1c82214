// The powers on real fighting eggs: the dispatch by race, the chicken's dive
// into the held opponent, the eagle's kicks, dizziness from heavy blows and
// snake strikes, immunity and the shield, and eggs left free after a power.

#include <cmath>

#include "fight_egg/EggFightFixture.h"
#include "powers/EggSuperPowerController.h"

using namespace kav;

namespace {

// Puts the powers on complete fighting eggs and checks how they act on health, jumping and each
// other. Arena builds a user of the chosen race and an opponent, then a test either fires through
// PlaySuperPowerHelper, which picks the power by race, or calls healthReduce directly.
// PowerActive, LastPowerType and LastPowerWasUser are static and shared by both eggs, so a second
// power is fired only once the first is over or the arena has been rebuilt.
class PowerOnEggs : public test::EggFight {
protected:
    EggController* user = nullptr;
    EggController* other = nullptr;

    // Copies the fixture's race and changes only its type, so the original stays as it was. The
    // player's data keeps a pointer to the copy, which is why the copy is a member and not a
    // local. The race is in place before the eggs are made.
    void Arena(RaceTypes userRace, float userX = 4, float otherX = -4) {
        userRaceData = race;
        userRaceData.RaceType = userRace;
        player.Race = &userRaceData;
        user = MakeEggOnFloor(true, player, userX);
        other = MakeEggOnFloor(false, opponent, otherX);
        GameManager::GameInProgress = true;
    }
    // Dereferences the lookup without a check, so the egg must carry a power controller.
    static EggSuperPowerController& Powers(EggController* egg) {
        return *egg->gameObject()->GetComponent<EggSuperPowerController>();
    }
    EggRaceData userRaceData;
};

TEST_F(PowerOnEggs, EveryRaceWithoutAPowerOfItsOwnFiresTheChickensSuperJump) {
    for (RaceTypes r : {RaceTypes::Chicken, RaceTypes::KomodoDragon, RaceTypes::TRex, RaceTypes::Rabbit}) {
        SCOPED_TRACE(static_cast<int>(r));
        TearDown();
        SetUp();
        Arena(r);
        Powers(user).PlaySuperPowerHelper();
        EXPECT_TRUE(Powers(user).SuperSpeedPossible);
        EXPECT_TRUE(Powers(other).FrozenInAir);
        // The race of the egg is recorded, not the power it borrowed: a Rabbit using the chicken's
        // jump is stored as Rabbit.
        EXPECT_EQ(EggSuperPowerController::LastPowerType, r);
        EXPECT_TRUE(EggSuperPowerController::LastPowerWasUser);
        EXPECT_EQ(Powers(user).SuperPowerUseCount, 1);
    }
}

TEST_F(PowerOnEggs, TheDispatchStartsTheEagleAndTheSnakeForTheirRaces) {
    Arena(RaceTypes::Eagle);
    Powers(other).PlaySuperPowerHelper();  // the computer's chicken
    EXPECT_FALSE(EggSuperPowerController::LastPowerWasUser);
    // The chicken's power is over within 3.8 s, so 4 s leave the shared flag clear for the eagle.
    RunFor(4);
    ASSERT_FALSE(EggSuperPowerController::PowerActive);
    Powers(user).PlaySuperPowerHelper();
    EXPECT_TRUE(Powers(user).EaglePowerActive);
    EXPECT_FALSE(Powers(user).SuperSpeedPossible);
    EXPECT_TRUE(EggSuperPowerController::LastPowerWasUser);

    TearDown();
    SetUp();
    Arena(RaceTypes::Snake);
    Powers(user).PlaySuperPowerHelper();
    EXPECT_TRUE(Powers(user).FrozenFromPower);
    EXPECT_FLOAT_EQ(Powers(user).rigidbody->mass(), EggSuperPowerController::SnakeHitMass);
}

TEST_F(PowerOnEggs, TheChickenDrillsIntoTheHeldOpponentFasterThanTheSpeedCap) {
    Arena(RaceTypes::Chicken, 5, -3);
    const float healthBefore = other->Health();
    const float start = Time::time;
    Powers(user).PlaySuperPowerHelper();
    RunFor(1.0f);
    // The opponent cannot act while it is held.
    const EggController::FlyState fly = other->CurrentFlyState;
    other->makeJumpForDiveKick(0.5f);
    EXPECT_EQ(other->CurrentFlyState, fly);

    float topSpeed = 0;
    for (int i = 0; i < 150; ++i) {  // 1.0 s .. 3.5 s
        RunFor(1.f / 60);
        // The dive starts about 2.7 s after the call, so speeds from the first 2 s are left out
        // and the peak belongs to the dive.
        if (Time::time - start > 2.0f) topSpeed = std::max(topSpeed, user->body()->velocity().Magnitude());
    }
    EXPECT_GT(topSpeed, EggController::MAX_SPEED_LIMIT);
    EXPECT_LT(other->Health(), healthBefore);
    EXPECT_TRUE(other->GotHitBySuper);
    RunFor(1.0f);
    EXPECT_FALSE(EggSuperPowerController::PowerActive);
}

TEST_F(PowerOnEggs, TheEagleKicksUpwardAndAgainInTheAir) {
    Arena(RaceTypes::Eagle, 0, 10);
    Powers(user).PlaySuperPowerHelper();
    // A finger well above the egg: the kick points up.
    const Vector2 eggOnScreen = OnScreen(user->transform().position());
    // The script takes the finger's place as a fraction of the screen, hence the divisions. The
    // finger stays down until Up, so the second kick is aimed by it as well.
    script.Down(eggOnScreen.x / SCREEN_W, (eggOnScreen.y + 250) / SCREEN_H);
    Frames(1);
    user->makeJumpForDiveKick(0);
    RunFor(0.3f);
    EXPECT_GT(HeadOnScreen(*user).y, 0.9f);
    EXPECT_GT(user->body()->velocity().y, 5);
    // A second request in the air is a kick again, not nothing.
    user->makeJumpForDiveKick(0);
    EXPECT_EQ(user->currentEggState, EggController::EggState::OnAirAfterSecondJump);
    script.Up();
    RunFor(7);
    EXPECT_FALSE(Powers(user).EaglePowerActive);
}

TEST_F(PowerOnEggs, TheEaglesWingsSpreadOnItsEggForThePowerAndGoAtItsEnd) {
    Arena(RaceTypes::Eagle);
    Ref<GameObject> first;
    for (int use = 0; use < 2; ++use) {
        Powers(user).PlaySuperPowerHelper();
        Frames(1);
        Ref<GameObject> wings = Powers(user).EagleWingsInstance;
        ASSERT_TRUE(wings) << use;
        EXPECT_TRUE(wings->activeInHierarchy());
        // On the egg's visible body: the wings turn and fly with the egg.
        bool onTheEgg = false;
        // Climbs the whole parent chain, because the wings may hang from a child of the egg and
        // not from its root.
        for (Transform* t = wings->transform.parent(); t; t = t->parent()) onTheEgg |= t == &user->transform();
        EXPECT_TRUE(onTheEgg);
        // The first use remembers the pair and the second compares pointers. Equal pointers show
        // that the pair was put away after the first power and taken out again.
        if (use == 0) first = wings;
        else EXPECT_EQ(wings.get(), first.get());  // the pooled pair again, not a second one
        RunFor(EggSuperPowerController::EagleDuration - 0.2f);
        EXPECT_TRUE(wings->activeSelf()) << use;
        RunFor(0.3f);
        EXPECT_FALSE(Powers(user).EaglePowerActive);
        EXPECT_FALSE(Powers(user).EagleWingsInstance);
        // A pair that no longer exists and one that is merely inactive both count as gone.
        EXPECT_FALSE(wings && wings->activeSelf()) << use;
    }
}

TEST_F(PowerOnEggs, OnlyABlowOfMoreThanAThirdOfFullHealthMakesTheEggDizzy) {
    player.Armor = 10;  // 30 health: a third is exactly 10
    Arena(RaceTypes::Chicken);
    ASSERT_FLOAT_EQ(user->MaxHealth, 30);
    // The limit is 30 / 3 = 10. This blow equals it and must not make the egg dizzy, while the
    // next one passes it by 1. Together they come to 21 of 30, so neither is a knock-out.
    user->healthReduce({10, user->transform().position()});
    EXPECT_FALSE(Powers(user).FrozenFromDizzy);
    user->healthReduce({11, user->transform().position()});
    EXPECT_TRUE(Powers(user).FrozenFromDizzy);
    EXPECT_TRUE(Powers(user).DizzyTrasform);
    RunFor(2.9f);
    EXPECT_TRUE(Powers(user).FrozenFromDizzy);
    RunFor(0.2f);
    EXPECT_FALSE(Powers(user).FrozenFromDizzy);
}

TEST_F(PowerOnEggs, AnImmuneEggLosesNothingAndItsShieldAnswersWithTheHeadBlockSound) {
    Arena(RaceTypes::Chicken);
    Powers(other).PowerImmunityOn = true;
    const float before = other->Health();
    other->healthReduce({25, other->transform().position()});
    EXPECT_FLOAT_EQ(other->Health(), before);
    EXPECT_FALSE(Powers(other).FrozenFromDizzy);
    // The test hears no sound, so it reads this time instead: it stays 0 when nothing was played
    // and lies ahead of the clock once the shield has answered.
    EXPECT_FLOAT_EQ(other->HeadBlockPlayNextTime, 0);  // no shield: no sound
    Powers(other).ShildEffectOn = true;
    other->healthReduce({25, other->transform().position()});
    EXPECT_FLOAT_EQ(other->Health(), before);
    EXPECT_GT(other->HeadBlockPlayNextTime, Time::time);
}

TEST_F(PowerOnEggs, AfterEachOwnPowerTheEggCanBeHurtAndCanJump) {
    for (RaceTypes r : {RaceTypes::Chicken, RaceTypes::Eagle}) {
        SCOPED_TRACE(static_cast<int>(r));
        TearDown();
        SetUp();
        Arena(r);
        Powers(user).PlaySuperPowerHelper();
        // Long enough for the longer of the two powers, the eagle's seven seconds.
        RunFor(8);
        ASSERT_FALSE(EggSuperPowerController::PowerActive);
        for (EggController* egg : {user, other}) {
            EggSuperPowerController& p = Powers(egg);
            EXPECT_FALSE(p.Frozen());
            EXPECT_FALSE(p.PowerImmunityOn);
            EXPECT_FALSE(p.LostAIMode);
            EXPECT_FALSE(p.SuperSpeedPossible);
            EXPECT_FALSE(p.EaglePowerActive);
            EXPECT_FALSE(egg->body()->isKinematic());
        }
        RunFor(2);  // both settle
        const float before = user->Health();
        user->healthReduce({3, user->transform().position()});
        EXPECT_FLOAT_EQ(user->Health(), before - 3);
        // Puts the egg by hand into the state from which a jump request is accepted. WillDash then
        // proves that the request got through; an egg still held would ignore it, as the opponent
        // does in the chicken's dive test.
        user->CurrentFlyState = EggController::FlyState::WillJump;
        user->makeJumpForDiveKick(0);
        EXPECT_EQ(user->CurrentFlyState, EggController::FlyState::WillDash);
    }
}

}  // namespace
