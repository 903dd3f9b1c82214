#pragma once
// Painting into an RgbaImage for the art the game generates once and caches
// (egg skins, arena layers, icons, cards): gradients, noise, spots, stripes,
// soft-edged circles and rounded rectangles.
//
// Points are in texture space, like uv: (0,0) the image's top-left, (1,1) its
// bottom-right. Lengths (radii, sizes, widths, periods, softness) are
// fractions of the image's WIDTH, so a circle stays round in a wide image;
// softness is the width of the faded edge. Everything paints over what is
// there (alpha "over"), except Fill and the gradients, which replace.
// Randomness comes from the seed alone: the same seed paints the same
// picture on every machine.

#include "platform/engine/Math.h"
#include "platform/render/RgbaImage.h"

#include <cstdint>

namespace kav {

class ProceduralTexture {
public:
    static void Fill(RgbaImage& image, Color color);
    /// From `from` to `to` along the direction `angleDegrees` (0: left to
    /// right, 90: bottom to top).
    static void LinearGradient(RgbaImage& image, Color from, Color to, float angleDegrees);
    /// `inner` at `centre`, `outer` at `radius` and beyond.
    static void RadialGradient(RgbaImage& image, Vector2 centre, float radius, Color inner, Color outer);
    /// Smooth value noise: brightens and darkens each pixel by up to `amount`
    /// (0..1); `scale` is the size of a noise cell in pixels. Alpha is kept.
    /// With `wrapX` the noise repeats across the left and right edges.
    static void AddNoise(RgbaImage& image, float amount, float scale, uint32_t seed, bool wrapX = false);
    /// `count` soft circles of `color` with radii from `minRadius` to
    /// `maxRadius` at seeded places. With `wrapX` a spot crossing the left or
    /// right edge continues on the other side (skins that scroll sideways).
    static void AddSpots(RgbaImage& image, int count, float minRadius, float maxRadius, float softness, Color color,
                         uint32_t seed, bool wrapX = false);
    /// Parallel stripes of `color`, one every `period`, each `width` wide,
    /// running along the direction `angleDegrees` (0: horizontal bands).
    static void AddStripes(RgbaImage& image, float period, float width, float angleDegrees, float softness, Color color);
    static void DrawCircle(RgbaImage& image, Vector2 centre, float radius, float softness, Color color);
    /// A rectangle from `topLeft`, `size` big, with corners rounded by `cornerRadius`.
    static void DrawRoundedRect(RgbaImage& image, Vector2 topLeft, Vector2 size, float cornerRadius, float softness,
                                Color color);

    /// Paints `color` with coverage `coverage` (0..1) over pixel (x, y).
    static void Blend(RgbaImage& image, int x, int y, Color color, float coverage);
    static Color Get(const RgbaImage& image, int x, int y);
};

}  // namespace kav
