#pragma once
// One raw input happening, as a source reports it. Input turns a frame's
// worth of these into the state the game reads (see Input::BeginFrame).

#include "platform/engine/Math.h"
#include "platform/input/Key.h"
#include "platform/input/PadButton.h"

#include <string>

namespace kav {

struct InputEvent {
    enum class Type {
        TouchDown,        ///< fingerId, position
        TouchMove,        ///< fingerId, position
        TouchUp,          ///< fingerId, position
        TouchCancel,      ///< fingerId, position
        KeyDown,          ///< key (auto-repeats are not reported)
        KeyUp,            ///< key
        MouseMove,        ///< position
        MouseButtonDown,  ///< button (0 left, 1 right, 2 middle)
        MouseButtonUp,    ///< button
        HorizontalStick,  ///< pad, value: a controller stick, -1 (left) .. 1 (right)
        PadButtonDown,    ///< pad, padButton
        PadButtonUp,      ///< pad, padButton
        Text,             ///< text: UTF-8 the keyboard typed (one character or a composed few)
    };

    Type type = Type::KeyDown;
    int fingerId = 0;
    /// Window pixels, origin bottom-left, y up.
    Vector2 position;
    Key key = Key::Unknown;
    int button = 0;
    float value = 0;
    /// The controller's slot (see PadButton.h).
    int pad = 0;
    PadButton padButton = PadButton::Unknown;
    std::string text;

    static InputEvent TouchDown(int finger, Vector2 at) { return Make(Type::TouchDown, finger, at); }
    static InputEvent TouchMove(int finger, Vector2 at) { return Make(Type::TouchMove, finger, at); }
    static InputEvent TouchUp(int finger, Vector2 at) { return Make(Type::TouchUp, finger, at); }
    static InputEvent TouchCancel(int finger, Vector2 at) { return Make(Type::TouchCancel, finger, at); }
    static InputEvent KeyDownEvent(Key k) { InputEvent e; e.type = Type::KeyDown; e.key = k; return e; }
    static InputEvent KeyUpEvent(Key k) { InputEvent e; e.type = Type::KeyUp; e.key = k; return e; }
    static InputEvent MouseMove(Vector2 at) { return Make(Type::MouseMove, 0, at); }
    static InputEvent MouseButtonDown(int b) { InputEvent e; e.type = Type::MouseButtonDown; e.button = b; return e; }
    static InputEvent MouseButtonUp(int b) { InputEvent e; e.type = Type::MouseButtonUp; e.button = b; return e; }
    static InputEvent Stick(float v, int pad = 0) {
        InputEvent e;
        e.type = Type::HorizontalStick;
        e.value = v;
        e.pad = pad;
        return e;
    }
    static InputEvent PadButtonDownEvent(int pad, PadButton b) { return MakePad(Type::PadButtonDown, pad, b); }
    static InputEvent PadButtonUpEvent(int pad, PadButton b) { return MakePad(Type::PadButtonUp, pad, b); }
    static InputEvent Typed(std::string utf8) { InputEvent e; e.type = Type::Text; e.text = std::move(utf8); return e; }
    /// The text of a held Backspace's repeat: typed text erases one more
    /// character (no typed text carries a control character).
    static constexpr const char* ERASE_TEXT = "\b";
    static InputEvent Erased() { return Typed(ERASE_TEXT); }

private:
    static InputEvent MakePad(Type t, int pad, PadButton b) {
        InputEvent e;
        e.type = t;
        e.pad = pad;
        e.padButton = b;
        return e;
    }
    static InputEvent Make(Type t, int finger, Vector2 at) {
        InputEvent e;
        e.type = t;
        e.fingerId = finger;
        e.position = at;
        return e;
    }
};

}  // namespace kav
