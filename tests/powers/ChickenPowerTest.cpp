// The chicken's rise above the held opponent, its aim and its release, in
// the bare power arena (the dive's launch itself belongs to the egg body and
// is covered by the fight tests).

#include <cmath>

#include "PowerArena.h"
#include "platform/engine/Rigidbody.h"

using namespace kav;

namespace {

// Fires the chicken's power between two eggs in an otherwise empty arena and compares flags,
// bodies and positions at set times after the call. Each test first runs a few frames so that the
// eggs are going before the power starts. After that, time moves only through RunFor, in frames of
// 0.02 s, which makes the checked moments repeatable. The running flag PowerActive is static and
// shared by both eggs, and the arena's SetUp clears it before a test begins.
class ChickenPowerTest : public test::PowerArena {};

TEST_F(ChickenPowerTest, TheRiseTargetStaysOnTheChickensSideAndInsideTheArena) {
    struct Case {
        float chicken, opponent, expectedX;
    };
    // The side follows from comparing the two x values, not from the sign of either. A chicken at
    // 5 is left of an opponent at 15, so it goes to 15 - 8 = 7, while one at -4 backs away to 2 -
    // 8 = -6.
    const Case cases[] = {
        {5, 15, 7},      // chicken on the −x side: 8 units short of the opponent
        {-4, 2, -6},
        {4, -2, 6},      // chicken on the +x side: 8 units past it
        {19, 15, 18},    // 23 is beyond the arena: clamped
        {-19, -15, -18},
        {0, 12, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "chicken at " << c.chicken << ", opponent at " << c.opponent);
        // The fixture is already set up when the test body starts, so each row takes that arena
        // down and builds a new one. Without this the eggs of the row before would still be
        // standing in it.
        TearDown();
        SetUp();
        EggSuperPowerController* chicken = Egg("Chicken", c.chicken);
        EggSuperPowerController* opponent = Egg("Opponent", c.opponent);
        RunFor(0.3f);
        const Vector3 o = opponent->transform().position();
        chicken->PlayChickenPower();
        RunFor(1.05f);
        const Vector3 p = chicken->transform().position();
        EXPECT_NEAR(p.x, c.expectedX, 0.05f);
        EXPECT_NEAR(p.y, o.y + 6, 0.05f);
    }
}

TEST_F(ChickenPowerTest, TheOpponentIsHeldUntilTheDiveWithTheChickensHeadOnIt) {
    EggSuperPowerController* chicken = Egg("Chicken", 6);
    EggSuperPowerController* opponent = Egg("Opponent", -3);
    RunFor(0.3f);
    opponent->rigidbody->SetVelocity({0, 12});  // caught mid-jump
    chicken->PlayChickenPower();
    EXPECT_TRUE(EggSuperPowerController::PowerActive);
    EXPECT_TRUE(chicken->PowerImmunityOn);
    EXPECT_TRUE(chicken->FrozenFromPower);
    EXPECT_TRUE(chicken->SuperSpeedPossible);
    EXPECT_TRUE(chicken->rigidbody->isKinematic());
    EXPECT_TRUE(opponent->FrozenInAir);
    const Vector3 held = opponent->transform().position();

    RunFor(2.6f);
    EXPECT_TRUE(opponent->FrozenInAir);
    EXPECT_TRUE(opponent->rigidbody->isKinematic());
    EXPECT_NEAR(Vector3::Distance(opponent->transform().position(), held), 0, 1e-4f);
    EXPECT_TRUE(chicken->rigidbody->isKinematic());

    RunFor(0.14f);  // 2.74 s: the dive has begun
    EXPECT_FALSE(opponent->FrozenInAir);
    EXPECT_FALSE(opponent->rigidbody->isKinematic());
    EXPECT_FALSE(chicken->rigidbody->isKinematic());
    // Aims at the held position, because by now the opponent is loose and may have moved. A dot
    // product of two unit vectors above 0.99 allows about 8 degrees of error.
    const Vector2 toOpponent = (held - chicken->transform().position()).xy().Normalized();
    const Vector2 up = chicken->transform().up();
    EXPECT_GT(Vector2::Dot(up, toOpponent), 0.99f);
    EXPECT_TRUE(EggSuperPowerController::PowerActive);
}

TEST_F(ChickenPowerTest, OneSecondAfterTheDiveEveryFlagIsClear) {
    EggSuperPowerController* chicken = Egg("Chicken", -5);
    EggSuperPowerController* opponent = Egg("Opponent", 5);
    RunFor(0.3f);
    chicken->PlayChickenPower();
    // The dive begins between 2.6 s and 2.74 s, so one second later falls between the checks at
    // 3.6 s and 3.8 s.
    RunFor(3.6f);
    EXPECT_TRUE(EggSuperPowerController::PowerActive);
    RunFor(0.2f);
    EXPECT_FALSE(EggSuperPowerController::PowerActive);
    EXPECT_FALSE(chicken->PowerImmunityOn);
    EXPECT_FALSE(chicken->FrozenFromPower);
    EXPECT_FALSE(chicken->SuperSpeedPossible);
    EXPECT_FALSE(chicken->Frozen());
    EXPECT_FALSE(chicken->rigidbody->isKinematic());
    EXPECT_FALSE(chicken->lastActivePower);
    EXPECT_FALSE(opponent->Frozen());
    EXPECT_FALSE(opponent->rigidbody->isKinematic());
    EXPECT_FALSE(opponent->LostAIMode);
}

TEST_F(ChickenPowerTest, WithoutAnOpponentNothingStarts) {
    EggSuperPowerController* chicken = Egg("Chicken", 0);
    RunFor(0.1f);
    chicken->PlayChickenPower();
    EXPECT_FALSE(EggSuperPowerController::PowerActive);
    EXPECT_FALSE(chicken->FrozenFromPower);
    EXPECT_TRUE(Log::CapturedContains("no opponent egg for the chicken power"));
}

}  // namespace
