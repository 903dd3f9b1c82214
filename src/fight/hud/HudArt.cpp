/*
 * Paints the HUD's pictures in code: each painter makes a bitmap of its own size, lays shapes on
 * it from back to front and returns it. Later shapes cover earlier ones, so the order of the calls
 * decides what ends up as rim, face or highlight. Bars and plates are measured in pixels, while
 * circles, eggs and cracks use fractions of the picture. One table pairs names with painters, and
 * the public functions all work from it.
 */
#include "fight/hud/HudArt.h"

#include "fight/EggShape.h"
#include "platform/render/PaintedArt.h"
#include "platform/render/ProceduralTexture.h"

#include <cmath>

namespace kav {

namespace {

using PT = ProceduralTexture;

using PaintedArt::RoundRect;

RgbaImage Plate() {
    RgbaImage img(256, 96);
    RoundRect(img, 1, 1, 254, 94, 20, Color(1, 1, 1, 0.35f));
    // The dark face sits 3 pixels inside the pale one on each side, and its corner radius drops by
    // the same 3 (20 to 17), which keeps the border even around the corners.
    RoundRect(img, 4, 4, 248, 88, 17, Color(0.08f, 0.09f, 0.14f, 0.82f));
    return img;
}

RgbaImage BarBack() {
    RgbaImage img(256, 32);
    RoundRect(img, 0, 0, 256, 32, 12, Color(0.02f, 0.02f, 0.04f, 0.95f));
    RoundRect(img, 3, 3, 250, 26, 10, Color(0.22f, 0.2f, 0.24f, 1));
    return img;
}

RgbaImage BarFill() {
    // Uniform across, so sliding its texture sideways never shows a seam.
    RgbaImage img(16, 32);
    for (int y = 0; y < img.height; ++y) {
        float t = static_cast<float>(y) / static_cast<float>(img.height - 1);
        // The top quarter stays white, then the shade falls linearly: at the last row t is 1,
        // giving 1 - 0.75 * 0.45 = 0.6625, stored as 169.
        float shade = t < 0.25f ? 1.f : 1.f - (t - 0.25f) * 0.45f;  // a bright top edge
        if (y == 3 || y == 4) shade = 1;
        for (int x = 0; x < img.width; ++x) {
            uint8_t* p = img.At(x, y);
            p[0] = p[1] = p[2] = static_cast<uint8_t>(std::lround(shade * 255));
            p[3] = 255;
        }
    }
    return img;
}

RgbaImage RoundSlot() {
    RgbaImage img(64, 64);
    PT::DrawCircle(img, {0.5f, 0.5f}, 0.46f, 0.03f, Color(0.9f, 0.9f, 0.95f, 0.8f));
    PT::DrawCircle(img, {0.5f, 0.5f}, 0.38f, 0.03f, Color(0.1f, 0.1f, 0.15f, 0.9f));
    return img;
}

void PaintEgg(RgbaImage& img, float cx, float cy, float w, float h, Color top, Color bottom) {
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(img.width);
            float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(img.height);
            // Four samples per pixel for a smooth outline.
            int inside = 0;
            // The samples sit a quarter pixel off the centre in x and y; with three of four
            // inside, the pixel is blended at 0.75.
            for (int s = 0; s < 4; ++s)
                inside += EggShape::Contains(u + ((s & 1) ? 0.25f : -0.25f) / img.width, v + ((s & 2) ? 0.25f : -0.25f) / img.height,
                                cx, cy, w, h);
            if (!inside) continue;
            float t = Mathf::Clamp01((v - (cy - h)) / (2 * h));
            PT::Blend(img, x, y, Color::Lerp(top, bottom, t), inside / 4.f);
        }
}

RgbaImage RoundWin() {
    RgbaImage img(64, 64);
    // The larger brown egg goes first; the golden one is 0.05 smaller both ways and leaves it
    // showing as a rim.
    PaintEgg(img, 0.5f, 0.53f, 0.34f, 0.42f, Color(0.55f, 0.35f, 0.05f, 1), Color(0.55f, 0.35f, 0.05f, 1));
    PaintEgg(img, 0.5f, 0.53f, 0.29f, 0.37f, Color(1.f, 0.92f, 0.45f, 1), Color(0.95f, 0.62f, 0.1f, 1));
    PT::DrawCircle(img, {0.4f, 0.36f}, 0.07f, 0.05f, Color(1, 1, 1, 0.8f));
    return img;
}

RgbaImage ClockFace() {
    RgbaImage img(128, 128);
    PT::DrawCircle(img, {0.5f, 0.5f}, 0.49f, 0.015f, Color(1, 1, 1, 0.95f));
    PT::DrawCircle(img, {0.5f, 0.5f}, 0.44f, 0.015f, Color(0.09f, 0.1f, 0.16f, 0.92f));
    return img;
}

RgbaImage ClockFill() {
    RgbaImage img(128, 128);
    PT::DrawCircle(img, {0.5f, 0.5f}, 0.41f, 0.015f, Color(1, 1, 1, 0.9f));
    PT::DrawCircle(img, {0.5f, 0.5f}, 0.33f, 0.02f, Color(0.75f, 0.75f, 0.75f, 1));
    return img;
}

// Draws a line as 61 overlapping discs. The longest crack segment is about 0.158 long, so its
// discs lie some 0.0026 apart, far less than the radii of 0.012 and 0.018 in use; a much longer or
// thinner line would need more steps.
void CrackLine(RgbaImage& img, Vector2 a, Vector2 b, float width, Color c) {
    const int steps = 60;
    for (int i = 0; i <= steps; ++i) {
        Vector2 p = Vector2::Lerp(a, b, static_cast<float>(i) / steps);
        PT::DrawCircle(img, p, width, 0.004f, c);
    }
}

RgbaImage CrackedEgg() {
    RgbaImage img(128, 128);
    PaintEgg(img, 0.5f, 0.54f, 0.34f, 0.42f, Color(0.35f, 0.3f, 0.25f, 1), Color(0.35f, 0.3f, 0.25f, 1));
    PaintEgg(img, 0.5f, 0.54f, 0.31f, 0.39f, Color(1.f, 0.97f, 0.88f, 1), Color(0.88f, 0.8f, 0.66f, 1));
    const Color crack(0.25f, 0.18f, 0.12f, 1);
    const Vector2 pts[] = {{0.22f, 0.5f}, {0.34f, 0.42f}, {0.42f, 0.55f}, {0.52f, 0.43f}, {0.61f, 0.56f}, {0.7f, 0.45f}, {0.79f, 0.52f}};
    for (size_t i = 0; i + 1 < std::size(pts); ++i) CrackLine(img, pts[i], pts[i + 1], 0.018f, crack);
    // The branch starts at the zigzag's fourth point, so moving that point means moving this start
    // too.
    CrackLine(img, {0.52f, 0.43f}, {0.5f, 0.3f}, 0.012f, crack);
    PT::DrawCircle(img, {0.38f, 0.3f}, 0.05f, 0.04f, Color(1, 1, 1, 0.7f));
    return img;
}

RgbaImage SuperButton() {
    RgbaImage img(160, 160);
    PT::DrawCircle(img, {0.5f, 0.5f}, 0.48f, 0.012f, Color(0.35f, 0.1f, 0.02f, 1));
    PT::DrawCircle(img, {0.5f, 0.5f}, 0.44f, 0.012f, Color(1.f, 0.85f, 0.3f, 1));
    PT::DrawCircle(img, {0.5f, 0.5f}, 0.4f, 0.02f, Color(0.98f, 0.45f, 0.08f, 1));
    PT::DrawCircle(img, {0.5f, 0.6f}, 0.3f, 0.12f, Color(0.85f, 0.2f, 0.02f, 0.6f));
    PT::DrawCircle(img, {0.42f, 0.32f}, 0.12f, 0.1f, Color(1, 1, 1, 0.45f));
    return img;
}

RgbaImage Glow() {
    RgbaImage img(128, 128);
    // Both ends are white and just the alpha falls, so a tint keeps its hue out to the edge.
    PT::RadialGradient(img, {0.5f, 0.5f}, 0.5f, Color(1, 1, 1, 0.9f), Color(1, 1, 1, 0));
    return img;
}

const PaintedArt::Entry ENTRIES[] = {
    {HudArt::PLATE, Plate},           {HudArt::BAR_BACK, BarBack},     {HudArt::BAR_FILL, BarFill},
    {HudArt::ROUND_SLOT, RoundSlot},  {HudArt::ROUND_WIN, RoundWin},   {HudArt::CLOCK_FACE, ClockFace},
    {HudArt::CLOCK_FILL, ClockFill},  {HudArt::CRACKED_EGG, CrackedEgg}, {HudArt::SUPER_BUTTON, SuperButton},
    {HudArt::GLOW, Glow},
};

}  // namespace

void HudArt::Register() { PaintedArt::Register(ENTRIES); }

std::vector<std::string> HudArt::Names() { return PaintedArt::Names(ENTRIES); }

RgbaImage HudArt::Paint(const std::string& name) { return PaintedArt::Paint(ENTRIES, name); }

}  // namespace kav
