#pragma once
// The buttons of a game controller the game reads, and the pads themselves.
// A pad is known by its slot: the first controller connected is pad 0, the
// next pad 1, and a slot freed by a disconnect goes to the next controller
// connected.

#include <cstdint>
#include <string_view>

#include "platform/input/Key.h"

namespace kav {

enum class PadButton : uint8_t {
    Unknown,
    A, B, X, Y, Back, Start,
    DpadLeft, DpadRight, DpadUp, DpadDown,
    LeftShoulder, RightShoulder,
    Count
};

constexpr int PAD_BUTTON_COUNT = static_cast<int>(PadButton::Count);
/// Controllers told apart; a fifth one connected shares nothing and is ignored.
constexpr int PAD_COUNT = 4;

/// "a", "b", "x", "y", "back", "start", "dpleft", "dpright", "dpup", "dpdown",
/// "lshoulder", "rshoulder" (ASCII, any case); anything else is Unknown.
PadButton PadButtonFromName(std::string_view name);
/// The lower-case name PadButtonFromName reads back; "unknown" for Unknown.
std::string_view PadButtonName(PadButton button);

/// The key a pad's button stands for where the game reads keys only (menus,
/// the one-player fight): A is Space, B and Back are Escape, Start is Return,
/// the pad's arrows are the arrow keys; the others stand for no key.
Key PadButtonKey(PadButton button);

}  // namespace kav
