#pragma once
// A corner of drawn geometry.

#include "platform/engine/Math.h"

namespace kav {

struct Vertex {
    /// Window pixels, origin at the bottom-left corner, y up.
    Vector2 position;
    /// Multiplies the texture's colour (or is the colour, with no texture).
    Color color;
    /// Texture coordinates: (0,0) the image's top-left, (1,1) its bottom-right.
    /// Values outside 0..1 are clamped to the edge, not repeated.
    Vector2 uv;
};

}  // namespace kav
