/*
 * Turns the living particles of a system into screen quads and generates the pictures they are
 * drawn with. Draw asks SpriteTexture for the system's picture, then gives the back end a centre,
 * size, angle and colour for each visible particle. SpriteTexture hands the back end a name and a
 * maker function that calls MakeSprite. MakeSprite paints through Paint, which asks a coverage
 * function for the alpha at each pixel, so a shape is just a formula over the square from -1 to 1.
 */
#include "platform/render/ParticleRenderer.h"

#include <array>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/ProceduralTexture.h"
#include "platform/render/RenderBackend.h"

namespace kav::ParticleRenderer {

namespace {

constexpr int SPRITE_COUNT = 8;
// Indexed by the value of ParticleSettings::Sprite, so the order must match that enum. A new
// sprite needs a name here, a higher SPRITE_COUNT and a case in MakeSprite; an entry left out
// would be a null name.
constexpr std::array<const char*, SPRITE_COUNT> SPRITE_NAMES = {
    "particle/soft", "particle/disc", "particle/spark", "particle/shard",
    "particle/streak", "particle/ring", "particle/smoke", "particle/coin"};

// Eased step from 0 at e0 to 1 at e1, flat outside. With e0 above e1 it falls instead: Smooth(1,
// 0.55, 0.775) has t = 0.5 and gives 0.5. The two edges must differ, as their difference is the
// divisor.
float Smooth(float e0, float e1, float x) {
    float t = Mathf::Clamp01((x - e0) / (e1 - e0));
    return t * t * (3 - 2 * t);
}

// Fills the image from a coverage function of the point (-1..1, -1..1, y up).
template <typename F>
void Paint(RgbaImage& img, Color color, F&& coverage) {
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            // Samples at pixel centres, so the picture is symmetric: at width 64, x = 0 gives
            // -0.984 and x = 63 gives 0.984. Row 0 is the top, hence the flipped v.
            float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(img.width) * 2 - 1;
            float v = 1 - (static_cast<float>(y) + 0.5f) / static_cast<float>(img.height) * 2;
            float a = Mathf::Clamp01(coverage(u, v));
            if (a > 0) ProceduralTexture::Blend(img, x, y, color, a);
        }
}

}  // namespace

RgbaImage MakeSprite(ParticleSettings::Sprite sprite, int size) {
    using S = ParticleSettings::Sprite;
    RgbaImage img(size, size);
    const Color white = Color::White();
    switch (sprite) {
        case S::Soft:
            Paint(img, white, [](float u, float v) {
                float d = std::sqrt(u * u + v * v);
                // The clamp matters in the corners, where d exceeds 1: a negative base with a
                // fractional exponent would give NaN. Halfway out, 0.5 to the power 1.6 is about
                // 0.33.
                return std::pow(Mathf::Clamp01(1 - d), 1.6f);
            });
            break;
        case S::Disc:
            // Solid up to radius 0.86 and gone at 0.98, a soft rim of about 4 pixels at size 64
            // that ends before the image border.
            Paint(img, white, [](float u, float v) { return 1 - Smooth(0.86f, 0.98f, std::sqrt(u * u + v * v)); });
            break;
        case S::Spark:
            // Four thin rays and a bright core.
            Paint(img, white, [](float u, float v) {
                float au = std::fabs(u), av = std::fabs(v);
                // Each ray is 1/9 wide to either side at the centre and fades out at the border;
                // squaring thins it further. At (0.5, 0) the ray gives 0.5 * 0.5 = 0.25 and the
                // core, which ends at radius 1/2.2, gives nothing.
                float rays = std::max(Mathf::Clamp01(1 - au) * Mathf::Clamp01(1 - av * 9),
                                      Mathf::Clamp01(1 - av) * Mathf::Clamp01(1 - au * 9));
                float core = std::pow(Mathf::Clamp01(1 - std::sqrt(u * u + v * v) * 2.2f), 1.5f);
                return std::max(rays * rays, core);
            });
            break;
        case S::Shard: {
            // A jagged, lightly shaded triangle: a bit of broken shell.
            Paint(img, white, [](float u, float v) {
                // The corners run counter-clockwise with y up, which makes all three edge values
                // positive inside. Swapping two corners would flip the signs and leave the picture
                // empty.
                const Vector2 a{-0.85f, -0.7f}, b{0.9f, -0.45f}, c{-0.1f, 0.9f};
                auto edge = [](Vector2 p, Vector2 q, float x, float y) { return (q.x - p.x) * (y - p.y) - (q.y - p.y) * (x - p.x); };
                float e1 = edge(a, b, u, v), e2 = edge(b, c, u, v), e3 = edge(c, a, u, v);
                float inside = std::min({e1, e2, e3});
                return Smooth(-0.02f, 0.05f, inside);
            });
            // Shade toward one edge so a spinning piece catches the light.
            for (int y = 0; y < img.height; ++y)
                for (int x = 0; x < img.width; ++x) {
                    uint8_t* p = img.At(x, y);
                    // Runs from 0.78 in the top row to almost 1 in the bottom one, so 255 becomes
                    // 198 at the top. Only the first three channels are scaled, which keeps the
                    // painted coverage.
                    float shade = 0.78f + 0.22f * static_cast<float>(y) / static_cast<float>(img.height);
                    for (int k = 0; k < 3; ++k) p[k] = static_cast<uint8_t>(static_cast<float>(p[k]) * shade);
                }
            break;
        }
        case S::Streak:
            // Long along x: a soft line, brightest in its middle.
            Paint(img, white, [](float u, float v) {
                float across = Mathf::Clamp01(1 - std::fabs(v) * 1.3f);
                float along = Smooth(1.f, 0.55f, std::fabs(u));
                return across * across * along;
            });
            break;
        case S::Ring:
            Paint(img, white, [](float u, float v) {
                float d = std::sqrt(u * u + v * v);
                // Peaks at radius 0.8 and falls linearly to nothing at 0.67 and 0.93.
                return Mathf::Clamp01(1 - std::fabs(d - 0.8f) / 0.13f);
            });
            break;
        case S::Smoke:
            // A few soft lobes: a cloudy puff rather than a perfect disc.
            Paint(img, white, [](float u, float v) {
                // Each lobe is a centre (x, y) with its radius in z. The strongest lobe wins
                // instead of a sum, so overlaps don't build up into bright spots.
                const std::array<Vector3, 5> lobes{{{0, 0, 0.62f}, {-0.35f, 0.2f, 0.45f}, {0.38f, 0.15f, 0.42f},
                                                    {0.05f, -0.33f, 0.45f}, {0.1f, 0.4f, 0.4f}}};
                float a = 0;
                for (const Vector3& l : lobes) {
                    float d = std::sqrt((u - l.x) * (u - l.x) + (v - l.y) * (v - l.y)) / l.z;
                    a = std::max(a, Mathf::Clamp01(1 - d) * 0.9f);
                }
                return std::pow(a, 0.8f);
            });
            break;
        case S::Coin: {
            const Color gold = Color::Bytes(255, 200, 40), rim = Color::Bytes(200, 130, 10), shine = Color::Bytes(255, 245, 170);
            // The layers go from back to front: the gold disc is smaller, so a ring of rim colour
            // stays visible around it, and the shine goes on last, up and to the left.
            Paint(img, rim, [](float u, float v) { return 1 - Smooth(0.88f, 0.98f, std::sqrt(u * u + v * v)); });
            Paint(img, gold, [](float u, float v) { return 1 - Smooth(0.66f, 0.74f, std::sqrt(u * u + v * v)); });
            Paint(img, shine, [](float u, float v) {
                float d = std::sqrt((u + 0.25f) * (u + 0.25f) + (v - 0.28f) * (v - 0.28f));
                return (1 - Smooth(0.12f, 0.3f, d)) * 0.9f;
            });
            break;
        }
    }
    return img;
}

Texture SpriteTexture(RenderBackend& backend, ParticleSettings::Sprite sprite) {
    auto i = static_cast<size_t>(sprite);
    if (i >= SPRITE_NAMES.size()) i = 0;
    return backend.GetOrCreateTexture(SPRITE_NAMES[i], [sprite] { return MakeSprite(sprite); });
}

// The layer comes from the caller; settings.sortingOrder is not read here. Particles skipped as
// invisible are not counted in the result.
int Draw(RenderBackend& backend, const Camera& camera, const ParticleSystem& system, int layer) {
    const auto& ps = system.particles();
    if (ps.empty()) return 0;
    const ParticleSettings& s = system.settings;
    Texture tex = SpriteTexture(backend, s.sprite);
    const float ppu = camera.PixelsPerUnit(backend.PixelHeight());
    const bool streak = s.sprite == ParticleSettings::Sprite::Streak;
    int drawn = 0;
    for (const ParticleSystem::Particle& p : ps) {
        Color c = system.ColorOf(p);
        float size = system.SizeOf(p);
        if (c.a <= 0.002f || size <= 0) continue;
        Vector2 centre = camera.WorldToScreenPoint(system.WorldPosition(p));
        Vector2 quad{size * ppu, size * ppu};
        float angle = p.rotation;
        if (streak) {
            // Along the motion as the screen shows it (world +x is screen left).
            Vector2 v = p.velocity;
            float speed = v.Magnitude();
            // With size 0.2 and streakLength 0.05, a speed of 10 gives a length of 0.5 units,
            // while a speed of 2 would give 0.1 and is held at 0.2.
            quad.x = std::max(size, speed * s.streakLength) * ppu;
            quad.y = size * 0.35f * ppu;
            // A velocity of (-3, 0) moves right on screen and gives 0 degrees. A particle almost
            // at rest has no usable direction, so it stands upright.
            angle = speed > 1e-4f ? std::atan2(v.y, -v.x) * RAD2DEG : 90.f;
        }
        backend.DrawQuad(tex, centre, quad, angle, c, {}, layer);
        ++drawn;
    }
    return drawn;
}

}  // namespace kav::ParticleRenderer
