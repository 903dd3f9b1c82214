/*
 * Paints gradients, noise and soft-edged shapes pixel by pixel on the CPU into 8-bit RGBA. A shape
 * works out how far inside its edge each pixel centre lies, Coverage turns that distance into
 * 0..1, and Blend lays the colour over what is there. Fill, the gradients and the noise write
 * their result through Put instead. Vertical uv positions are first multiplied by height / width,
 * so that distances on both axes are measured in image widths. Noise and spots depend on nothing
 * but integer hashing of the seed.
 */
#include "platform/render/ProceduralTexture.h"

#include <algorithm>
#include <cmath>

namespace kav {

namespace {

uint8_t ToByte(float c) { return static_cast<uint8_t>(std::lround(Mathf::Clamp01(c) * 255.f)); }

// Does no bounds check, so callers must pass a pixel inside the image. Channels outside 0..1 are
// clamped by ToByte, which AddNoise relies on when it brightens a pale colour.
void Put(RgbaImage& image, int x, int y, Color c) {
    uint8_t* p = image.At(x, y);
    p[0] = ToByte(c.r);
    p[1] = ToByte(c.g);
    p[2] = ToByte(c.b);
    p[3] = ToByte(c.a);
}

// A small, fixed generator: the art must not change when the C++ library's
// distributions do.
struct Rng {
    uint32_t state;
    uint32_t Next() {
        state += 0x9e3779b9u;
        uint32_t z = state;
        z = (z ^ (z >> 16)) * 0x85ebca6bu;
        z = (z ^ (z >> 13)) * 0xc2b2ae35u;
        return z ^ (z >> 16);
    }
    // Keeps the top 24 bits, which a float holds exactly, so the result is at least 0 and always
    // below 1. Converting all 32 bits could round up to 1.
    float Unit() { return static_cast<float>(Next() >> 8) / 16777216.f; }
};

uint32_t HashCell(int x, int y, uint32_t seed) {
    // The arithmetic is unsigned so that overflow wraps the same way everywhere; a negative cell
    // index converts to a defined value too.
    uint32_t h = seed * 0x27d4eb2du ^ static_cast<uint32_t>(x) * 0x165667b1u ^ static_cast<uint32_t>(y) * 0xd3a2646cu;
    h = (h ^ (h >> 15)) * 0x2c1b3c6du;
    h = (h ^ (h >> 12)) * 0x297a2d39u;
    return h ^ (h >> 15);
}

float CellValue(int x, int y, uint32_t seed) { return static_cast<float>(HashCell(x, y, seed) >> 8) / 16777216.f; }

// The slope is 0 at both ends, so neighbouring noise cells meet without a visible crease.
float Smooth(float t) { return t * t * (3 - 2 * t); }

// 1 inside, 0 outside, fading over `softness` centred on the edge; `distance`
// is how far inside the edge the point is (negative outside).
float Coverage(float distance, float softness) {
    // A zero softness would divide by zero, so it becomes a hard step. Otherwise a softness of 0.1
    // and a distance of 0.02 give 0.7, and a point right on the edge gives 0.5.
    if (softness <= 0) return distance >= 0 ? 1.f : 0.f;
    return Mathf::Clamp01(distance / softness + 0.5f);
}

// Pixel centre in texture space, both axes in units of the image's width.
Vector2 PixelPoint(const RgbaImage& image, int x, int y) {
    // Both axes are divided by the width: in a 200x100 image the last row gives 99.5 / 200 =
    // 0.4975, so y runs from 0 to 0.5.
    float w = static_cast<float>(image.width);
    return {(static_cast<float>(x) + 0.5f) / w, (static_cast<float>(y) + 0.5f) / w};
}

float AspectHeight(const RgbaImage& image) { return static_cast<float>(image.height) / static_cast<float>(image.width); }

}  // namespace

Color ProceduralTexture::Get(const RgbaImage& image, int x, int y) {
    const uint8_t* p = image.At(x, y);
    return Color::Bytes(p[0], p[1], p[2], p[3]);
}

void ProceduralTexture::Blend(RgbaImage& image, int x, int y, Color color, float coverage) {
    // Shapes may reach past the image; pixels outside are skipped here, before Get and Put, which
    // do not check.
    if (x < 0 || y < 0 || x >= image.width || y >= image.height) return;
    float sa = Mathf::Clamp01(color.a * coverage);
    if (sa <= 0) return;
    Color d = Get(image, x, y);
    // Colours are stored without alpha multiplied in, so mix divides by the resulting alpha. Over
    // a fully transparent pixel the paint keeps its own colour instead of blending with the hidden
    // one.
    float outA = sa + d.a * (1 - sa);
    if (outA <= 0) return;
    auto mix = [&](float s, float dc) { return (s * sa + dc * d.a * (1 - sa)) / outA; };
    Put(image, x, y, {mix(color.r, d.r), mix(color.g, d.g), mix(color.b, d.b), outA});
}

void ProceduralTexture::Fill(RgbaImage& image, Color color) {
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) Put(image, x, y, color);
}

void ProceduralTexture::LinearGradient(RgbaImage& image, Color from, Color to, float angleDegrees) {
    // Texture space has y down; the angle is told with y up.
    float dx = std::cos(angleDegrees * DEG2RAD), dy = -std::sin(angleDegrees * DEG2RAD);
    float h = AspectHeight(image);
    // Project the four corners to find the span the gradient runs over.
    float corners[4] = {0, dx, dy * h, dx + dy * h};
    // At 90 degrees with h = 0.5 the corners project to 0, 0, -0.5 and -0.5: the bottom edge gets
    // t = 0 (`from`) and the top edge t = 1 (`to`).
    float lo = *std::min_element(corners, corners + 4), hi = *std::max_element(corners, corners + 4);
    float span = std::max(hi - lo, 1e-6f);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            Vector2 p = PixelPoint(image, x, y);
            float t = (p.x * dx + p.y * dy - lo) / span;
            Put(image, x, y, Color::Lerp(from, to, Mathf::Clamp01(t)));
        }
}

void ProceduralTexture::RadialGradient(RgbaImage& image, Vector2 centre, float radius, Color inner, Color outer) {
    float h = AspectHeight(image);
    Vector2 c{centre.x, centre.y * h};
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            // A radius of zero or less would give no usable ratio; the whole image then takes
            // `outer`.
            float t = radius > 0 ? Vector2::Distance(PixelPoint(image, x, y), c) / radius : 1.f;
            Put(image, x, y, Color::Lerp(inner, outer, Mathf::Clamp01(t)));
        }
}

void ProceduralTexture::AddNoise(RgbaImage& image, float amount, float scale, uint32_t seed, bool wrapX) {
    if (scale <= 0 || amount <= 0) return;
    // The cell count is a whole number so that a wrapped pattern closes at the seam: 100 pixels at
    // scale 30 make 3 cells, each stretched to 33.3 pixels.
    int cellsX = std::max(1, static_cast<int>(std::lround(static_cast<float>(image.width) / scale)));
    float cell = wrapX ? static_cast<float>(image.width) / static_cast<float>(cellsX) : scale;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            float fx = static_cast<float>(x) / cell, fy = static_cast<float>(y) / cell;
            int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
            float tx = Smooth(fx - static_cast<float>(x0)), ty = Smooth(fy - static_cast<float>(y0));
            int x1 = x0 + 1;
            // Column cellsX becomes column 0, so the last cell blends towards the values the left
            // edge starts with.
            if (wrapX) {
                x0 %= cellsX;
                x1 %= cellsX;
            }
            float top = Mathf::LerpUnclamped(CellValue(x0, y0, seed), CellValue(x1, y0, seed), tx);
            float bottom = Mathf::LerpUnclamped(CellValue(x0, y0 + 1, seed), CellValue(x1, y0 + 1, seed), tx);
            float n = Mathf::LerpUnclamped(top, bottom, ty) * 2 - 1;  // -1..1
            Color c = Get(image, x, y);
            // The factor scales all three channels alike: amount 0.2 gives 0.8 to 1.2. Black
            // therefore stays black.
            float k = 1 + n * amount;
            Put(image, x, y, {c.r * k, c.g * k, c.b * k, c.a});
        }
}

void ProceduralTexture::DrawCircle(RgbaImage& image, Vector2 centre, float radius, float softness, Color color) {
    float w = static_cast<float>(image.width);
    float h = AspectHeight(image);
    Vector2 c{centre.x, centre.y * h};
    // The fade reaches only half of `softness` beyond the radius, so this box holds all of it.
    // Rows are scaled by w too, because c.y is already in widths.
    float reach = radius + softness;
    int x0 = std::max(0, static_cast<int>(std::floor((c.x - reach) * w)));
    int x1 = std::min(image.width - 1, static_cast<int>(std::ceil((c.x + reach) * w)));
    int y0 = std::max(0, static_cast<int>(std::floor((c.y - reach) * w)));
    int y1 = std::min(image.height - 1, static_cast<int>(std::ceil((c.y + reach) * w)));
    // At least about a pixel of fade, so a hard circle is still smooth.
    float fade = std::max(softness, 1.f / w);
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            float inside = radius - Vector2::Distance(PixelPoint(image, x, y), c);
            Blend(image, x, y, color, Coverage(inside, fade));
        }
}

void ProceduralTexture::AddSpots(RgbaImage& image, int count, float minRadius, float maxRadius, float softness,
                                 Color color, uint32_t seed, bool wrapX) {
    Rng rng{seed};
    for (int i = 0; i < count; ++i) {
        // The order of the draws is part of the picture: x, y, then radius for each spot. An extra
        // or reordered draw would move the spots that follow.
        Vector2 at{rng.Unit(), rng.Unit()};
        float radius = Mathf::LerpUnclamped(minRadius, std::max(minRadius, maxRadius), rng.Unit());
        DrawCircle(image, at, radius, softness, color);
        if (wrapX) {
            float reach = radius + softness;
            // A spot at x = 0.02 with a reach of 0.05 is painted again at 1.02, whose left part
            // fills the right edge.
            if (at.x - reach < 0) DrawCircle(image, {at.x + 1, at.y}, radius, softness, color);
            if (at.x + reach > 1) DrawCircle(image, {at.x - 1, at.y}, radius, softness, color);
        }
    }
}

void ProceduralTexture::AddStripes(RgbaImage& image, float period, float width, float angleDegrees, float softness,
                                   Color color) {
    if (period <= 0 || width <= 0) return;
    // Distance across the stripes: along the normal of their direction.
    float nx = -std::sin(angleDegrees * DEG2RAD), ny = -std::cos(angleDegrees * DEG2RAD);
    float fade = std::max(softness, 1.f / static_cast<float>(image.width));
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            Vector2 p = PixelPoint(image, x, y);
            float across = p.x * nx + p.y * ny;
            // Floor keeps the phase positive for points with a negative `across`, where a plain
            // remainder would not: -0.03 with period 0.1 gives 0.07.
            float phase = across - std::floor(across / period) * period;  // 0..period
            // Each stripe lies in the middle of its period, so the pattern starts with half a gap.
            float fromCentre = std::fabs(phase - period * 0.5f);
            Blend(image, x, y, color, Coverage(width * 0.5f - fromCentre, fade));
        }
}

void ProceduralTexture::DrawRoundedRect(RgbaImage& image, Vector2 topLeft, Vector2 size, float cornerRadius,
                                        float softness, Color color) {
    float h = AspectHeight(image);
    Vector2 half = size * 0.5f;
    Vector2 centre{topLeft.x + half.x, topLeft.y * h + half.y};
    // A radius above half the shorter side would make the straight parts negative; limited to
    // that, the shape ends up with round ends.
    float r = std::clamp(cornerRadius, 0.f, std::min(half.x, half.y));
    float fade = std::max(softness, 1.f / static_cast<float>(image.width));
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            Vector2 p = PixelPoint(image, x, y) - centre;
            // Signed distance to a rounded box.
            float qx = std::fabs(p.x) - (half.x - r), qy = std::fabs(p.y) - (half.y - r);
            // The first term measures outside the inner box, the second inside it. With half =
            // (0.3, 0.2) and r = 0.05, the point (0.3, 0) has qx = 0.05 and qy = -0.15, giving
            // 0.05 + 0 - 0.05 = 0: exactly on the edge.
            float outside = Vector2(std::max(qx, 0.f), std::max(qy, 0.f)).Magnitude() + std::min(std::max(qx, qy), 0.f) - r;
            Blend(image, x, y, color, Coverage(-outside, fade));
        }
}

}  // namespace kav
