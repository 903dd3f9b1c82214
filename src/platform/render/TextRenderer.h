#pragma once
// Sets text with SDL_ttf in the game's font (DejaVu Sans, found by
// FontFinder): measures it and renders it to images, white with alpha, so a
// draw can tint it any colour. Works without a window. Main thread only.
//
// A text's box: as wide as its widest line, (lines - 1) line skips plus one
// font height tall, plus the outline's width on every side when the style has
// an outline. Render fills exactly that box.

#include "platform/engine/Math.h"
#include "platform/render/RgbaImage.h"
#include "platform/render/TextStyle.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kav {

class TextRenderer {
public:
    TextRenderer();
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    /// False when no font file was found or SDL_ttf did not start (logged
    /// once); Measure then estimates and Render draws nothing.
    bool Ready() const;

    /// The box of `text` (UTF-8) in pixels.
    Vector2 Measure(std::string_view text, const TextStyle& style);
    /// Renders `text` into `fill` (and, when the style has an outline and
    /// `outline` is not null, its outline into `outline`, same size). False
    /// when there is nothing to draw (empty text, no font).
    bool Render(std::string_view text, const TextStyle& style, RgbaImage& fill, RgbaImage* outline);
    /// The lines `text` is set in (after '\n' and word wrapping).
    std::vector<std::string> Lines(std::string_view text, const TextStyle& style);
    /// The font (regular or bold) has a glyph for this code point.
    bool HasGlyph(char32_t codePoint, bool bold);

private:
    struct Fonts;
    std::unique_ptr<Fonts> fonts_;
};

}  // namespace kav
