#include "menus/TutorialArt.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/render/PaintedArt.h"
#include "platform/render/ProceduralTexture.h"

namespace kav::TutorialArt {

namespace {

using PT = ProceduralTexture;

// The overlay's darkness: a night blue, so the arena still shows through.
const Color SHADE = SHADE_COLOR;

// The hand is drawn upright in its own frame (x right, y down, the fingertip
// at the origin, one unit the picture's width) and turned so that it leans.
constexpr float HAND_TILT_DEGREES = 24;

float Capsule(float x, float y, float ax, float ay, float bx, float by) {
    const float dx = bx - ax, dy = by - ay;
    const float t = std::clamp(((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy), 0.f, 1.f);
    return std::hypot(x - (ax + t * dx), y - (ay + t * dy));
}

float Box(float x, float y, float left, float top, float right, float bottom, float radius) {
    const float cx = std::clamp(x, left + radius, right - radius);
    const float cy = std::clamp(y, top + radius, bottom - radius);
    return std::hypot(x - cx, y - cy) - radius;
}

// Signed distances (negative inside) of the hand's parts, in the hand frame.
struct HandParts {
    float finger, fist, thumb, cuff, knuckles;
};

HandParts Hand(float x, float y) {
    HandParts p;
    p.finger = Capsule(x, y, 0, 0.045f, 0, 0.40f) - 0.072f;
    p.fist = Box(x, y, -0.09f, 0.33f, 0.30f, 0.70f, 0.11f);
    p.thumb = Capsule(x, y, -0.07f, 0.55f, -0.17f, 0.40f) - 0.062f;
    p.cuff = Box(x, y, -0.10f, 0.68f, 0.31f, 0.84f, 0.04f);
    // The curled fingers' creases on the fist.
    p.knuckles = std::min({Capsule(x, y, 0.09f, 0.40f, 0.09f, 0.52f), Capsule(x, y, 0.19f, 0.40f, 0.19f, 0.55f)});
    return p;
}

RgbaImage Finger() {
    constexpr int SIZE = 256;
    RgbaImage img(SIZE, SIZE);
    const float a = HAND_TILT_DEGREES * std::numbers::pi_v<float> / 180.f;
    const float c = std::cos(a), s = std::sin(a);
    const Color outline = Color::Bytes(40, 30, 50);
    const Color glove = Color::Bytes(255, 252, 244);
    const Color shade = Color::Bytes(214, 206, 226);
    const Color cuff = Color::Bytes(250, 196, 60);
    constexpr float OUTLINE = 0.028f, EDGE = 1.2f / SIZE;
    auto cover = [](float d) { return std::clamp(0.5f - d / EDGE, 0.f, 1.f); };
    for (int py = 0; py < SIZE; ++py)
        for (int px = 0; px < SIZE; ++px) {
            const float u = (static_cast<float>(px) + 0.5f) / SIZE - FINGER_TIP.x;
            const float v = (static_cast<float>(py) + 0.5f) / SIZE - FINGER_TIP.y;
            // Into the upright frame: the hand leans its fingertip to the left.
            const float x = c * u - s * v, y = s * u + c * v;
            const HandParts p = Hand(x, y);
            const float glovePart = std::min({p.finger, p.fist, p.thumb});
            const float whole = std::min(glovePart, p.cuff);
            // A shadow below and right of the hand, then the outline, then the parts.
            const HandParts sh = Hand(x - 0.02f, y - 0.03f);
            const float shadow = std::min({sh.finger, sh.fist, sh.thumb, sh.cuff}) - OUTLINE;
            PT::Blend(img, px, py, Color(0, 0, 0, 0.28f), cover(shadow));
            PT::Blend(img, px, py, outline, cover(whole - OUTLINE));
            // The glove is lit from the top left: darker toward its right side.
            const float light = std::clamp(0.5f + (x - 0.05f) * 2.2f, 0.f, 1.f) * 0.55f;
            PT::Blend(img, px, py, Color::Lerp(glove, shade, light), cover(glovePart));
            PT::Blend(img, px, py, outline, cover(std::max(p.knuckles - 0.008f, p.fist + 0.03f)) * 0.8f);
            PT::Blend(img, px, py, cuff, cover(p.cuff));
            // A shine along the index finger.
            PT::Blend(img, px, py, Color(1, 1, 1, 0.7f), cover(Capsule(x, y, -0.03f, 0.06f, -0.03f, 0.26f) - 0.014f));
        }
    return img;
}

RgbaImage Ring() {
    constexpr int SIZE = 128;
    RgbaImage img(SIZE, SIZE);
    for (int y = 0; y < SIZE; ++y)
        for (int x = 0; x < SIZE; ++x) {
            const float r = std::hypot(static_cast<float>(x) + 0.5f - SIZE / 2.f, static_cast<float>(y) + 0.5f - SIZE / 2.f) /
                            (SIZE / 2.f);
            const float ring = std::clamp(1.f - std::abs(r - 0.78f) / 0.14f, 0.f, 1.f);
            const float glow = std::clamp(1.f - r / 0.78f, 0.f, 1.f) * 0.25f;
            PT::Blend(img, x, y, Color::White(), std::max(ring, glow));
        }
    return img;
}

RgbaImage Spot() {
    constexpr int SIZE = 256;
    RgbaImage img(SIZE, SIZE);
    // Fully dark well inside the square, so its edges meet the plain shade.
    constexpr float HOLE = SPOT_HOLE * SIZE, FADE = 0.42f * SIZE - HOLE;
    for (int y = 0; y < SIZE; ++y)
        for (int x = 0; x < SIZE; ++x) {
            const float r = std::hypot(static_cast<float>(x) + 0.5f - SIZE / 2.f, static_cast<float>(y) + 0.5f - SIZE / 2.f);
            const float t = std::clamp((r - HOLE) / FADE, 0.f, 1.f);
            PT::Blend(img, x, y, SHADE, t * t * (3 - 2 * t));
        }
    return img;
}

RgbaImage Edge() {
    constexpr int WIDTH = 256, HEIGHT = 8;
    RgbaImage img(WIDTH, HEIGHT);
    for (int x = 0; x < WIDTH; ++x) {
        const float fromRight = (WIDTH - static_cast<float>(x) - 0.5f) / WIDTH;
        const float t = std::clamp(fromRight / EDGE_FADE, 0.f, 1.f);
        for (int y = 0; y < HEIGHT; ++y) PT::Blend(img, x, y, SHADE, t * t * (3 - 2 * t));
    }
    return img;
}

RgbaImage Plate() {
    constexpr int WIDTH = 256, HEIGHT = 128;
    RgbaImage img(WIDTH, HEIGHT);
    for (int y = 0; y < HEIGHT; ++y)
        for (int x = 0; x < WIDTH; ++x) {
            const float u = (static_cast<float>(x) + 0.5f) / WIDTH * 2 - 1;
            const float v = (static_cast<float>(y) + 0.5f) / HEIGHT * 2 - 1;
            // Flat in the middle, a smooth fall to the rim.
            const float r = std::hypot(u * u * u, v * v);
            const float t = std::clamp((1 - r) / 0.75f, 0.f, 1.f);
            PT::Blend(img, x, y, Color(0.03f, 0.04f, 0.12f, 0.62f), t * t * (3 - 2 * t));
        }
    return img;
}

constexpr PaintedArt::Entry ENTRIES[] = {{FINGER, Finger}, {RING, Ring}, {SPOT, Spot}, {EDGE, Edge}, {PLATE, Plate}};

}  // namespace

void Register() { PaintedArt::Register(ENTRIES); }
std::vector<std::string> Names() { return PaintedArt::Names(ENTRIES); }
RgbaImage Paint(const std::string& name) { return PaintedArt::Paint(ENTRIES, name); }

}  // namespace kav::TutorialArt
