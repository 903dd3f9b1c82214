/*
 * Names pad buttons and maps them to the keys they stand for. The names come from a table indexed
 * by the enum value, and Input uses the key mapping to let a pad answer key queries.
 */
#include "platform/input/PadButton.h"

#include <array>

namespace kav {

namespace {

constexpr std::array<std::string_view, PAD_BUTTON_COUNT> NAMES = {
    "unknown", "a", "b", "x", "y", "back", "start",
    "dpleft", "dpright", "dpup", "dpdown", "lshoulder", "rshoulder",
};

}  // namespace

// Unknown's own name is left out of the search, but gives Unknown anyway.
PadButton PadButtonFromName(std::string_view name) {
    for (int i = 1; i < PAD_BUTTON_COUNT; ++i)
        if (SameAsciiNoCase(name, NAMES[static_cast<size_t>(i)])) return static_cast<PadButton>(i);
    return PadButton::Unknown;
}

std::string_view PadButtonName(PadButton button) {
    int i = static_cast<int>(button);
    return i >= 0 && i < PAD_BUTTON_COUNT ? NAMES[static_cast<size_t>(i)] : NAMES[0];
}

// Not reversible, as B and Back share Escape. X, Y and the shoulder buttons stand for no key and
// give Key::Unknown.
Key PadButtonKey(PadButton button) {
    switch (button) {
    case PadButton::A: return Key::Space;
    case PadButton::B: return Key::Escape;
    case PadButton::Back: return Key::Escape;
    case PadButton::Start: return Key::Return;
    case PadButton::DpadLeft: return Key::Left;
    case PadButton::DpadRight: return Key::Right;
    case PadButton::DpadUp: return Key::Up;
    case PadButton::DpadDown: return Key::Down;
    default: return Key::Unknown;
    }
}

}  // namespace kav
