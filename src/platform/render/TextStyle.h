#pragma once
// How a text is set. Every field but outlineColor picks a distinct rendered
// texture (texts are cached by text and style), so keep sizes to a few values.

#include "platform/engine/Math.h"

namespace kav {

struct TextStyle {
    enum class Align { Left, Center, Right };

    /// The font's size in window pixels (its em height); rounded to whole pixels.
    float size = 32;
    bool bold = false;
    /// Width of an outline around each glyph, whole pixels; 0 for none.
    float outline = 0;
    /// Colour of the outline (a tint; does not change the cached texture).
    Color outlineColor = Color::Black();
    /// How lines of a text of several lines line up with each other.
    Align align = Align::Center;
    /// Lines longer than this many pixels break between words; 0: break only
    /// at '\n'.
    float wrapWidth = 0;
};

}  // namespace kav
