#pragma once
// ArenaPainting: the few brushes the arena backgrounds are painted with, on
// top of ProceduralTexture: a sky gradient, a skyline (hills, mountains,
// snow dunes) filled below a height curve with a soft edge, soft ellipses,
// and a seeded 1-D ridge noise that shapes skylines. Pictures are painted
// once, when a renderer first asks for them, and cached by name.
//
// Coordinates as in ProceduralTexture: u from the left edge (0) to the right
// (1), v from the TOP row (0) to the bottom row (1); a skyline height is
// measured up from the bottom, 0 … 1 of the image's height.

#include <cstdint>
#include <functional>
#include <string>

#include "platform/engine/Math.h"
#include "platform/render/RgbaImage.h"

namespace kav::ArenaPainting {

/// Registers `paint` as the RgbaImage resource `name` (painted on first use).
void Register(const std::string& name, std::function<RgbaImage()> paint);

/// A `width` × `height` image from `top` (first row) to `bottom` (last row).
RgbaImage VerticalGradient(int width, int height, Color top, Color bottom);

/// Fills every pixel below the curve `heightAt(u)` (0 … 1 up from the
/// bottom) with a colour running from `top` at the curve to `bottom` at the
/// image's last row, over what is there, with an edge `edgePixels` soft.
void Skyline(RgbaImage& image, const std::function<float(float u)>& heightAt, Color top, Color bottom,
             float edgePixels = 1.5f);

/// A soft ellipse: `centre` in uv, `radii` in fractions of width and height.
void Ellipse(RgbaImage& image, Vector2 centre, Vector2 radii, float softnessPixels, Color color);

/// Smooth value noise along u, 0 … 1, with `octaves` octaves starting at
/// `cells` cells across the image; wraps at u = 1 when `cells` is whole.
float Ridge(float u, int cells, int octaves, uint32_t seed);

/// Paints `color` over pixel (x, y) with `coverage` (0 … 1), clipped.
void Blend(RgbaImage& image, int x, int y, Color color, float coverage);

}  // namespace kav::ArenaPainting
