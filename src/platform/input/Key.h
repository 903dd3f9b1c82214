#pragma once
// The keys the game and its tools read. Letters follow the keyboard layout's
// meaning (the key that types "a" is Key::A), not the physical position.

#include <cstdint>
#include <string_view>

namespace kav {

enum class Key : uint8_t {
    Unknown,
    Space, Escape, Return, Backspace, Tab,
    Left, Right, Up, Down,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
    LeftShift, RightShift, LeftCtrl, RightCtrl, LeftAlt, RightAlt,
    Count
};

constexpr int KEY_COUNT = static_cast<int>(Key::Count);

/// The key a script or setting names: "space", "escape" (also "esc", "back"),
/// "return" (also "enter"), "backspace", "tab", "left", "right", "up", "down",
/// "f1".."f12", "a".."z", "0".."9", "lshift", "rshift", "lctrl", "rctrl",
/// "lalt", "ralt". ASCII letters in any case; anything else is Key::Unknown.
Key KeyFromName(std::string_view name);

/// `text` is `lowerName` with its ASCII letters in any case (never the
/// locale's case rules: an "I" is not a dotless i here).
bool SameAsciiNoCase(std::string_view text, std::string_view lowerName);

/// The lower-case name KeyFromName reads back ("space", "f11", "a"); "unknown"
/// for Key::Unknown.
std::string_view KeyName(Key key);

}  // namespace kav
