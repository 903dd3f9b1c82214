#include "server/AvatarPainter.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "server/Secrets.h"

namespace kav::server {

namespace {

struct Colour {
    float r, g, b;
};

struct Point {
    float x, y;
};

float Length(Point p) { return std::sqrt(p.x * p.x + p.y * p.y); }

Colour FromHsv(float hue, float saturation, float value) {
    float h = std::fmod(hue, 360.0f) / 60.0f;
    float c = value * saturation;
    float x = c * (1 - std::fabs(std::fmod(h, 2.0f) - 1));
    float m = value - c;
    std::array<Colour, 6> sextants = {{{c, x, 0}, {x, c, 0}, {0, c, x}, {0, x, c}, {x, 0, c}, {c, 0, x}}};
    Colour s = sextants[static_cast<int>(h) % 6];
    return {s.r + m, s.g + m, s.b + m};
}

Colour Mix(Colour a, Colour b, float t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }

// The egg: an ellipse narrower toward its top, as eggs are. The distance is
// approximate away from the edge, exact enough on it for the smoothing.
float EggDistance(Point p) {
    const float halfHeight = 0.64f;
    const float halfWidth = 0.5f * (1.0f - 0.16f * std::clamp(p.y / halfHeight, -1.0f, 1.0f));
    Point q{p.x / halfWidth, p.y / halfHeight};
    return (Length(q) - 1.0f) * std::min(halfWidth, halfHeight);
}

// An arc of radius `radius` and stroke `stroke` around the downward axis,
// `aperture` radians to each side: a smile with round ends.
float SmileDistance(Point p, float aperture, float radius, float stroke) {
    Point q{std::fabs(p.x), -p.y};
    const Point end{std::sin(aperture), std::cos(aperture)};
    if (end.y * q.x > end.x * q.y) return Length({q.x - end.x * radius, q.y - end.y * radius}) - stroke;
    return std::fabs(Length(q) - radius) - stroke;
}

struct Canvas {
    Png::Rgba& picture;
    float pixel;  ///< one pixel in the disc's units

    // Paints `colour` over the pixel at `index` where the shape at signed
    // distance `distance` covers it, with `alpha` at full cover.
    void Over(std::size_t index, float distance, Colour colour, float alpha = 1.0f) {
        const float cover = std::clamp(0.5f - distance / pixel, 0.0f, 1.0f) * alpha;
        if (cover <= 0) return;
        std::uint8_t* px = &picture.pixels[index * 4];
        const float below = px[3] / 255.0f;
        const float out = cover + below * (1 - cover);
        auto channel = [&](float top, std::uint8_t under) {
            float value = (top * cover + under / 255.0f * below * (1 - cover)) / out;
            return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255));
        };
        px[0] = channel(colour.r, px[0]);
        px[1] = channel(colour.g, px[1]);
        px[2] = channel(colour.b, px[2]);
        px[3] = static_cast<std::uint8_t>(std::lround(out * 255));
    }
};

/// The egg tints: shell colours of the game's eggs.
constexpr std::array<Colour, 5> SHELLS = {{
    {1.00f, 0.97f, 0.90f}, {0.99f, 0.92f, 0.78f}, {0.95f, 0.88f, 0.80f}, {0.92f, 0.96f, 0.99f}, {0.99f, 0.95f, 0.86f},
}};
const Colour INK{0.18f, 0.13f, 0.16f};
const Colour WHITE{1, 1, 1};
const Colour CHEEK{1.0f, 0.52f, 0.55f};

}  // namespace

Png::Rgba AvatarPainter::Paint(std::string_view id, int width, int height) {
    const Secrets::Hash hash = Secrets::HashOf("kavrona avatar", id);
    const float hue = (hash[0] | hash[1] << 8) % 360;
    const Colour disc = FromHsv(hue, 0.42f + hash[2] % 16 / 100.0f, 0.9f);
    const Colour discDark = FromHsv(hue + 8, 0.62f, 0.64f);
    const Colour shell = SHELLS[hash[3] % SHELLS.size()];
    const Point gaze{(hash[4] % 5 - 2) * 0.012f, (hash[5] % 3 - 1) * 0.01f};
    const float smileAperture = 0.8f + hash[6] % 6 * 0.1f;
    const float eyeSpacing = 0.16f + hash[7] % 4 * 0.012f;

    Png::Rgba picture{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 4, 0)};
    const float scale = std::min(width, height) / 2.0f;
    Canvas canvas{picture, 1.0f / scale};
    for (int row = 0; row < height; ++row) {
        for (int column = 0; column < width; ++column) {
            const std::size_t index = static_cast<std::size_t>(row) * width + column;
            // Disc units: the disc's centre at 0, y up, its edge at about 1.
            const Point p{(column + 0.5f - width / 2.0f) / scale, (height / 2.0f - row - 0.5f) / scale};
            const float fromCentre = Length(p);
            canvas.Over(index, fromCentre - 0.97f, discDark);
            canvas.Over(index, fromCentre - 0.90f, Mix(disc, WHITE, std::clamp(0.25f * p.y + 0.05f, 0.0f, 0.3f)));

            const Point egg{p.x, p.y + 0.04f};
            canvas.Over(index, EggDistance({egg.x + 0.03f, egg.y + 0.05f}), discDark, 0.35f);  // its shadow
            const float light = std::clamp(Length({egg.x + 0.18f, egg.y - 0.28f}) * 0.25f, 0.0f, 0.22f);
            canvas.Over(index, EggDistance(egg), Mix(shell, INK, light * 0.6f));
            canvas.Over(index, Length({egg.x + 0.16f, egg.y - 0.34f}) - 0.08f, WHITE, 0.55f);  // the shine

            for (float side : {-1.0f, 1.0f}) {
                const Point eye{egg.x - side * eyeSpacing, egg.y - 0.06f};
                canvas.Over(index, Length(eye) - 0.105f, WHITE);
                canvas.Over(index, std::fabs(Length(eye) - 0.105f) - 0.012f, INK);
                const Point pupil{eye.x - gaze.x, eye.y - gaze.y};
                canvas.Over(index, Length(pupil) - 0.058f, INK);
                canvas.Over(index, Length({pupil.x + 0.02f, pupil.y - 0.022f}) - 0.018f, WHITE);
                canvas.Over(index, Length({egg.x - side * (eyeSpacing + 0.1f), egg.y + 0.13f}) - 0.065f, CHEEK, 0.45f);
            }
            canvas.Over(index, SmileDistance({egg.x, egg.y + 0.1f}, smileAperture, 0.16f, 0.022f), INK);
        }
    }
    return picture;
}

}  // namespace kav::server
