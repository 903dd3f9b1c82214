/*
 * Skyline and Ellipse work out how much of each pixel their shape covers, from 0 to 1, and mix
 * their colour over what is there by that amount, so the order of calls decides what ends up on
 * top. Ridge keeps no state: equal arguments give equal heights, which lets a painter ask for the
 * same curve twice.
 */
#include "fight/arena/ArenaPainting.h"

#include <cmath>
#include <memory>

#include "platform/engine/Resources.h"
#include "platform/render/ProceduralTexture.h"

namespace kav::ArenaPainting {

namespace {

// Mixes index and seed into 32 bits, keeps the top 24 and divides by 2^24, which a float holds
// exactly, so the result is at least 0 and below 1.
float Hash(int i, uint32_t seed) {
    uint32_t h = static_cast<uint32_t>(i) * 0x9e3779b1u ^ seed * 0x85ebca6bu;
    h = (h ^ (h >> 15)) * 0x2c1b3c6du;
    h = (h ^ (h >> 12)) * 0x297a2d39u;
    h ^= h >> 15;
    return static_cast<float>(h >> 8) / 16777216.f;
}

// The slope is zero at both ends, so neighbouring noise cells join without a kink; 0.25 becomes
// 0.156.
float Smooth(float t) { return t * t * (3 - 2 * t); }

}  // namespace

void Register(const std::string& name, std::function<RgbaImage()> paint) {
    Resources::Register<RgbaImage>(name, [paint] { return std::make_shared<RgbaImage>(paint()); });
}

RgbaImage VerticalGradient(int width, int height, Color top, Color bottom) {
    RgbaImage image(width, height);
    // 90 degrees runs bottom to top.
    ProceduralTexture::LinearGradient(image, bottom, top, 90);
    return image;
}

void Blend(RgbaImage& image, int x, int y, Color color, float coverage) {
    ProceduralTexture::Blend(image, x, y, color, coverage);
}

void Skyline(RgbaImage& image, const std::function<float(float u)>& heightAt, Color top, Color bottom,
             float edgePixels) {
    const float w = static_cast<float>(image.width), h = static_cast<float>(image.height);
    // At least half a pixel, because the coverage below divides by it.
    const float edge = std::max(edgePixels, 0.5f);
    for (int x = 0; x < image.width; ++x) {
        const float u = (static_cast<float>(x) + 0.5f) / w;
        // Row of the curve, counted from the top.
        const float curveRow = (1 - Mathf::Clamp01(heightAt(u))) * h;
        const int firstRow = std::max(0, static_cast<int>(std::floor(curveRow - edge)));
        for (int y = firstRow; y < image.height; ++y) {
            const float row = static_cast<float>(y) + 0.5f;
            // Half covered on the curve itself. With curveRow 100 and an edge of 1.5, the pixel
            // centred at 99.5 gets 0.17, the one at 100.5 gets 0.83 and the next one 1.
            const float coverage = Mathf::Clamp01((row - curveRow) / edge + 0.5f);
            if (coverage <= 0) continue;
            const float t = Mathf::Clamp01((row - curveRow) / std::max(1.f, h - curveRow));
            ProceduralTexture::Blend(image, x, y, Color::Lerp(top, bottom, t), coverage);
        }
    }
}

void Ellipse(RgbaImage& image, Vector2 centre, Vector2 radii, float softnessPixels, Color color) {
    const float w = static_cast<float>(image.width), h = static_cast<float>(image.height);
    const float cx = centre.x * w, cy = centre.y * h;
    const float rx = std::max(radii.x * w, 0.5f), ry = std::max(radii.y * h, 0.5f);
    const float soft = std::max(softnessPixels, 0.75f);
    // The box is clamped to the image; for an ellipse wholly outside, the start passes the end and
    // nothing is drawn.
    const int x0 = std::max(0, static_cast<int>(cx - rx - soft)), x1 = std::min(image.width - 1, static_cast<int>(cx + rx + soft));
    const int y0 = std::max(0, static_cast<int>(cy - ry - soft)), y1 = std::min(image.height - 1, static_cast<int>(cy + ry + soft));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const float dx = (static_cast<float>(x) + 0.5f - cx) / rx, dy = (static_cast<float>(y) + 0.5f - cy) / ry;
            // Distance to the edge in pixels, near enough for soft edges.
            const float d = (1 - std::sqrt(dx * dx + dy * dy)) * std::min(rx, ry);
            ProceduralTexture::Blend(image, x, y, color, Mathf::Clamp01(d / soft + 0.5f));
        }
}

float Ridge(float u, int cells, int octaves, uint32_t seed) {
    float sum = 0, weight = 0, amplitude = 1;
    int n = std::max(1, cells);
    for (int o = 0; o < octaves; ++o) {
        const float f = u * static_cast<float>(n);
        const int i0 = static_cast<int>(std::floor(f));
        const float t = Smooth(f - static_cast<float>(i0));
        // Wraps the cell index so that u = 1 meets u = 0: with n = 3, f = 3 gives cell 0 again.
        // Adding n before the second remainder keeps a negative u in range.
        const int a = ((i0 % n) + n) % n, b = (a + 1) % n;
        sum += amplitude * Mathf::LerpUnclamped(Hash(a, seed + static_cast<uint32_t>(o)),
                                                Hash(b, seed + static_cast<uint32_t>(o)), t);
        weight += amplitude;
        amplitude *= 0.5f;
        n *= 2;
    }
    // Dividing by the summed amplitudes (1.75 for three octaves) keeps the result within 0 … 1; no
    // octaves give 0.
    return weight > 0 ? sum / weight : 0;
}

}  // namespace kav::ArenaPainting
