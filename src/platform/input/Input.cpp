#include "platform/input/Input.h"

#include "platform/base/Log.h"
#include "platform/input/InputSource.h"

#include <algorithm>
#include <cmath>

namespace kav {

namespace {
constexpr float STICK_DEAD_ZONE = 0.25f;
}

std::vector<Touch> Input::touches_;
std::bitset<KEY_COUNT> Input::held_, Input::down_, Input::up_;
std::bitset<Input::MOUSE_BUTTON_COUNT> Input::mouseHeld_, Input::mouseDown_, Input::mouseUp_;
Vector2 Input::mousePosition_;
float Input::stick_ = 0;
int Input::screenWidth_ = 0, Input::screenHeight_ = 0;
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

float Input::GetAxisHorizontal() {
    float keys = (GetKey(Key::Right) ? 1.f : 0.f) - (GetKey(Key::Left) ? 1.f : 0.f);
    if (keys != 0) return keys;
    if (std::fabs(stick_) < STICK_DEAD_ZONE) return 0;
    // Rescaled so the axis starts from 0 at the edge of the dead zone.
    float v = (std::fabs(stick_) - STICK_DEAD_ZONE) / (1 - STICK_DEAD_ZONE);
    return std::copysign(std::min(v, 1.f), stick_);
}

void Input::SetScreenSize(int width, int height) {
    screenWidth_ = width;
    screenHeight_ = height;
}

void Input::Reset() {
    touches_.clear();
    held_.reset();
    down_.reset();
    up_.reset();
    mouseHeld_.reset();
    mouseDown_.reset();
    mouseUp_.reset();
    stick_ = 0;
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

Touch* Input::FindTouch(int fingerId) {
    for (Touch& t : touches_)
        if (t.fingerId == fingerId) return &t;
    return nullptr;
}

void Input::BeginFrame(InputSource* source, double gameTime) {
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
    waitingFingers_.clear();
    waitingKeys_.reset();
    waitingButtons_.reset();

    if (source) source->Poll(pending_, gameTime);

    frameAppEvents_.swap(pending_.appEvents);
    pending_.appEvents.clear();
    frameDroppedFiles_.swap(pending_.droppedFiles);
    pending_.droppedFiles.clear();
    frameTextEdits_.clear();

    // Events that must wait are kept, in order, at the front of the queue.
    size_t kept = 0;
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
            if (t->phase != TouchPhase::Began) {
                t->deltaPosition += e.position - t->position;
                t->phase = TouchPhase::Moved;
            }
            t->position = e.position;
            return true;
        }
        if (t->phase == TouchPhase::Began) return waits();
        t->deltaPosition += e.position - t->position;
        t->position = e.position;
        t->phase = e.type == Type::TouchUp ? TouchPhase::Ended : TouchPhase::Canceled;
        return true;
    }
    case Type::KeyDown:
    case Type::KeyUp: {
        if (e.key >= Key::Count || e.key == Key::Unknown) return true;
        size_t k = Index(e.key);
        bool isDown = e.type == Type::KeyDown;
        if (waitingKeys_[k] || (isDown ? up_[k] : down_[k])) {
            waitingKeys_[k] = true;
            return false;
        }
        if (held_[k] == isDown) return true;  // a repeat, or a release we already took
        held_[k] = isDown;
        (isDown ? down_ : up_)[k] = true;
        if (isDown && e.key == Key::Backspace) frameTextEdits_.push_back({TextEdit::Kind::Backspace, {}});
        return true;
    }
    case Type::MouseButtonDown:
    case Type::MouseButtonUp: {
        if (!ValidButton(e.button)) return true;
        size_t b = static_cast<size_t>(e.button);
        bool isDown = e.type == Type::MouseButtonDown;
        if (waitingButtons_[b] || (isDown ? mouseUp_[b] : mouseDown_[b])) {
            waitingButtons_[b] = true;
            return false;
        }
        if (mouseHeld_[b] == isDown) return true;
        mouseHeld_[b] = isDown;
        (isDown ? mouseDown_ : mouseUp_)[b] = true;
        return true;
    }
    case Type::MouseMove:
        mousePosition_ = e.position;
        return true;
    case Type::HorizontalStick:
        stick_ = Mathf::Clamp(e.value, -1.f, 1.f);
        return true;
    case Type::Text:
        if (!e.text.empty()) frameTextEdits_.push_back({TextEdit::Kind::Insert, e.text});
        return true;
    }
    return true;
}

}  // namespace kav
