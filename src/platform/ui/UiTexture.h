#pragma once
// UiTexture: a whole picture (a named texture, as for UiSprite) with a
// material-like offset and scale of its texture coordinates. The texture
// repeats sideways, so a strip can scroll its picture by its offset (a bar
// that slides and scrolls to show its fill); whole-number vertical offsets
// wrap too.

#include "platform/engine/Math.h"
#include "platform/ui/UiWidget.h"

#include <string>

namespace kav {

class UiTexture : public UiWidget {
public:
    std::string textureName;
    Vector2 textureOffset{0, 0};
    Vector2 textureScale{1, 1};

    void Draw(UiDrawContext& context, const UiGeometry& geometry, Color finalColor, UiDrawRecord& record) override;

    /// The picture's size in pixels: from the back end the interface last
    /// drew with, else from the generated image registered under the name;
    /// (0,0) when neither knows it.
    Vector2 TexturePixelSize() const;
    /// Sizes the widget to the picture's pixels.
    void MakePixelPerfect();
};

}  // namespace kav
