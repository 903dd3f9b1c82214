#pragma once
// UiSprite: a picture from a named texture (see TextureLookup: generated art
// registered by name, or a PNG), tinted by the widget's colour, optionally
// showing only part of itself by `fillAmount`:
//   Horizontal  the left part (from the right with `invertFill`)
//   Vertical    the bottom part (from the top with `invertFill`)
//   Radial360   a pie starting at twelve o'clock, clockwise (counter-
//               clockwise with `invertFill`) — a clock face running down
// A sprite with no texture name draws a plain rectangle of its colour.

#include "platform/render/UvRect.h"
#include "platform/ui/UiWidget.h"

#include <string>

namespace kav {

class UiSprite : public UiWidget {
public:
    enum class FillDirection { None, Horizontal, Vertical, Radial360 };

    std::string textureName;
    /// The part of the texture shown (the whole texture by default).
    UvRect uv;
    FillDirection fillDirection = FillDirection::None;
    /// 0..1 of the sprite shown (clamped when drawn).
    float fillAmount = 1;
    bool invertFill = false;

    void Draw(UiDrawContext& context, const UiGeometry& geometry, Color finalColor, UiDrawRecord& record) override;
    /// The texture's own size in pixels as the back end has it (0,0 when the
    /// texture is unknown); for sizing a sprite to its picture.
    Vector2 TexturePixelSize(RenderBackend& backend) const;
};

}  // namespace kav
