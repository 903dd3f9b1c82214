// Touch input: taps, fingers, the space key and the tutorial's pause.

#include "EggFightFixture.h"
#include "fight/InputEggController.h"

using namespace kav;
using namespace kav::test;

namespace {

using Fly = EggController::FlyState;

class EggInput : public EggFight {
protected:
    // The control is put under the egg before its first frame, so that it finds the egg when it
    // starts. The round begins last, once the egg stands and the control is ready. The pause flag
    // is static and would otherwise carry over from an earlier test.
    void SetUp() override {
        EggFight::SetUp();
        InputEggController::ControllerIsPaused = false;
        egg = MakeEggOnFloor(true, player, 0);
        GameObject* control = Resources::Load<Template>(EggTemplates::USER_CONTROL)->Instantiate();
        control->transform.SetParent(&egg->transform(), false);
        input = control->GetComponent<InputEggController>();
        Frames(1);
        GameManager::GameInProgress = true;
    }
    void TearDown() override {
        InputEggController::ControllerIsPaused = false;
        EggFight::TearDown();
    }
    /// The lean of the dive the egg made (degrees, −180 … 180).
    float Lean() const { return Mathf::DeltaAngle(0, egg->transform().rotationZ()); }

    EggController* egg = nullptr;
    InputEggController* input = nullptr;
};

}  // namespace

TEST_F(EggInput, ControlsTheEggItSitsUnder) {
    // SetUp never hands the egg over; its place in the hierarchy decides.
    EXPECT_EQ(input->eggControllerToControl.get(), egg);
    EXPECT_EQ(InputEggController::instance(), input);
    EXPECT_EQ(input->CurrentControl(), InputEggController::EggControlType::diveAndKick);
}

TEST_F(EggInput, TheTapsPlaceOnTheScreenSetsTheLean) {
    struct Case {
        float x, lean;
    };
    // The screen's width is mapped to −1 … 1: 750 of 1000 pixels gives 0.5, and so a lean of 22.5
    // degrees.
    for (Case c : {Case{1, 45}, Case{0.75f, 22.5f}, Case{0.5f, 0}, Case{0.25f, -22.5f}, Case{0, -45}}) {
        SCOPED_TRACE(c.x);
        EXPECT_NEAR(InputEggController::NormalizedScreenX(c.x * SCREEN_W, SCREEN_W) * 45, c.lean, 1e-4f);
    }
    script.Tap(0.75f, 0.3f);
    Frames(1);
    EXPECT_EQ(egg->CurrentFlyState, Fly::WillDash);
    RunFor(0.1f);
    EXPECT_NEAR(Lean(), 22.5f, 1);
}

TEST_F(EggInput, TwoFingersDownTogetherMakeOneActionFromTheFirst) {
    script.Tap(0.25f, 0.3f);
    // Had this finger been the one used, the lean would be 0.8 * 45 = 36 degrees.
    script.Tap(0.9f, 0.3f);
    Frames(1);
    EXPECT_EQ(egg->CurrentFlyState, Fly::WillDash);  // a dive, not a dive and a kick
    RunFor(0.1f);
    EXPECT_NEAR(Lean(), -22.5f, 1);
}

TEST_F(EggInput, AFingerThatStaysActsOnlyInItsFirstFrame) {
    script.Down(0.5f, 0.3f);
    Frames(1);
    EXPECT_EQ(egg->CurrentFlyState, Fly::WillDash);
    // The egg is still in the air after 0.3 s, so no landing has reset the fly state. A repeated
    // action would show as AfterDash.
    RunFor(0.3f);
    EXPECT_EQ(egg->CurrentFlyState, Fly::WillDash);  // still no kick
    script.Up();
    script.Tap(0.5f, 0.3f);
    Frames(2);
    EXPECT_EQ(egg->CurrentFlyState, Fly::AfterDash);
}

TEST_F(EggInput, WhilePausedTapsAreLostNotQueued) {
    InputEggController::ControllerIsPaused = true;
    script.Tap(0.5f, 0.3f);
    // The tap begins and ends during the pause, so a jump after it could come only from a stored
    // tap.
    Frames(3);
    InputEggController::ControllerIsPaused = false;
    Frames(3);
    EXPECT_EQ(egg->CurrentFlyState, Fly::WillJump);
    EXPECT_TRUE(egg->EggOnGround);
}

TEST_F(EggInput, TheSpaceKeyActsAtTheArrowKeysDirection) {
    // The key is never released, so it is still down at the second press, where it does not affect
    // the kick's aim.
    script.KeyDown(Key::Left);
    Frames(1);
    script.PressKey(Key::Space);
    Frames(1);
    EXPECT_EQ(egg->CurrentFlyState, Fly::WillDash);
    RunFor(0.1f);
    EXPECT_NEAR(Lean(), -45, 1);
    // With no finger the kick goes straight down.
    script.PressKey(Key::Space);
    Frames(1);
    EXPECT_EQ(egg->CurrentFlyState, Fly::AfterDash);
    Frames(9);  // the turn from −45 to 180: 135 degrees, 0.15 s
    EXPECT_NEAR(Mathf::Repeat360(egg->transform().rotationZ()), 180, 1);
    // Falling faster than a dive's 14 units/s shows that the turn is over and the kick's impulse
    // has been given.
    EXPECT_LT(egg->body()->velocity().y, -egg->JumpStatMultiplier);
}
