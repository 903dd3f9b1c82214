/*
 * Translates SDL events into the game's input events and holds them in buffered_ until Poll moves
 * them to the caller's queue. HandleEvent takes one SDL event and returns whether it was used;
 * SetKey, SetPadButton and the finger list compare it with the state already known, so repeats and
 * stray releases add nothing. Positions are converted to pixels with y counted from the bottom,
 * which needs the sizes given to SetWindowSize first. ReleaseAll ends what is held when the window
 * loses focus or is put away, and clears the same state, so the real releases that come later are
 * ignored.
 */
#include "platform/input/SdlInput.h"

#include "platform/base/Log.h"
#include "platform/input/Key.h"

#include <SDL.h>

#include <algorithm>

namespace kav {

namespace {

// The three ranges need Key to list its letters, digits and function keys without gaps and in
// SDL's order: SDLK_c - SDLK_a is 2, giving the key two after Key::A. Both Enter keys become
// Return, and keys not named here become Unknown.
kav::Key FromKeycode(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z) return static_cast<kav::Key>(static_cast<int>(Key::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) return static_cast<kav::Key>(static_cast<int>(Key::Num0) + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<kav::Key>(static_cast<int>(Key::F1) + (k - SDLK_F1));
    switch (k) {
    case SDLK_SPACE: return Key::Space;
    case SDLK_ESCAPE: return Key::Escape;
    case SDLK_AC_BACK: return Key::Escape;  // Android's back key
    case SDLK_RETURN: return Key::Return;
    case SDLK_KP_ENTER: return Key::Return;
    case SDLK_BACKSPACE: return Key::Backspace;
    case SDLK_TAB: return Key::Tab;
    case SDLK_LEFT: return Key::Left;
    case SDLK_RIGHT: return Key::Right;
    case SDLK_UP: return Key::Up;
    case SDLK_DOWN: return Key::Down;
    case SDLK_LSHIFT: return Key::LeftShift;
    case SDLK_RSHIFT: return Key::RightShift;
    case SDLK_LCTRL: return Key::LeftCtrl;
    case SDLK_RCTRL: return Key::RightCtrl;
    case SDLK_LALT: return Key::LeftAlt;
    case SDLK_RALT: return Key::RightAlt;
    default: return Key::Unknown;
    }
}

// Buttons without a counterpart become Unknown, which SetPadButton drops.
PadButton FromControllerButton(int button) {
    switch (button) {
    case SDL_CONTROLLER_BUTTON_A: return PadButton::A;
    case SDL_CONTROLLER_BUTTON_B: return PadButton::B;
    case SDL_CONTROLLER_BUTTON_X: return PadButton::X;
    case SDL_CONTROLLER_BUTTON_Y: return PadButton::Y;
    case SDL_CONTROLLER_BUTTON_BACK: return PadButton::Back;
    case SDL_CONTROLLER_BUTTON_START: return PadButton::Start;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return PadButton::DpadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return PadButton::DpadRight;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return PadButton::DpadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return PadButton::DpadDown;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return PadButton::LeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return PadButton::RightShoulder;
    default: return PadButton::Unknown;
    }
}

// Not SDL's own order, which puts the middle button before the right one. The result indexes
// mouseButtons_, and ReleaseAll walks the same 0 to 2; -1 means the button is not tracked.
int MouseButtonIndex(Uint8 sdlButton) {
    switch (sdlButton) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    default: return -1;
    }
}

}  // namespace

// Mouse events come in window points, which on a high-density display are larger than pixels: 800
// points over 1600 pixels give a factor of 2. A size of 0 points gives the factor 1 and avoids a
// division by zero. Must be called again when the window's size changes, or positions are scaled
// with the old sizes.
void SdlInput::SetWindowSize(int pointWidth, int pointHeight, int pixelWidth, int pixelHeight) {
    pixelWidth_ = pixelWidth;
    pixelHeight_ = pixelHeight;
    pointsToPixelsX_ = pointWidth > 0 ? static_cast<float>(pixelWidth) / static_cast<float>(pointWidth) : 1.f;
    pointsToPixelsY_ = pointHeight > 0 ? static_cast<float>(pixelHeight) / static_cast<float>(pointHeight) : 1.f;
}

// SDL counts y down from the top edge. With 1200 pixels of height and a factor of 2, y = 100 gives
// 1200 - 200 = 1000.
Vector2 SdlInput::FromPoints(float x, float y) const {
    return {x * pointsToPixelsX_, static_cast<float>(pixelHeight_) - y * pointsToPixelsY_};
}

// For touches, which SDL reports as fractions of the window: y = 0.25 at a height of 1200 gives
// 900.
Vector2 SdlInput::FromNormalized(float x, float y) const {
    return {x * static_cast<float>(pixelWidth_), (1.f - y) * static_cast<float>(pixelHeight_)};
}

// Gives the lowest id from 1 not in fingers_, so ids stay small and are reused after a lift,
// whatever numbers SDL uses. Id 0 is left out because it is the mouse's finger.
int SdlInput::FreeFingerId() const {
    for (int id = 1;; ++id) {
        bool used = std::any_of(fingers_.begin(), fingers_.end(), [id](const Finger& f) { return f.id == id; });
        if (!used) return id;
    }
}

// Pushes an event only when the key's state changes. The range test also protects the index into
// keysHeld_.
void SdlInput::SetKey(int key, bool down) {
    if (key <= 0 || key >= KEY_COUNT) return;
    auto k = static_cast<kav::Key>(key);
    if (keysHeld_[static_cast<size_t>(key)] == down) return;  // auto-repeat, or a stray release
    keysHeld_[static_cast<size_t>(key)] = down;
    buffered_.Push(down ? InputEvent::KeyDownEvent(k) : InputEvent::KeyUpEvent(k));
}

// Finds the slot of an SDL instance id and, if it has none, claims the lowest free one. The whole
// table is searched before a slot is claimed: with pads in slots 0 and 1, once the first leaves,
// an event from the second must find slot 1 and not take slot 0. Returns -1 when the slots are
// full.
int SdlInput::PadSlot(int32_t instance) {
    for (int slot = 0; slot < PAD_COUNT; ++slot)
        if (padInstances_[static_cast<size_t>(slot)] == instance) return slot;
    for (int slot = 0; slot < PAD_COUNT; ++slot) {
        if (padInstances_[static_cast<size_t>(slot)] != NO_PAD) continue;
        padInstances_[static_cast<size_t>(slot)] = instance;
        return slot;
    }
    return -1;
}

// Releases what the pad held and centres its stick, so that nothing stays pressed after a
// disconnect.
void SdlInput::FreePadSlot(int32_t instance) {
    for (int slot = 0; slot < PAD_COUNT; ++slot) {
        if (padInstances_[static_cast<size_t>(slot)] != instance) continue;
        // Runs while the slot still belongs to the instance, because SetPadButton looks it up
        // again through PadSlot. Starts at 1 since 0 is Unknown.
        for (int b = 1; b < PAD_BUTTON_COUNT; ++b)
            if (padButtonsHeld_[static_cast<size_t>(slot * PAD_BUTTON_COUNT + b)])
                SetPadButton(instance, static_cast<PadButton>(b), false);
        buffered_.Push(InputEvent::Stick(0, slot));
        padInstances_[static_cast<size_t>(slot)] = NO_PAD;
    }
}

void SdlInput::SetPadButton(int32_t instance, PadButton button, bool down) {
    int slot = PadSlot(instance);
    if (slot < 0 || button == PadButton::Unknown) return;
    // One row of PAD_BUTTON_COUNT flags for each slot: X (3) on pad 2 is 2 * 13 + 3 = 29.
    size_t i = static_cast<size_t>(slot * PAD_BUTTON_COUNT) + static_cast<size_t>(button);
    if (padButtonsHeld_[i] == down) return;
    padButtonsHeld_[i] = down;
    buffered_.Push(down ? InputEvent::PadButtonDownEvent(slot, button) : InputEvent::PadButtonUpEvent(slot, button));
}

// True means the event was dealt with here, even when nothing was pushed; false leaves it to the
// caller.
bool SdlInput::HandleEvent(const SDL_Event& event) {
    switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        if (event.key.repeat) {
            // Keys do not repeat, but a held Backspace keeps erasing typed text.
            if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_BACKSPACE) buffered_.Push(InputEvent::Erased());
            return true;
        }
        // Reached by first presses and releases only; the automatic repeats returned above.
        SetKey(static_cast<int>(FromKeycode(event.key.keysym.sym)), event.type == SDL_KEYDOWN);
        return true;

    case SDL_TEXTINPUT:
        buffered_.Push(InputEvent::Typed(event.text.text));
        return true;
    case SDL_DROPFILE:
        if (event.drop.file) {
            buffered_.PushDroppedFile(event.drop.file);
            // SDL2 hands the path's memory to the application, so it is freed here, after it has
            // been queued.
            SDL_free(event.drop.file);
        }
        return true;

    case SDL_MOUSEMOTION:
        // SDL can also report touches as mouse events under this id; the finger cases handle them,
        // and taking both would double each touch.
        if (event.motion.which == SDL_TOUCH_MOUSEID) return true;
        mousePosition_ = FromPoints(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y));
        buffered_.Push(InputEvent::MouseMove(mousePosition_));
        if (mouseFingerDown_) buffered_.Push(InputEvent::TouchMove(MOUSE_FINGER_ID, mousePosition_));
        return true;

    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        if (event.button.which == SDL_TOUCH_MOUSEID) return true;
        int button = MouseButtonIndex(event.button.button);
        if (button < 0) return true;
        bool down = event.type == SDL_MOUSEBUTTONDOWN;
        mousePosition_ = FromPoints(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
        buffered_.Push(InputEvent::MouseMove(mousePosition_));
        // The button and the mouse's finger are tracked apart, each pushing only on a change.
        // After ReleaseAll has ended both, the real release finds nothing held and adds no second
        // event.
        if (mouseButtons_[static_cast<size_t>(button)] != down) {
            mouseButtons_[static_cast<size_t>(button)] = down;
            buffered_.Push(down ? InputEvent::MouseButtonDown(button) : InputEvent::MouseButtonUp(button));
        }
        // The left button also acts as a touch, so code that reads touches works with a mouse.
        if (button == 0 && mouseFingerDown_ != down) {
            mouseFingerDown_ = down;
            buffered_.Push(down ? InputEvent::TouchDown(MOUSE_FINGER_ID, mousePosition_)
                                : InputEvent::TouchUp(MOUSE_FINGER_ID, mousePosition_));
        }
        return true;
    }

    case SDL_FINGERDOWN: {
        Vector2 at = FromNormalized(event.tfinger.x, event.tfinger.y);
        // The id is chosen before the finger joins the list, and stays with it until the lift.
        Finger f{event.tfinger.touchId, event.tfinger.fingerId, FreeFingerId(), at};
        fingers_.push_back(f);
        buffered_.Push(InputEvent::TouchDown(f.id, at));
        return true;
    }
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        auto it = std::find_if(fingers_.begin(), fingers_.end(), [&](const Finger& f) {
            // Both ids are compared because a finger id is told apart only within its touch
            // device.
            return f.device == event.tfinger.touchId && f.sdlFinger == event.tfinger.fingerId;
        });
        if (it == fingers_.end()) return true;  // went down before we were listening
        it->position = FromNormalized(event.tfinger.x, event.tfinger.y);
        if (event.type == SDL_FINGERMOTION) {
            buffered_.Push(InputEvent::TouchMove(it->id, it->position));
        } else {
            // Pushed before the erase, which invalidates `it`.
            buffered_.Push(InputEvent::TouchUp(it->id, it->position));
            fingers_.erase(it);
        }
        return true;
    }

    case SDL_CONTROLLERDEVICEADDED:
        if (SDL_GameController* pad = SDL_GameControllerOpen(event.cdevice.which)) {
            // In this event `which` is a device index, while the other controller events carry an
            // instance id, so the id is fetched from the opened pad. A slot of -1 means the slots
            // are full; such a pad gets one with its first button or left-stick event after a slot
            // is freed, because PadSlot claims it then.
            int slot = PadSlot(SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad)));
            Log::Info("Game controller connected: {} (pad {})",
                      SDL_GameControllerName(pad) ? SDL_GameControllerName(pad) : "?", slot);
        } else {
            Log::Warn("Cannot open game controller {}: {}", event.cdevice.which, SDL_GetError());
        }
        return true;
    case SDL_CONTROLLERDEVICEREMOVED:
        if (SDL_GameController* pad = SDL_GameControllerFromInstanceID(event.cdevice.which)) SDL_GameControllerClose(pad);
        // Works from the instance id alone, so it may follow the close.
        FreePadSlot(event.cdevice.which);
        return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        SetPadButton(event.cbutton.which, FromControllerButton(event.cbutton.button),
                     event.type == SDL_CONTROLLERBUTTONDOWN);
        return true;
    case SDL_CONTROLLERAXISMOTION:
        // Only the left stick's horizontal axis is used; the other axes count as handled and push
        // nothing. The raw value runs from -32768 to 32767, so dividing by 32767 can give slightly
        // less than -1, which the max cuts off.
        if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) {
            int slot = PadSlot(event.caxis.which);
            if (slot >= 0)
                buffered_.Push(InputEvent::Stick(std::max(-1.f, static_cast<float>(event.caxis.value) / 32767.f), slot));
        }
        return true;

    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            // Releases made while another window has the focus may not arrive here, so what is
            // held is ended now.
            ReleaseAll();
            buffered_.Push(AppEvent::FocusLost);
            return true;
        }
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
            buffered_.Push(AppEvent::FocusGained);
            return true;
        }
        // A desktop has no background of its own: a minimised or hidden
        // window is the game put away, and its return the game coming back.
        if (event.window.event == SDL_WINDOWEVENT_MINIMIZED || event.window.event == SDL_WINDOWEVENT_HIDDEN) {
            // Hiding and minimising may both be reported for one departure; windowAway_ lets the
            // first through and drops the second.
            if (windowAway_) return true;
            windowAway_ = true;
            ReleaseAll();
            buffered_.Push(AppEvent::WillEnterBackground);
            return true;
        }
        if (event.window.event == SDL_WINDOWEVENT_RESTORED || event.window.event == SDL_WINDOWEVENT_SHOWN ||
            event.window.event == SDL_WINDOWEVENT_MAXIMIZED) {
            // The window was not away, so this is no return to the game, and the event is left to
            // the caller.
            if (!windowAway_) return false;
            windowAway_ = false;
            buffered_.Push(AppEvent::DidEnterForeground);
            return true;
        }
        return false;
    case SDL_APP_WILLENTERBACKGROUND:
        ReleaseAll();
        buffered_.Push(AppEvent::WillEnterBackground);
        return true;
    case SDL_APP_DIDENTERFOREGROUND:
        buffered_.Push(AppEvent::DidEnterForeground);
        return true;
    case SDL_APP_LOWMEMORY:
        buffered_.Push(AppEvent::LowMemory);
        return true;
    case SDL_QUIT:
    case SDL_APP_TERMINATING:
        buffered_.Push(AppEvent::QuitRequested);
        return true;
    default:
        return false;
    }
}

// Touches are canceled and not lifted, so the game can tell an interruption from a finished tap;
// buttons and keys get ordinary releases. Pads keep their slots, and a centred stick is pushed for
// each slot, connected or not.
void SdlInput::ReleaseAll() {
    for (const Finger& f : fingers_) buffered_.Push(InputEvent::TouchCancel(f.id, f.position));
    // A finger still on the glass is forgotten here, so its later motion and lift are ignored
    // until it touches down again.
    fingers_.clear();
    if (mouseFingerDown_) buffered_.Push(InputEvent::TouchCancel(MOUSE_FINGER_ID, mousePosition_));
    mouseFingerDown_ = false;
    for (int b = 0; b < 3; ++b)
        if (mouseButtons_[static_cast<size_t>(b)]) buffered_.Push(InputEvent::MouseButtonUp(b));
    mouseButtons_.reset();
    for (int k = 1; k < KEY_COUNT; ++k)
        if (keysHeld_[static_cast<size_t>(k)]) buffered_.Push(InputEvent::KeyUpEvent(static_cast<kav::Key>(k)));
    keysHeld_.reset();
    for (int slot = 0; slot < PAD_COUNT; ++slot) {
        for (int b = 1; b < PAD_BUTTON_COUNT; ++b)
            if (padButtonsHeld_[static_cast<size_t>(slot * PAD_BUTTON_COUNT + b)])
                buffered_.Push(InputEvent::PadButtonUpEvent(slot, static_cast<PadButton>(b)));
        buffered_.Push(InputEvent::Stick(0, slot));
    }
    // Cleared only after the loop, which reads the flags to know what to release.
    padButtonsHeld_.reset();
}

// Appends to the queue, so events already there stay in front. Order is kept within each of the
// three lists, not between them. Clearing the buffer makes each event arrive once; the game time
// is not used.
void SdlInput::Poll(InputQueue& queue, double) {
    queue.events.insert(queue.events.end(), buffered_.events.begin(), buffered_.events.end());
    queue.appEvents.insert(queue.appEvents.end(), buffered_.appEvents.begin(), buffered_.appEvents.end());
    queue.droppedFiles.insert(queue.droppedFiles.end(), buffered_.droppedFiles.begin(), buffered_.droppedFiles.end());
    buffered_.events.clear();
    buffered_.appEvents.clear();
    buffered_.droppedFiles.clear();
}

}  // namespace kav
