#pragma once
// TextEdit: one step of typing, in the order the player made them — text
// entered (UTF-8, from the keyboard's text input, so Turkish letters and
// composed characters arrive whole) or a backspace. A text field replays a
// frame's list (Input::textEdits) in order, so "ab", backspace, "c" gives "ac".

#include <string>

namespace kav {

struct TextEdit {
    enum class Kind { Insert, Backspace };
    Kind kind = Kind::Insert;
    /// Insert: the UTF-8 typed; empty for Backspace.
    std::string text;
};

}  // namespace kav
