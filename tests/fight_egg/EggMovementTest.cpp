// The egg's movement: taps, dive jumps and kicks, the righting torque, the
// speed cap and the ground, seen through the mirrored fight camera.

#include <cmath>

#include "EggFightFixture.h"
#include "fight/EggRotateController.h"

using namespace kav;
using namespace kav::test;

namespace {
using State = EggController::EggState;
using Fly = EggController::FlyState;
}  // namespace

// MakeEgg runs one frame, which finishes the set-up, and at a height of 3 the egg has not yet
// reached the floor, so the state is still NaN.
TEST_F(EggFight, SetUpDerivesJumpDamageAndHealthFromTheCharacter) {
    EggController* egg = MakeEgg(true, player, {0, 3});
    // Jump 50 gives 14 units/s, Damage 40 gives 4 and Armor 45 gives 100 health. The other tests
    // reuse the 14 through JumpStatMultiplier.
    EXPECT_FLOAT_EQ(egg->JumpStatMultiplier, 50 / 10.f + 9);
    EXPECT_FLOAT_EQ(egg->DamageStatMultiplier, 4);
    EXPECT_FLOAT_EQ(egg->MaxHealth, 45 * 2 + 10);
    EXPECT_FLOAT_EQ(egg->Health(), egg->MaxHealth);
    EXPECT_EQ(egg->currentEggState, State::NaN);
    EXPECT_EQ(egg->CurrentFlyState, Fly::WillJump);
    EXPECT_FLOAT_EQ(egg->body()->mass(), 1.2f);
}

// The fly state counts the taps: WillJump, then WillDash after the dive, then AfterDash after the
// kick. It stays at AfterDash until a contact brings it back to WillJump.
TEST_F(EggFight, TwoTapsMakeADiveAndAKickAndAThirdWaitsForAContact) {
    EggController* egg = MakeEggOnFloor(true, player, 0);
    GameManager::GameInProgress = true;

    egg->makeJumpForDiveKick(0.5f);
    EXPECT_EQ(egg->currentEggState, State::OnAirAfterFirstJump);
    EXPECT_EQ(egg->CurrentFlyState, Fly::WillDash);
    // The dive sets a deadline half a second ahead. A contact before it does not reset the fly
    // state.
    EXPECT_NEAR(egg->FlyStateResetTime, Time::time + 0.5f, 1e-4f);
    RunFor(0.3f);
    EXPECT_FALSE(egg->EggOnGround);

    egg->makeJumpForDiveKick(0.5f);
    EXPECT_EQ(egg->currentEggState, State::OnAirAfterSecondJump);
    EXPECT_EQ(egg->CurrentFlyState, Fly::AfterDash);
    RunFor(0.1f);

    // The 0.1 s run has moved the egg away from its recorded start. A third tap that restarted the
    // flight would make FlyStartLocation equal to this position.
    const Vector3 before = egg->transform().position();
    egg->makeJumpForDiveKick(-1);
    EXPECT_EQ(egg->currentEggState, State::OnAirAfterSecondJump);
    EXPECT_EQ(egg->CurrentFlyState, Fly::AfterDash);
    EXPECT_NE(egg->FlyStartLocation, before);  // the third tap did not restart the flight

    RunFor(3);  // lands
    EXPECT_TRUE(egg->EggOnGround);
    EXPECT_EQ(egg->currentEggState, State::OnGroundEntered);
    EXPECT_EQ(egg->CurrentFlyState, Fly::WillJump);
}

// The contacts are made by hand and passed straight to OnCollisionEnter, so their timing does not
// hang on the physics. The first comes at 0.2 s, inside the half second, and the second at 0.55 s,
// past it. A jump at 14 units/s lasts about 1.4 s, so the floor does not interfere.
TEST_F(EggFight, AContactWithinHalfASecondOfTheDiveKeepsTheKick) {
    EggController* egg = MakeEggOnFloor(true, player, 0);
    GameManager::GameInProgress = true;
    egg->makeJumpForDiveKick(0);
    Collision wall;
    wall.tag = "Border";
    RunFor(0.2f);
    egg->OnCollisionEnter(wall);
    EXPECT_EQ(egg->CurrentFlyState, Fly::WillDash);
    RunFor(0.35f);
    egg->OnCollisionEnter(wall);
    EXPECT_EQ(egg->CurrentFlyState, Fly::WillJump);
    EXPECT_EQ(egg->currentEggState, State::OnBorderEntered);
}

// MakeEggOnFloor turns the round on while the egg settles and then restores the flag, so the tap
// here comes outside a round.
TEST_F(EggFight, TapsBeforeTheRoundChangeNothing) {
    EggController* egg = MakeEggOnFloor(true, player, 0);
    const Vector3 at = egg->transform().position();
    egg->makeJumpForDiveKick(1);
    RunFor(0.3f);
    EXPECT_EQ(egg->currentEggState, State::OnGroundEntered);
    EXPECT_EQ(egg->CurrentFlyState, Fly::WillJump);
    EXPECT_LT(Vector3::Distance(egg->transform().position(), at), 0.05f);
}

TEST_F(EggFight, ATapOnTheRightOfTheScreenLeansAndSendsTheEggToTheScreensRight) {
    struct Case {
        float s;
        float screenSign;  // where the head and the flight go on screen
    };
    // The tilt is 45 degrees times the tap's place, so 0.5 gives 22.5. A positive tilt points the
    // head to world −x, which the mirrored camera shows on the right. At 22.5 degrees the head's
    // sideways part is about 0.38, just enough for the 0.3 asked below.
    for (Case c : {Case{1, 1}, Case{-1, -1}, Case{0.5f, 1}}) {
        SCOPED_TRACE(c.s);
        EggController* egg = MakeEggOnFloor(true, player, 0);
        GameManager::GameInProgress = true;
        const float startX = OnScreen(egg->transform().position()).x;
        egg->makeJumpForDiveKick(c.s);
        RunFor(0.1f);  // the turn (at most 0.05 s) is over and the impulse given
        EXPECT_NEAR(Mathf::DeltaAngle(0, egg->transform().rotationZ()), c.s * 45, 3);
        EXPECT_GT(HeadOnScreen(*egg).x * c.screenSign, 0.3f);
        RunFor(0.3f);
        EXPECT_GT((OnScreen(egg->transform().position()).x - startX) * c.screenSign, 20);
        // Each case needs a fresh egg at the same spot, so the old one is removed and given time
        // to go before the next is made.
        GameObject::Destroy(egg->gameObject());
        GameManager::GameInProgress = false;
        RunFor(0.1f);
    }
}

TEST_F(EggFight, ADiveJumpGivesTheJumpSpeedAlongTheEggsUp) {
    EggController* egg = MakeEggOnFloor(true, player, 0);
    GameManager::GameInProgress = true;
    egg->makeJumpForDiveKick(0);
    Frames(2);  // no turn to make: the impulse comes at the end of this frame's tweens
    // In one frame of 1/60 s a gravity of 20 takes about 0.3 off the 14, which the tolerance has
    // to cover.
    EXPECT_NEAR(egg->body()->velocity().y, egg->JumpStatMultiplier, 0.6f);
    EXPECT_NEAR(egg->body()->velocity().x, 0, 0.1f);
}

TEST_F(EggFight, ADiveThatEndsAfterMeetingTheOtherEggJumpsWeakly) {
    EggController* egg = MakeEggOnFloor(true, player, 0);
    GameManager::GameInProgress = true;
    egg->makeJumpForDiveKick(1);  // a 45 degree turn: 0.05 s
    // The impulse is given when the turn ends, and its strength depends on the state at that
    // moment, not at the tap. Setting the state by hand during the turn gives 14 * 0.4 = 5.6
    // units/s.
    egg->currentEggState = State::CrashedWithOtherEgg;  // met the other egg while turning
    RunFor(0.1f);
    EXPECT_NEAR(egg->body()->velocity().Magnitude(), egg->JumpStatMultiplier * 0.4f, 1.0f);
}

// Gravity is off and the fly state is set to WillDash by hand, so the kick starts from a still,
// upright egg without a dive before it.
TEST_F(EggFight, AKickIsTwiceAsFastAsADiveAndAimsAtTheFinger) {
    EggController* egg = MakeEgg(true, player, {0, 6});
    egg->body()->SetUseGravity(false);
    GameManager::GameInProgress = true;
    egg->CurrentFlyState = Fly::WillDash;
    // A finger down and to the right of the egg on screen.
    const Vector2 eggOnScreen = OnScreen(egg->transform().position());
    // The script takes fractions of the screen, hence the divisions. The frame that follows lets
    // Input read the finger before the kick looks for it.
    script.Down((eggOnScreen.x + 200) / SCREEN_W, (eggOnScreen.y - 200) / SCREEN_H);
    Frames(1);
    egg->makeJumpForDiveKick(0);
    // The turn runs at 900 degrees a second, so 135 degrees take 0.15 s and the kick is under way
    // when this ends. Its speed of 28 stays below the cap of 30.
    RunFor(0.25f);
    EXPECT_NEAR(Mathf::Repeat360(egg->transform().rotationZ()), 135, 2);
    const Vector2 v = egg->body()->velocity();
    EXPECT_NEAR(v.Magnitude(), egg->JumpStatMultiplier * 2, 0.5f);
    // The offset is measured from where the egg stood before the kick, so it holds the path
    // already flown as well as a small step along the velocity.
    const Vector2 vOnScreen = OnScreen(egg->transform().position() + Vector3(v.x, v.y, 0) * 0.01f) - eggOnScreen;
    EXPECT_GT(vOnScreen.x, 0);
    EXPECT_LT(vOnScreen.y, 0);
}

TEST_F(EggFight, KickAimIsLimitedToTheLowerHalfUnlessAnyDirectionIsAllowed) {
    struct Case {
        Vector2 screenDirection;
        float limited, free;
    };
    // Tilts run clockwise on screen from straight up: right is 90, down 180, left 270. The limited
    // form keeps them within 90 to 270 and sends an upward aim to the side it leans to, so 45
    // becomes 90 and 315 becomes 270. The last two cases sit just either side of straight up,
    // where the result jumps from one side to the other.
    const Case cases[] = {
        {{1, 0}, 90, 90},     {{0, -1}, 180, 180}, {{-1, 0}, 270, 270}, {{1, -1}, 135, 135},
        {{1, 1}, 90, 45},     {{-1, 1}, 270, 315}, {{0.01f, 1}, 90, 0.57f}, {{-0.01f, 1}, 270, 359.43f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screenDirection.x << "," << c.screenDirection.y);
        EXPECT_NEAR(EggController::TiltToward(c.screenDirection, false), c.limited, 0.01f);
        EXPECT_NEAR(EggController::TiltToward(c.screenDirection, true), c.free, 0.01f);
    }
}

TEST_F(EggFight, WithNoFingerThePlayersKickGoesStraightDown) {
    EggController* egg = MakeEgg(true, player, {0, 6});
    egg->body()->SetUseGravity(false);
    GameManager::GameInProgress = true;
    egg->CurrentFlyState = Fly::WillDash;
    egg->makeJumpForDiveKick(0);
    RunFor(0.3f);
    // With no finger to aim at, the tilt is 180. That turn takes 0.2 s, which leaves 0.1 s of
    // flight, too short to reach the floor from a height of 6.
    EXPECT_NEAR(Mathf::Repeat360(egg->transform().rotationZ()), 180, 1);
    EXPECT_LT(egg->body()->velocity().y, -egg->JumpStatMultiplier * 1.8f);
}

TEST_F(EggFight, TheComputersKickAimsAtThePlayersEggWithinItsNoise) {
    EggController* target = MakeEgg(true, player, {-6, 2});  // to the computer's right on screen, below
    // A kinematic target stays where it is, so the right aim is the same for all the draws.
    target->body()->SetKinematic(true);
    EggController* cpu = MakeEgg(false, opponent, {0, 8});
    cpu->body()->SetUseGravity(false);
    GameManager::GameInProgress = true;
    // On screen the player's egg lies at (6, -6) from the computer: a tilt of 135.
    int within10 = 0;
    const int n = 40;
    for (int i = 0; i < n; ++i) {
        // The tilt, fly state, position and velocity are put back for each draw, so that every
        // kick starts alike.
        cpu->transform().SetRotationZ(0);
        cpu->CurrentFlyState = Fly::WillDash;
        cpu->makeJumpForDiveKick(0);
        RunFor(0.25f);
        const float tilt = Mathf::Repeat360(cpu->transform().rotationZ());
        // The noise reaches 4.4³, about 85 degrees, so a draw could aim at 50. The lower-half
        // limit still holds it at 90.
        EXPECT_GE(tilt, 90 - 0.01f);
        EXPECT_LE(tilt, 270 + 0.01f);
        if (std::fabs(tilt - 135) < 10) ++within10;
        cpu->transform().SetPosition({0, 8, 0});
        cpu->body()->SetVelocity({0, 0});
    }
    // r³ with r uniform in ±4.4 stays within 10 degrees for |r| < 2.15, about half the draws.
    EXPECT_GT(within10, n / 4);
    // If all 40 draws were close, the aim would have no noise.
    EXPECT_LT(within10, n);
}

TEST_F(EggFight, RightingTorqueTurnsTheEggBackUpright) {
    struct Case {
        float tilt, torque;
    };
    // The torque is −5/3 of the signed tilt, so it pushes the short way back to upright: 350
    // counts as −10 and gives +16.67. Exactly 180 counts as −180 and gives +300.
    const Case cases[] = {{0, 0}, {10, -16.6667f}, {350, 16.6667f}, {90, -150}, {180, 300}, {270, 150}, {-10, 16.6667f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tilt);
        EXPECT_NEAR(EggController::RightingTorque(c.tilt), c.torque, 1e-3f);
    }
}

TEST_F(EggFight, AnEggLyingOnItsSideRightsItselfOnTheGround) {
    // The tilts 60 and 300 are the same lean to opposite sides, so both signs of the torque are
    // tried.
    for (float tilt : {60.f, 300.f}) {
        SCOPED_TRACE(tilt);
        EggController* egg = MakeEgg(true, player, {0, 1.0f});
        egg->transform().SetRotationZ(tilt);
        // The round must be on before the egg lands, because a contact outside a round would make
        // it hop.
        GameManager::GameInProgress = true;
        RunFor(0.5f);
        ASSERT_TRUE(egg->EggOnGround);
        RunFor(2.5f);
        EXPECT_NEAR(Mathf::DeltaAngle(0, egg->transform().rotationZ()), 0, 8);
        EXPECT_GT(HeadOnScreen(*egg).y, 0.95f);
        GameObject::Destroy(egg->gameObject());
        GameManager::GameInProgress = false;
        RunFor(0.1f);
    }
}

TEST_F(EggFight, SpeedAboveTheCapIsCutToThirty) {
    EggController* egg = MakeEgg(true, player, {0, 8});
    egg->body()->SetUseGravity(false);
    // The cap scales the whole vector by 30/45, giving (−18, 24), so the direction is kept. The
    // 29.9 below must pass unchanged.
    egg->body()->SetVelocity({-27, 36});  // 45
    Frames(1);
    EXPECT_NEAR(egg->body()->velocity().Magnitude(), 30, 1e-3f);
    EXPECT_NEAR(egg->body()->velocity().x / egg->body()->velocity().y, -0.75f, 1e-4f);
    egg->body()->SetVelocity({0, 29.9f});
    Frames(1);
    EXPECT_NEAR(egg->body()->velocity().Magnitude(), 29.9f, 1e-3f);
}

TEST_F(EggFight, LeavingAndTouchingTheGroundTrackTheLongestTimeInTheAir) {
    EggController* egg = MakeEggOnFloor(true, player, 0);
    GameManager::GameInProgress = true;
    egg->makeJumpForDiveKick(0);
    Frames(3);
    EXPECT_FALSE(egg->EggOnGround);
    const float tookOff = egg->LastGroundTime;
    EXPECT_GT(tookOff, 0);
    RunFor(2);
    EXPECT_TRUE(egg->EggOnGround);
    // Up and down at 14 units/s under a gravity of 20: about 1.4 s.
    EXPECT_NEAR(egg->MaxAirTime, 2 * egg->JumpStatMultiplier / 20, 0.15f);
}

TEST_F(EggFight, TheSuperJumpGoesStraightAlongTheEggsUpAtSeventyFive) {
    EggController* egg = MakeEgg(true, player, {0, 8});
    egg->body()->SetUseGravity(false);
    egg->transform().SetRotationZ(90);
    Frames(1);
    // No frame runs between the jump and the checks, so they read the speed as given, far above
    // the cap of 30, and the start before the egg moves.
    egg->JumpThird();
    EXPECT_EQ(egg->currentEggState, State::OnAirAfterSecondJump);
    EXPECT_EQ(egg->FlyStartLocation, egg->transform().position());
    EXPECT_NEAR(egg->body()->velocity().x, -75, 0.01f);  // head to the screen's right: world −x
}

TEST_F(EggFight, TheSpinTurnsTheShellFiveTimesInTwoSecondsAndSettles) {
    EggController* egg = MakeEgg(true, player, {0, 8});
    egg->body()->SetUseGravity(false);  // no landing: a contact outside a round hops, and a hop ends the spin
    EggRotateController* spin = egg->gameObject()->GetComponentInChildren<EggRotateController>();
    ASSERT_NE(spin, nullptr);
    RunFor(0.9f);
    EXPECT_FALSE(spin->isSpinning());
    RunFor(0.2f);  // the set-up starts the spin after a second
    EXPECT_TRUE(spin->isSpinning());
    RunFor(0.9f);  // about a second into the spin: two and a half turns
    EXPECT_NEAR(spin->wantedTurn(), 900, 100);
    // By now about 3.2 s have passed, beyond the end of the spin at 3 s. Five turns are 1800
    // degrees, so the shell ends facing as it began.
    RunFor(1.2f);
    EXPECT_FALSE(spin->isSpinning());
    EXPECT_NEAR(Mathf::DeltaAngle(0, spin->transform().localEulerAngles().y), 0, 0.5f);

    // A spin started by hand can be stopped early, and one frame later it no longer counts as
    // running.
    spin->MakeTornodoEffect();
    Frames(2);
    spin->StopTornadoEffect();
    Frames(1);
    EXPECT_FALSE(spin->isSpinning());
}
