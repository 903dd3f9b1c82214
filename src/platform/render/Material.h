#pragma once
// Material: how a renderer paints its shape — a colour that tints, a main
// texture found by name (or generated and cached under that name), and the
// texture's offset and scale (a skin scrolls sideways by its offset).

#include <memory>
#include <string>

#include "platform/engine/Math.h"

namespace kav {

struct Material {
    Color color = Color::White();
    /// Name of the texture in the render back end's cache, or of an RgbaImage
    /// resource (generated art, uploaded the first time it is drawn); empty:
    /// colour only.
    std::string mainTexture;
    Vector2 textureOffset{0, 0};
    Vector2 textureScale{1, 1};
};

}  // namespace kav
