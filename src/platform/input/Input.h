#pragma once
// The input state the game reads during a frame: touches, keys, the mouse, the
// horizontal axis and the application events of the frame. Static queries,
// main thread only.
//
// The engine calls Input::BeginFrame(source, time) once per frame before
// Update; everything the source reported since the previous frame is applied
// in order, with one rule so that nothing is lost or seen twice: a finger,
// key or mouse button never begins and ends in the same frame. A tap that went
// down and up between two frames is Began in this frame and Ended in the next;
// a key pressed and released between two frames reads GetKeyDown in this
// frame and GetKeyUp in the next. The later events of that finger or key wait
// with it.
//
// Positions are window pixels, origin at the bottom-left corner, y up.

#include "platform/engine/Math.h"
#include "platform/input/AppEvent.h"
#include "platform/input/InputQueue.h"
#include "platform/input/Key.h"
#include "platform/input/PadButton.h"
#include "platform/input/TextEdit.h"
#include "platform/input/Touch.h"

#include <array>
#include <bitset>
#include <span>
#include <string>
#include <vector>

namespace kav {

class InputSource;

class Input {
public:
    static constexpr int MOUSE_BUTTON_COUNT = 3;

    // ---- read by the game during a frame ----

    /// Fingers of this frame, in the order they touched down; includes the
    /// ones that ended or were canceled in this frame.
    static int touchCount() { return static_cast<int>(touches_.size()); }
    /// The i-th touch, 0 <= i < touchCount(); out of range gives an Ended touch
    /// with fingerId -1 (logged).
    static Touch GetTouch(int index);
    static std::span<const Touch> touches() { return touches_; }

    /// The key is held during this frame, on the keyboard or as a pad's
    /// button that stands for it (PadButtonKey) on any pad.
    static bool GetKey(Key key);
    /// The key went down in this frame (true for one frame), likewise.
    static bool GetKeyDown(Key key);
    /// The key went up in this frame (true for one frame), likewise.
    static bool GetKeyUp(Key key);
    /// The keyboard's key alone, whatever the pads do (two players on one
    /// keyboard and their own pads).
    static bool GetKeyboardKey(Key key) { return key < Key::Count && held_[Index(key)]; }
    static bool GetKeyboardKeyDown(Key key) { return key < Key::Count && down_[Index(key)]; }

    /// A button of the pad in slot `pad` (0 … PAD_COUNT − 1; others read false).
    static bool GetPadButton(int pad, PadButton b) { return ValidPad(pad, b) && padHeld_[PadIndex(pad, b)]; }
    static bool GetPadButtonDown(int pad, PadButton b) { return ValidPad(pad, b) && padDown_[PadIndex(pad, b)]; }
    static bool GetPadButtonUp(int pad, PadButton b) { return ValidPad(pad, b) && padUp_[PadIndex(pad, b)]; }
    /// That pad's stick, -1 … 1, 0 inside its dead zone.
    static float GetPadStick(int pad);
    /// The device's back key: Escape went down in this frame.
    static bool backKeyPressed() { return GetKeyDown(Key::Escape); }

    /// -1, 0 or +1 from the left and right arrow keys (both held: 0); with
    /// neither held, the stick pushed farthest of any pad, in -1..1 (0 inside
    /// its dead zone).
    static float GetAxisHorizontal();

    static Vector2 mousePosition() { return mousePosition_; }
    /// Buttons 0 left, 1 right, 2 middle.
    static bool GetMouseButton(int button) { return ValidButton(button) && mouseHeld_[button]; }
    static bool GetMouseButtonDown(int button) { return ValidButton(button) && mouseDown_[button]; }
    static bool GetMouseButtonUp(int button) { return ValidButton(button) && mouseUp_[button]; }

    /// The window's drawable size in pixels (set by the render back end).
    static int screenWidth() { return screenWidth_; }
    static int screenHeight() { return screenHeight_; }

    /// Application events that arrived for this frame, in order.
    static std::span<const AppEvent> appEvents() { return frameAppEvents_; }
    /// Paths of the files dropped on the window in this frame, in order (one
    /// per AppEvent::FileDropped of appEvents()).
    static std::span<const std::string> droppedFiles() { return frameDroppedFiles_; }
    /// What was typed in this frame, in order: text the keyboard entered and
    /// every Backspace that went down (as GetKeyDown(Key::Backspace) sees it).
    /// For text fields; the game's keys read GetKeyDown as before.
    static std::span<const TextEdit> textEdits() { return frameTextEdits_; }

    // ---- called by the engine and the back ends ----

    /// Starts a frame: retires touches that ended last frame, clears the
    /// one-frame flags, polls `source` (may be null) for `gameTime` and applies
    /// what it reported together with what waited from earlier frames.
    static void BeginFrame(InputSource* source, double gameTime);
    static void SetScreenSize(int width, int height);
    /// Forgets every touch, key, button, waiting event and app event (tests,
    /// and after the window lost focus if a source cannot report releases).
    static void Reset();

private:
    static size_t Index(Key k) { return static_cast<size_t>(k); }
    static bool ValidButton(int b) { return b >= 0 && b < MOUSE_BUTTON_COUNT; }
    static bool ValidPad(int pad, PadButton b) { return pad >= 0 && pad < PAD_COUNT && b < PadButton::Count; }
    static size_t PadIndex(int pad, PadButton b) {
        return static_cast<size_t>(pad) * PAD_BUTTON_COUNT + static_cast<size_t>(b);
    }
    static bool AnyPad(const std::bitset<PAD_COUNT * PAD_BUTTON_COUNT>& bits, Key key);
    static Touch* FindTouch(int fingerId);
    static bool Apply(const InputEvent& e);

    static std::vector<Touch> touches_;
    static std::bitset<KEY_COUNT> held_, down_, up_;
    static std::bitset<MOUSE_BUTTON_COUNT> mouseHeld_, mouseDown_, mouseUp_;
    static Vector2 mousePosition_;
    static std::array<float, PAD_COUNT> sticks_;
    static std::bitset<PAD_COUNT * PAD_BUTTON_COUNT> padHeld_, padDown_, padUp_, waitingPadButtons_;
    static int screenWidth_, screenHeight_;
    static InputQueue pending_;
    static std::vector<AppEvent> frameAppEvents_;
    static std::vector<std::string> frameDroppedFiles_;
    static std::vector<TextEdit> frameTextEdits_;
    // Fingers, keys and buttons whose next event waits for the next frame.
    static std::vector<int> waitingFingers_;
    static std::bitset<KEY_COUNT> waitingKeys_;
    static std::bitset<MOUSE_BUTTON_COUNT> waitingButtons_;
};

}  // namespace kav
