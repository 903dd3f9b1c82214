// The frame rules of Input: what a frame shows for fingers, keys and buttons
// that went down and up between two frames, and the axis.

#include "platform/input/Input.h"
#include "platform/input/InputSource.h"
#include "platform/input/ScriptedInput.h"

#include <gtest/gtest.h>

#include <vector>

using namespace kav;

namespace {

// Hands over raw events exactly as a test lists them.
class RawSource : public InputSource {
public:
    std::vector<InputEvent> next;
    std::vector<AppEvent> nextApp;
    // Each list is handed over once and then cleared, so a later Frame without a refill delivers
    // nothing new. The time is ignored: events arrive at the next frame whatever the clock says.
    void Poll(InputQueue& q, double) override {
        for (auto& e : next) q.Push(e);
        for (auto e : nextApp) q.Push(e);
        next.clear();
        nextApp.clear();
    }
};

class InputFrames : public ::testing::Test {
protected:
    // Input is static state shared by all tests, so it is reset before each one. The 800 by 600
    // screen is what turns script fractions into the pixels checked below.
    void SetUp() override {
        Input::Reset();
        Input::SetScreenSize(800, 600);
    }
    // The clock moves on before the poll, so the first frame is at 1/60 s and script lines timed
    // at 0 are already due.
    void Frame(InputSource& s) { Input::BeginFrame(&s, time += 1.0 / 60); }
    double time = 0;
};

}  // namespace

// Press and release both arrive before the first frame. The release is held back for a frame,
// otherwise game code that reads touches once per frame would miss the tap.
TEST_F(InputFrames, TapBetweenFramesIsBeganThenEndedThenGone) {
    ScriptedInput script;
    script.Tap(0.25f, 0.5f);
    Frame(script);
    ASSERT_EQ(Input::touchCount(), 1);
    Touch t = Input::GetTouch(0);
    EXPECT_EQ(t.phase, TouchPhase::Began);
    // 0.25 of 800 and 0.5 of 600.
    EXPECT_EQ(t.position, Vector2(200, 300));
    int finger = t.fingerId;

    Frame(script);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    // The finger keeps its id across both frames, so code that follows a touch by id can match the
    // end to the beginning.
    EXPECT_EQ(Input::GetTouch(0).fingerId, finger);

    Frame(script);
    EXPECT_EQ(Input::touchCount(), 0);
}

// One finger is followed through Began, Stationary, Moved, Stationary and Ended, one phase per
// frame.
TEST_F(InputFrames, HeldFingerGoesThroughEveryPhaseWithItsMovement) {
    ScriptedInput script;
    script.Down(0.5f, 0.5f);
    Frame(script);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2());

    Frame(script);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);

    script.Move(0.5f, 0.75f);
    Frame(script);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    // From 0.5 to 0.75 of the height: 450 - 300 = 150. The delta covers this frame only and is
    // back to zero in the next one without movement.
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(0, 150));
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(400, 450));

    Frame(script);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2());

    script.Up();
    Frame(script);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    Frame(script);
    EXPECT_EQ(Input::touchCount(), 0);
}

// A move in the same batch as the press is folded into the Began frame, which therefore shows (20,
// 30) and not (10, 10). The release waits a frame and brings its own position, so the delta is
// (25, 35) - (20, 30) = (5, 5).
TEST_F(InputFrames, DownMoveUpBetweenFramesBeginsWhereItMovedAndEndsNextFrame) {
    RawSource s;
    s.next = {InputEvent::TouchDown(3, {10, 10}), InputEvent::TouchMove(3, {20, 30}), InputEvent::TouchUp(3, {25, 35})};
    Frame(s);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(20, 30));
    Frame(s);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(25, 35));
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(5, 5));
}

// The source is empty after the first poll, so the later phases come from what Input kept back.
// Four events take four frames.
TEST_F(InputFrames, SameFingerTappingTwiceBetweenFramesGivesTwoTapsOneAfterTheOther) {
    RawSource s;
    s.next = {InputEvent::TouchDown(1, {10, 10}), InputEvent::TouchUp(1, {10, 10}),
              InputEvent::TouchDown(1, {50, 50}), InputEvent::TouchUp(1, {50, 50})};
    std::vector<TouchPhase> seen;
    std::vector<Vector2> where;
    // One frame more than the four phases need, to show that nothing follows the second tap.
    for (int i = 0; i < 5; ++i) {
        Frame(s);
        // The second tap uses the same finger id, so it must wait for the first to end; two
        // touches at once would be one finger in two places.
        ASSERT_LE(Input::touchCount(), 1);
        if (Input::touchCount() == 1) {
            seen.push_back(Input::GetTouch(0).phase);
            where.push_back(Input::GetTouch(0).position);
        }
    }
    EXPECT_EQ(seen, (std::vector<TouchPhase>{TouchPhase::Began, TouchPhase::Ended, TouchPhase::Began, TouchPhase::Ended}));
    EXPECT_EQ(where, (std::vector<Vector2>{{10, 10}, {10, 10}, {50, 50}, {50, 50}}));
}

TEST_F(InputFrames, TwoTapsAtOnceAreTwoFingersBeganInTheSameFrame) {
    ScriptedInput script;
    script.Tap(0.1f, 0.5f);
    script.Tap(0.9f, 0.5f);
    Frame(script);
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
    // Neither tap names a finger, so the script has to give the second one an id of its own while
    // the first is in use.
    EXPECT_NE(Input::GetTouch(0).fingerId, Input::GetTouch(1).fingerId);
    EXPECT_EQ(Input::GetTouch(0).position.x, 80);  // in the order they touched down
}

// The key version of the tap rule: GetKeyDown and GetKey hold in the first frame, GetKeyUp alone
// in the second, and nothing in the third.
TEST_F(InputFrames, KeyPressedAndReleasedBetweenFramesIsDownThenUp) {
    ScriptedInput script;
    script.PressKey(Key::Space);
    Frame(script);
    EXPECT_TRUE(Input::GetKeyDown(Key::Space));
    EXPECT_TRUE(Input::GetKey(Key::Space));
    EXPECT_FALSE(Input::GetKeyUp(Key::Space));
    Frame(script);
    EXPECT_FALSE(Input::GetKeyDown(Key::Space));
    EXPECT_FALSE(Input::GetKey(Key::Space));
    EXPECT_TRUE(Input::GetKeyUp(Key::Space));
    Frame(script);
    EXPECT_FALSE(Input::GetKeyUp(Key::Space));
}

TEST_F(InputFrames, HeldKeyIsDownForOneFrameOnlyAndRepeatsAreIgnored) {
    RawSource s;
    s.next = {InputEvent::KeyDownEvent(Key::Escape)};
    Frame(s);
    EXPECT_TRUE(Input::backKeyPressed());
    // A second key-down with no key-up between them is how a repeat looks. It must not count as a
    // new press, while the key itself still reads as held.
    s.next = {InputEvent::KeyDownEvent(Key::Escape)};  // a repeat
    Frame(s);
    EXPECT_FALSE(Input::backKeyPressed());
    EXPECT_TRUE(Input::GetKey(Key::Escape));
}

TEST_F(InputFrames, QuickMouseClickIsDownThenUpAcrossTwoFrames) {
    RawSource s;
    // The move and the press show in the same frame, so the click is read at its own position;
    // only the release is put off.
    s.next = {InputEvent::MouseMove({5, 6}), InputEvent::MouseButtonDown(0), InputEvent::MouseButtonUp(0)};
    Frame(s);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(Input::mousePosition(), Vector2(5, 6));
    Frame(s);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
}

TEST_F(InputFrames, HorizontalAxisFromArrowKeysThenStick) {
    ScriptedInput script;
    script.KeyDown(Key::Left);
    Frame(script);
    EXPECT_EQ(Input::GetAxisHorizontal(), -1);
    // Left is still held, so the two keys cancel out to 0. Releasing Left then leaves Right alone,
    // at 1.
    script.KeyDown(Key::Right);
    Frame(script);
    EXPECT_EQ(Input::GetAxisHorizontal(), 0);
    script.KeyUp(Key::Left);
    Frame(script);
    EXPECT_EQ(Input::GetAxisHorizontal(), 1);
    // No frame follows here; the release is taken in by the first Frame of the loop below,
    // together with the first stick value.
    script.KeyUp(Key::Right);

    struct Case { float stick, axis; };
    // Small deflections read as 0 and the rest is stretched to the full range. The values fit a
    // straight rise from 0.25 to 1: (0.625 - 0.25) / 0.75 = 0.5, with the sign kept.
    for (Case c : {Case{0.2f, 0}, Case{-0.2f, 0}, Case{0.625f, 0.5f}, Case{-1, -1}, Case{1, 1}}) {
        script.Stick(c.stick);
        Frame(script);
        EXPECT_FLOAT_EQ(Input::GetAxisHorizontal(), c.axis) << "stick " << c.stick;
    }
    script.KeyDown(Key::Right);  // keys win over the stick
    Frame(script);
    EXPECT_EQ(Input::GetAxisHorizontal(), 1);
}

TEST_F(InputFrames, EachPadIsItsOwnAndItsButtonsStandForKeys) {
    ScriptedInput script;
    // The last number on each line is the pad: button A and a stick at -0.625 on pad 1, a full
    // stick on pad 0. All are timed at 0, so they are due in the next frame.
    ASSERT_TRUE(script.Parse("0 buttondown a 1\n0 stick -0.625 1\n0 stick 1 0"));
    Frame(script);
    EXPECT_TRUE(Input::GetPadButtonDown(1, PadButton::A));
    EXPECT_FALSE(Input::GetPadButton(0, PadButton::A));
    EXPECT_TRUE(Input::GetKeyDown(Key::Space)) << "a pad's A is the space key where keys are read";
    EXPECT_FALSE(Input::GetKeyboardKeyDown(Key::Space)) << "but not the keyboard's";
    EXPECT_FLOAT_EQ(Input::GetPadStick(1), -0.5f);
    EXPECT_FLOAT_EQ(Input::GetPadStick(0), 1);
    // Pad 0 reads 1 and pad 1 reads -0.5; the larger magnitude wins and the two are not added up.
    EXPECT_FLOAT_EQ(Input::GetAxisHorizontal(), 1) << "the stick pushed farthest";
    Frame(script);
    EXPECT_TRUE(Input::GetPadButton(1, PadButton::A));
    EXPECT_FALSE(Input::GetPadButtonDown(1, PadButton::A));
    // Parsed into the same script after it has run. Input still remembers that A is held on pad 1,
    // which is why this release gives an up event.
    ASSERT_TRUE(script.Parse("0 buttonup a 1\n0 buttondown y 2"));
    Frame(script);
    EXPECT_TRUE(Input::GetPadButtonUp(1, PadButton::A));
    EXPECT_TRUE(Input::GetKeyUp(Key::Space));
    EXPECT_FALSE(Input::GetKey(Key::Space));
    EXPECT_TRUE(Input::GetPadButton(2, PadButton::Y));
    // Pads count from 0, so PAD_COUNT is the first index past the end.
    EXPECT_FALSE(Input::GetPadButton(PAD_COUNT, PadButton::Y)) << "a pad beyond the slots reads nothing";
}

TEST_F(InputFrames, AppEventsLastOneFrame) {
    RawSource s;
    s.nextApp = {AppEvent::FocusLost, AppEvent::QuitRequested};
    Frame(s);
    ASSERT_EQ(Input::appEvents().size(), 2u);
    EXPECT_EQ(Input::appEvents()[0], AppEvent::FocusLost);
    EXPECT_EQ(Input::appEvents()[1], AppEvent::QuitRequested);
    Frame(s);
    EXPECT_TRUE(Input::appEvents().empty());
}

// No frame has run and no finger is down, yet index 0 may be read. The result has id -1 and phase
// Ended, so code that looks for Began does not take it for a press.
TEST_F(InputFrames, TouchOutOfRangeReadsAsNoFinger) {
    Touch t = Input::GetTouch(0);
    EXPECT_EQ(t.fingerId, -1);
    EXPECT_EQ(t.phase, TouchPhase::Ended);
}
