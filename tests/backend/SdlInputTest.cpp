// The SDL input source, fed hand-made SDL events: one finger per real touch
// (never a second one from SDL's mouse copy), the mouse as finger 0, pixel
// positions with y up, the controller mapping and focus loss.

#include "platform/input/Input.h"
#include "platform/input/SdlInput.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <vector>

using namespace kav;

namespace {

// Builds a touch event the way SDL reports one: x and y are fractions of the window from 0 to 1,
// with y growing downwards. The touch device is fixed at 1, so two fingers differ only in `id`.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// Unlike touches, mouse events carry whole window coordinates, y down. `which` names the device:
// SDL_TOUCH_MOUSEID marks the copy SDL makes of a touch, while the tests use 0 for a real mouse.
SDL_Event MouseButton(Uint32 type, Uint32 which, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.which = which;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event MouseMotion(Uint32 which, int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = which;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

class SdlSource : public ::testing::Test {
protected:
    void SetUp() override {
        // Input is static and outlives each test, so it is reset before anything is fed in. Screen
        // and window sizes then agree, which makes one window point one pixel until a test sets
        // another window size.
        Input::Reset();
        Input::SetScreenSize(800, 600);
        input.SetWindowSize(800, 600, 800, 600);
    }
    // Events handed to `input` are read back through Input only after this call, so each test
    // feeds its events first and then starts a frame. Calling it again with no new events shows
    // what lasts only one frame.
    void Frame() { Input::BeginFrame(&input, 0); }
    SdlInput input;
};

}  // namespace

TEST_F(SdlSource, TouchWithItsMouseCopyCountsOnce) {
    // 0.25 of 800 is x = 200, and 0.25 of 600 is 150 from the top, which becomes 600 - 150 = 450
    // with y up.
    input.HandleEvent(Finger(SDL_FINGERDOWN, 77, 0.25f, 0.25f));
    // The copy lands on the finger's own pixel, so only its device id tells it apart from a real
    // click.
    input.HandleEvent(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_TOUCH_MOUSEID, 200, 150));
    input.HandleEvent(MouseMotion(SDL_TOUCH_MOUSEID, 210, 150));
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    // SDL's own id, 77, does not come through. Fingers are numbered from 1 because 0 belongs to
    // the mouse.
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(200, 450));  // y up
    EXPECT_FALSE(Input::GetMouseButton(0));

    input.HandleEvent(Finger(SDL_FINGERUP, 77, 0.25f, 0.25f));
    input.HandleEvent(MouseButton(SDL_MOUSEBUTTONUP, SDL_TOUCH_MOUSEID, 200, 150));
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    // A lifted finger stays listed for one frame as Ended, so that its end can be seen, and is
    // gone in the next.
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(SdlSource, MouseIsFingerZeroInPixelsWithYUp) {
    input.SetWindowSize(400, 300, 800, 600);  // a high-DPI window: two pixels per point
    // The point (100, 50) doubles to pixel (200, 100) from the top, and 600 - 100 gives y = 500.
    // The flip has to use the height in pixels, not the 300 points.
    input.HandleEvent(MouseButton(SDL_MOUSEBUTTONDOWN, 0, 100, 50));
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, SdlInput::MOUSE_FINGER_ID);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(200, 500));
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::mousePosition(), Vector2(200, 500));

    input.HandleEvent(MouseMotion(0, 110, 50));
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    // Deltas are in pixels too: 10 points to the right are 20 pixels.
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(20, 0));

    input.HandleEvent(MouseButton(SDL_MOUSEBUTTONUP, 0, 110, 50));
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
}

TEST_F(SdlSource, FingersTakeTheLowestFreeId) {
    input.HandleEvent(Finger(SDL_FINGERDOWN, 500, 0.1f, 0.1f));
    input.HandleEvent(Finger(SDL_FINGERDOWN, 501, 0.2f, 0.1f));
    Frame();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 2);
    // Lifting SDL finger 500 frees id 1 while 501 keeps id 2. The frame that follows reports the
    // lift before the next finger lands.
    input.HandleEvent(Finger(SDL_FINGERUP, 500, 0.1f, 0.1f));
    Frame();
    input.HandleEvent(Finger(SDL_FINGERDOWN, 502, 0.3f, 0.1f));
    Frame();
    ASSERT_EQ(Input::touchCount(), 2);
    // The new finger takes the freed id 1 but is listed after the older one, so a touch's index
    // says nothing about its id.
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
}

TEST_F(SdlSource, ControllerButtonsAreKeysAndTheStickIsTheAxis) {
    struct Case { Uint8 button; Key key; };
    // B and BACK both map to Escape, so every button is released before the next is pressed;
    // otherwise the second Escape would not count as a fresh press.
    for (Case c : {Case{SDL_CONTROLLER_BUTTON_A, Key::Space}, Case{SDL_CONTROLLER_BUTTON_B, Key::Escape},
                   Case{SDL_CONTROLLER_BUTTON_BACK, Key::Escape}, Case{SDL_CONTROLLER_BUTTON_DPAD_LEFT, Key::Left}}) {
        SDL_Event e{};
        e.type = SDL_CONTROLLERBUTTONDOWN;
        e.cbutton.button = c.button;
        input.HandleEvent(e);
        Frame();
        EXPECT_TRUE(Input::GetKeyDown(c.key)) << int(c.button);
        e.type = SDL_CONTROLLERBUTTONUP;
        input.HandleEvent(e);
        Frame();
        EXPECT_FALSE(Input::GetKey(c.key)) << int(c.button);
    }
    SDL_Event axis{};
    axis.type = SDL_CONTROLLERAXISMOTION;
    axis.caxis.axis = SDL_CONTROLLER_AXIS_LEFTX;
    // The negative end of SDL's axis range is one step longer than the positive end, 32767.
    // Dividing by 32767 alone would give about -1.00003, which this comparison rejects.
    axis.caxis.value = -32768;
    input.HandleEvent(axis);
    Frame();
    EXPECT_FLOAT_EQ(Input::GetAxisHorizontal(), -1);
}

TEST_F(SdlSource, LosingFocusLetsGoOfEverythingHeld) {
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_RIGHT;
    input.HandleEvent(key);
    input.HandleEvent(Finger(SDL_FINGERDOWN, 9, 0.5f, 0.5f));
    Frame();
    ASSERT_TRUE(Input::GetKey(Key::Right));

    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    input.HandleEvent(focus);
    Frame();
    EXPECT_FALSE(Input::GetKey(Key::Right));
    // The key is seen to go up rather than just vanishing, so code waiting for a release still
    // gets one.
    EXPECT_TRUE(Input::GetKeyUp(Key::Right));
    ASSERT_EQ(Input::touchCount(), 1);
    // The touch is Canceled, not Ended, which lets the game tell an interrupted touch from a
    // finger lifted on purpose.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
    ASSERT_EQ(Input::appEvents().size(), 1u);
    EXPECT_EQ(Input::appEvents()[0], AppEvent::FocusLost);

    // The lift that comes after the focus came back belongs to no finger.
    input.HandleEvent(Finger(SDL_FINGERUP, 9, 0.5f, 0.5f));
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(SdlSource, AMinimisedOrHiddenWindowIsTheGameInTheBackgroundOnce) {
    // Sends one window event, runs one frame and returns a copy of that frame's app events. The
    // source remembers whether the window is away, so the calls below depend on their order.
    auto window = [&](Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        input.HandleEvent(e);
        Frame();
        return std::vector<AppEvent>(Input::appEvents().begin(), Input::appEvents().end());
    };
    using V = std::vector<AppEvent>;
    // A window shown at start is not a return from the background.
    EXPECT_EQ(window(SDL_WINDOWEVENT_SHOWN), V{});
    EXPECT_EQ(window(SDL_WINDOWEVENT_MINIMIZED), V{AppEvent::WillEnterBackground});
    EXPECT_EQ(window(SDL_WINDOWEVENT_HIDDEN), V{}) << "already away";
    EXPECT_EQ(window(SDL_WINDOWEVENT_RESTORED), V{AppEvent::DidEnterForeground});
    // RESTORED has already brought the game back, so the SHOWN after it reports nothing.
    EXPECT_EQ(window(SDL_WINDOWEVENT_SHOWN), V{});
    EXPECT_EQ(window(SDL_WINDOWEVENT_HIDDEN), V{AppEvent::WillEnterBackground});
    EXPECT_EQ(window(SDL_WINDOWEVENT_SHOWN), V{AppEvent::DidEnterForeground});
}

TEST_F(SdlSource, TypedTextBackspaceAndDroppedFilesReachTheFrame) {
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    // The letter takes two bytes in UTF-8 and has to arrive as one insert with both bytes intact.
    std::snprintf(text.text.text, sizeof text.text.text, "%s", "ş");
    input.HandleEvent(text);
    SDL_Event backspace{};
    backspace.type = SDL_KEYDOWN;
    backspace.key.keysym.sym = SDLK_BACKSPACE;
    input.HandleEvent(backspace);
    SDL_Event drop{};
    drop.type = SDL_DROPFILE;
    // SDL hands the path over to be freed by whoever takes the event.
    const char path[] = "/tmp/me.png";
    // The block comes from SDL_malloc because SDL's contract is that the receiver frees it with
    // SDL_free. `sizeof path` includes the terminating zero.
    drop.drop.file = static_cast<char*>(SDL_malloc(sizeof path));
    std::memcpy(drop.drop.file, path, sizeof path);
    input.HandleEvent(drop);
    Frame();
    // Typing and erasing share one list in order of arrival; swapping them would leave a different
    // text.
    ASSERT_EQ(Input::textEdits().size(), 2u);
    EXPECT_EQ(Input::textEdits()[0].kind, TextEdit::Kind::Insert);
    EXPECT_EQ(Input::textEdits()[0].text, "ş");
    EXPECT_EQ(Input::textEdits()[1].kind, TextEdit::Kind::Backspace);
    ASSERT_EQ(Input::droppedFiles().size(), 1u);
    EXPECT_EQ(Input::droppedFiles()[0], "/tmp/me.png");
    ASSERT_EQ(Input::appEvents().size(), 1u);
    EXPECT_EQ(Input::appEvents()[0], AppEvent::FileDropped);
    Frame();
    EXPECT_TRUE(Input::textEdits().empty());  // one frame each
    EXPECT_TRUE(Input::droppedFiles().empty());
}

TEST_F(SdlSource, AHeldBackspaceKeepsErasingWhileOtherKeysDoNotRepeat) {
    SDL_Event down{};
    down.type = SDL_KEYDOWN;
    down.key.keysym.sym = SDLK_BACKSPACE;
    input.HandleEvent(down);
    SDL_Event repeat = down;
    // SDL sets `repeat` on the key-down events the system generates while a key is held.
    repeat.key.repeat = 1;
    input.HandleEvent(repeat);
    input.HandleEvent(repeat);
    // Space gets a repeat without a first press, so anything that treats repeats as presses would
    // show it as held.
    SDL_Event space = repeat;
    space.key.keysym.sym = SDLK_SPACE;
    input.HandleEvent(space);
    Frame();
    // One press and two repeats make three erasures in a single frame.
    ASSERT_EQ(Input::textEdits().size(), 3u);
    for (const TextEdit& edit : Input::textEdits()) EXPECT_EQ(edit.kind, TextEdit::Kind::Backspace);
    EXPECT_FALSE(Input::GetKey(Key::Space)) << "a repeat is no press";
}
