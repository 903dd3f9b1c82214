#pragma once
// Cuts a convex polygon of vertices to a ClipRect (Sutherland–Hodgman),
// blending colour and texture coordinates along the cut edges. Used by
// RenderBackend while a clip rectangle is set.

#include "platform/render/ClipRect.h"
#include "platform/render/Vertex.h"

#include <span>

namespace kav {

namespace PolygonClipper {

/// Room enough for any triangle or quad cut by a rectangle.
constexpr int MAX_OUTPUT = 16;

/// Writes the part of the convex polygon `in` (3 to MAX_OUTPUT − 4 corners,
/// either winding) inside `rect` to `out` and returns its corner count: 0
/// when nothing is inside, `in.size()` unchanged when all is.
int Clip(std::span<const Vertex> in, const ClipRect& rect, Vertex (&out)[MAX_OUTPUT]);

}  // namespace PolygonClipper
}  // namespace kav
