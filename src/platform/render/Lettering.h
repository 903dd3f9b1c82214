#pragma once
// Lettering: big display words rendered to a picture — bold letters filled
// with a vertical gradient, a light band across their upper half, a thick
// outline and a drop shadow — for pictures that are shown rather than set
// as text (announcements, titles). Made once and cached as a texture.

#include "platform/engine/Math.h"
#include "platform/render/RgbaImage.h"

#include <string_view>

namespace kav {

class TextRenderer;

struct LetteringStyle {
    float size = 140;  ///< font size in pixels
    Color top = Color::White();
    Color bottom = Color::Bytes(200, 220, 255);
    /// Strength of the light band across the upper half of the letters (0..1).
    float shine = 0.35f;
    float outline = 10;  ///< pixels
    Color outlineColor = Color::Bytes(20, 30, 70);
    Vector2 shadowOffset{5, -7};  ///< pixels, y up
    Color shadowColor = Color(0, 0, 0, 0.55f);
    float padding = 12;  ///< clear pixels around everything
};

class Lettering {
public:
    /// The picture of `text`; empty when no font is available (logged by
    /// the text renderer).
    static RgbaImage Render(TextRenderer& text, std::string_view words, const LetteringStyle& style);
};

}  // namespace kav
