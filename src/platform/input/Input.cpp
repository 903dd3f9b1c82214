/*
 * Input is kept as static state that one call, BeginFrame, rebuilds each frame. It retires what
 * belonged to the previous frame, lets the source append to pending_, then passes every queued
 * event to Apply. Apply either consumes an event or returns false, and a refused event stays in
 * pending_ for the next frame. The getters only read the result, so their answers hold until the
 * next BeginFrame.
 */
#include "platform/input/Input.h"

#include "platform/base/Log.h"
#include "platform/input/InputSource.h"

#include <algorithm>
#include <cmath>

namespace kav {

namespace {
constexpr float STICK_DEAD_ZONE = 0.25f;

// A key or button goes down or up. False when it must wait for the next
// frame: it already went the other way in this one. A repeat, or a release
// already taken, changes nothing.
template <size_t N>
bool Press(std::bitset<N>& held, std::bitset<N>& down, std::bitset<N>& up, std::bitset<N>& waiting, size_t i,
           bool isDown) {
    // The waiting mark keeps later events behind the first one held back. With down, up, down in
    // one frame, the up waits; without the mark the second down would pass as a repeat and be
    // dropped, and next frame's up would leave the key released though it is held.
    if (waiting[i] || (isDown ? up[i] : down[i])) {
        waiting[i] = true;
        return false;
    }
    if (held[i] == isDown) return true;
    held[i] = isDown;
    (isDown ? down : up)[i] = true;
    return true;
}
}  // namespace

std::vector<Touch> Input::touches_;
std::bitset<KEY_COUNT> Input::held_, Input::down_, Input::up_;
std::bitset<Input::MOUSE_BUTTON_COUNT> Input::mouseHeld_, Input::mouseDown_, Input::mouseUp_;
Vector2 Input::mousePosition_;
std::array<float, PAD_COUNT> Input::sticks_{};
std::bitset<PAD_COUNT * PAD_BUTTON_COUNT> Input::padHeld_, Input::padDown_, Input::padUp_, Input::waitingPadButtons_;
int Input::screenWidth_ = 0, Input::screenHeight_ = 0;
// Serves both as the source's inbox and as the store of events held back from earlier frames.
InputQueue Input::pending_;
std::vector<AppEvent> Input::frameAppEvents_;
std::vector<std::string> Input::frameDroppedFiles_;
std::vector<TextEdit> Input::frameTextEdits_;
std::vector<int> Input::waitingFingers_;
std::bitset<KEY_COUNT> Input::waitingKeys_;
std::bitset<Input::MOUSE_BUTTON_COUNT> Input::waitingButtons_;

Touch Input::GetTouch(int index) {
    if (index < 0 || index >= touchCount()) {
        Log::Warn("Input::GetTouch: index {} out of range (touchCount {})", index, touchCount());
        Touch none;
        none.fingerId = -1;
        none.phase = TouchPhase::Ended;
        return none;
    }
    return touches_[static_cast<size_t>(index)];
}

// Several buttons may stand for one key, so the scan goes on until a set bit maps to `key`: B and
// Back both answer for Escape. Button 0 is Unknown and is skipped.
bool Input::AnyPad(const std::bitset<PAD_COUNT * PAD_BUTTON_COUNT>& bits, Key key) {
    if (bits.none()) return false;
    for (int pad = 0; pad < PAD_COUNT; ++pad)
        for (int b = 1; b < PAD_BUTTON_COUNT; ++b)
            if (bits[PadIndex(pad, static_cast<PadButton>(b))] && PadButtonKey(static_cast<PadButton>(b)) == key)
                return true;
    return false;
}

bool Input::GetKey(Key key) { return GetKeyboardKey(key) || AnyPad(padHeld_, key); }
bool Input::GetKeyDown(Key key) { return GetKeyboardKeyDown(key) || AnyPad(padDown_, key); }
// Keyboard and pads are tested separately, so a pad release reads as up here even while the
// keyboard still holds the same key.
bool Input::GetKeyUp(Key key) { return (key < Key::Count && up_[Index(key)]) || AnyPad(padUp_, key); }

float Input::GetPadStick(int pad) {
    if (pad < 0 || pad >= PAD_COUNT) return 0;
    float stick = sticks_[static_cast<size_t>(pad)];
    if (std::fabs(stick) < STICK_DEAD_ZONE) return 0;
    // Rescaled so the axis starts from 0 at the edge of the dead zone.
    float v = (std::fabs(stick) - STICK_DEAD_ZONE) / (1 - STICK_DEAD_ZONE);
    // The size is rescaled and the sign put back afterwards: -0.625 gives (0.625 - 0.25) / 0.75 =
    // 0.5, returned as -0.5.
    return std::copysign(std::min(v, 1.f), stick);
}

float Input::GetAxisHorizontal() {
    // GetKey includes the pads, so a D-pad press counts as an arrow key and takes precedence over
    // a stick.
    float keys = (GetKey(Key::Right) ? 1.f : 0.f) - (GetKey(Key::Left) ? 1.f : 0.f);
    if (keys != 0) return keys;
    float farthest = 0;
    // The comparison is strict, so of two sticks pushed equally far the lower slot wins.
    for (int pad = 0; pad < PAD_COUNT; ++pad)
        if (std::fabs(GetPadStick(pad)) > std::fabs(farthest)) farthest = GetPadStick(pad);
    return farthest;
}

void Input::SetScreenSize(int width, int height) {
    screenWidth_ = width;
    screenHeight_ = height;
}

// The mouse position and the screen size are not touched and keep their last values.
void Input::Reset() {
    touches_.clear();
    held_.reset();
    down_.reset();
    up_.reset();
    mouseHeld_.reset();
    mouseDown_.reset();
    mouseUp_.reset();
    sticks_.fill(0);
    padHeld_.reset();
    padDown_.reset();
    padUp_.reset();
    waitingPadButtons_.reset();
    pending_.events.clear();
    pending_.appEvents.clear();
    pending_.droppedFiles.clear();
    frameAppEvents_.clear();
    frameDroppedFiles_.clear();
    frameTextEdits_.clear();
    waitingFingers_.clear();
    waitingKeys_.reset();
    waitingButtons_.reset();
}

// The pointer refers into touches_ and is invalid once a touch is added or erased, so it must not
// be kept.
Touch* Input::FindTouch(int fingerId) {
    for (Touch& t : touches_)
        if (t.fingerId == fingerId) return &t;
    return nullptr;
}

void Input::BeginFrame(InputSource* source, double gameTime) {
    // Ended touches stayed in the list for one whole frame so the game could see them. They must
    // go before events are applied, or a finger id that comes down again would find its old touch
    // and wait once more.
    std::erase_if(touches_, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    for (Touch& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
    }
    down_.reset();
    up_.reset();
    mouseDown_.reset();
    mouseUp_.reset();
    padDown_.reset();
    padUp_.reset();
    // Only the marks are cleared; the held-back events are still in pending_ and get a new try
    // below.
    waitingFingers_.clear();
    waitingKeys_.reset();
    waitingButtons_.reset();
    waitingPadButtons_.reset();

    // The source appends behind the events already waiting, which keeps each finger's and key's
    // events in order.
    if (source) source->Poll(pending_, gameTime);

    // The swap takes the new list and hands back last frame's, which must be cleared or its events
    // would be reported again.
    frameAppEvents_.swap(pending_.appEvents);
    pending_.appEvents.clear();
    frameDroppedFiles_.swap(pending_.droppedFiles);
    pending_.droppedFiles.clear();
    frameTextEdits_.clear();

    // Events that must wait are kept, in order, at the front of the queue.
    size_t kept = 0;
    // Compacts in place: `kept` never passes `i`, so no unread event is overwritten. Apply does
    // not touch pending_, so the reference stays valid.
    for (size_t i = 0; i < pending_.events.size(); ++i) {
        const InputEvent& e = pending_.events[i];
        if (!Apply(e)) pending_.events[kept++] = e;
    }
    pending_.events.resize(kept);
}

// Returns false when the event has to wait for the next frame.
bool Input::Apply(const InputEvent& e) {
    using Type = InputEvent::Type;
    switch (e.type) {
    case Type::TouchDown:
    case Type::TouchMove:
    case Type::TouchUp:
    case Type::TouchCancel: {
        auto waits = [&] {
            if (std::find(waitingFingers_.begin(), waitingFingers_.end(), e.fingerId) == waitingFingers_.end())
                waitingFingers_.push_back(e.fingerId);
            return false;
        };
        if (std::find(waitingFingers_.begin(), waitingFingers_.end(), e.fingerId) != waitingFingers_.end())
            return waits();
        Touch* t = FindTouch(e.fingerId);
        // A touch that ended in this frame is still listed, so a new event for its finger cannot
        // be applied to it.
        bool endedNow = t && (t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled);
        if (e.type == Type::TouchDown) {
            if (endedNow) return waits();  // the same finger again: a new touch next frame
            if (t) {                       // a second down without an up: take it as a move
                t->deltaPosition += e.position - t->position;
                t->position = e.position;
                if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
                return true;
            }
            Touch fresh;
            fresh.fingerId = e.fingerId;
            fresh.position = e.position;
            fresh.phase = TouchPhase::Began;
            touches_.push_back(fresh);
            return true;
        }
        if (!t) return true;  // a finger we never saw go down: nothing to move or lift
        if (endedNow) return waits();
        if (e.type == Type::TouchMove) {
            // A touch that began in this frame stays Began with a zero delta and only its position
            // follows: down at x 10, then a move to 14, reads as Began at 14.
            if (t->phase != TouchPhase::Began) {
                t->deltaPosition += e.position - t->position;
                t->phase = TouchPhase::Moved;
            }
            t->position = e.position;
            return true;
        }
        // A lift in the frame of the touch's start waits, so the game sees Began first and Ended a
        // frame later.
        if (t->phase == TouchPhase::Began) return waits();
        // The lift's own position counts as a last movement, added to any moves already made in
        // this frame.
        t->deltaPosition += e.position - t->position;
        t->position = e.position;
        t->phase = e.type == Type::TouchUp ? TouchPhase::Ended : TouchPhase::Canceled;
        return true;
    }
    case Type::KeyDown:
    case Type::KeyUp: {
        if (e.key >= Key::Count || e.key == Key::Unknown) return true;
        const size_t k = Index(e.key);
        const bool isDown = e.type == Type::KeyDown;
        // Read before Press, because Press also returns true for a repeat. Without it, a second
        // Backspace down in the same frame would find down_ still set and erase twice.
        const bool wasDown = down_[k];
        if (!Press(held_, down_, up_, waitingKeys_, k, isDown)) return false;
        if (isDown && !wasDown && down_[k] && e.key == Key::Backspace)
            frameTextEdits_.push_back({TextEdit::Kind::Backspace, {}});
        return true;
    }
    case Type::MouseButtonDown:
    case Type::MouseButtonUp: {
        if (!ValidButton(e.button)) return true;
        return Press(mouseHeld_, mouseDown_, mouseUp_, waitingButtons_, static_cast<size_t>(e.button),
                     e.type == Type::MouseButtonDown);
    }
    case Type::MouseMove:
        mousePosition_ = e.position;
        return true;
    case Type::HorizontalStick:
        // Stick values never wait: if several arrive in one frame, the last one stands. The clamp
        // keeps GetPadStick within -1 to 1.
        if (e.pad >= 0 && e.pad < PAD_COUNT) sticks_[static_cast<size_t>(e.pad)] = Mathf::Clamp(e.value, -1.f, 1.f);
        return true;
    case Type::PadButtonDown:
    case Type::PadButtonUp: {
        if (!ValidPad(e.pad, e.padButton) || e.padButton == PadButton::Unknown) return true;
        return Press(padHeld_, padDown_, padUp_, waitingPadButtons_, PadIndex(e.pad, e.padButton),
                     e.type == Type::PadButtonDown);
    }
    case Type::Text:
        // A held Backspace's repeats arrive as this marker text, since Press lets a repeated key
        // down change nothing.
        if (e.text == InputEvent::ERASE_TEXT) frameTextEdits_.push_back({TextEdit::Kind::Backspace, {}});
        else if (!e.text.empty()) frameTextEdits_.push_back({TextEdit::Kind::Insert, e.text});
        return true;
    }
    return true;
}

}  // namespace kav
