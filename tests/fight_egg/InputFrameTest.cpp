// A tap acts in the frame that reads it: the frame's input comes before its
// behaviours, so the tap read at the start of frame N has turned into the
// egg's jump by the end of frame N — never one frame later. The frames are
// counted one by one.

#include "EggFightFixture.h"
#include "fight/InputEggController.h"

using namespace kav;
using namespace kav::test;

namespace {

using Fly = EggController::FlyState;
using State = EggController::EggState;

class InputFrame : public EggFight {
protected:
    /// The player's egg on the floor with its touch input under it, in a round.
    EggController* PlayerWithTouchInput() {
        EggController* egg = MakeEggOnFloor(true, player, 0);
        GameObject* control = Resources::Load<Template>(EggTemplates::USER_CONTROL)->Instantiate();
        control->transform.SetParent(&egg->transform(), false);
        Frames(1);  // the control component starts
        GameManager::GameInProgress = true;
        return egg;
    }
};

TEST_F(InputFrame, ATapReadInAFrameJumpsInThatFrame) {
    EggController* egg = PlayerWithTouchInput();
    ASSERT_EQ(egg->CurrentFlyState, Fly::WillJump);

    // A tap in the middle of the screen: an upright dive, no turn to wait for.
    script.Tap(0.5f, 0.5f);
    const unsigned before = Time::frameCount;
    Frames(1);
    ASSERT_EQ(Time::frameCount, before + 1);
    EXPECT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(egg->CurrentFlyState, Fly::WillDash);
    EXPECT_EQ(egg->currentEggState, State::OnAirAfterFirstJump);
    EXPECT_NEAR(egg->body()->velocity().y, egg->JumpStatMultiplier, 0.05f);

    // The next frame's physics step carries the egg up with it.
    const float y = egg->transform().position().y;
    Frames(1);
    EXPECT_GT(egg->transform().position().y, y);
}

TEST_F(InputFrame, NoTapNoChangeAndATapIsReadOnce) {
    EggController* egg = PlayerWithTouchInput();
    Frames(3);
    EXPECT_EQ(egg->CurrentFlyState, Fly::WillJump);

    script.Tap(0.5f, 0.5f);
    Frames(1);
    EXPECT_EQ(egg->CurrentFlyState, Fly::WillDash);
    // The same finger, ending in the next frame, is no second tap.
    Frames(1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(egg->CurrentFlyState, Fly::WillDash);
}

TEST_F(InputFrame, AKickTapReadInAFrameStartsTheKickInThatFrame) {
    EggController* egg = PlayerWithTouchInput();
    script.Tap(0.5f, 0.5f);
    Frames(1);
    RunFor(0.25f);
    ASSERT_EQ(egg->CurrentFlyState, Fly::WillDash);

    // A finger straight below the egg: the kick starts in this frame (its turn
    // to head-down then takes 0.2 s before the egg flies, as every kick does).
    const Vector2 below = OnScreen(egg->transform().position() - Vector3(0, 3, 0));
    script.Tap(below.x / SCREEN_W, below.y / SCREEN_H);
    Frames(1);
    EXPECT_EQ(egg->CurrentFlyState, Fly::AfterDash);
    EXPECT_EQ(egg->currentEggState, State::OnAirAfterSecondJump);
}

}  // namespace
