/*
 * Converts between keys and their names through one table indexed by the enum value. KeyFromName
 * searches it with SameAsciiNoCase and then tries a few aliases, while KeyName indexes it
 * directly.
 */
#include "platform/input/Key.h"

#include <array>

namespace kav {

namespace {

// Must follow the order of Key exactly: a name out of place would make both conversions give the
// wrong key.
constexpr std::array<std::string_view, KEY_COUNT> NAMES = {
    "unknown",
    "space", "escape", "return", "backspace", "tab",
    "left", "right", "up", "down",
    "f1", "f2", "f3", "f4", "f5", "f6", "f7", "f8", "f9", "f10", "f11", "f12",
    "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m",
    "n", "o", "p", "q", "r", "s", "t", "u", "v", "w", "x", "y", "z",
    "0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
    "lshift", "rshift", "lctrl", "rctrl", "lalt", "ralt",
};

}  // namespace

// Scripts and settings are ASCII; a locale-aware lower-casing would turn "I"
// into a dotless i under a Turkish locale.
bool SameAsciiNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char c = a[i];
        // Only `a` is folded, so `b` must already be lower case: "ESC" matches "esc", but not the
        // other way round.
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != b[i]) return false;
    }
    return true;
}

Key KeyFromName(std::string_view name) {
    for (int i = 1; i < KEY_COUNT; ++i) {
        if (SameAsciiNoCase(name, NAMES[i])) return static_cast<Key>(i);
    }
    // Aliases are only read, so "back" gives Key::Escape, whose KeyName is "escape".
    if (SameAsciiNoCase(name, "esc") || SameAsciiNoCase(name, "back")) return Key::Escape;
    if (SameAsciiNoCase(name, "enter")) return Key::Return;
    return Key::Unknown;
}

std::string_view KeyName(Key key) {
    int i = static_cast<int>(key);
    return i >= 0 && i < KEY_COUNT ? NAMES[i] : NAMES[0];
}

}  // namespace kav
