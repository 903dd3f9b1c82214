/*
 * Paints the end-of-match pictures in code, one function for each name. ENTRIES ties the names to
 * the painters, and the public functions pass that table to PaintedArt, so a new picture needs a
 * painter and a row there. Later shapes cover earlier ones, which makes the drawing order matter.
 * RoundRect takes pixels, while DrawCircle and the egg's outline use fractions of the image.
 */
#include "menus/EndGameArt.h"

#include "menus/MenuPalette.h"
#include "platform/render/PaintedArt.h"
#include "platform/render/ProceduralTexture.h"

#include <algorithm>
#include <cmath>

namespace kav {

namespace {

using PT = ProceduralTexture;

using PaintedArt::RoundRect;

// Pixel centre (x, y) as texture units.
float U(const RgbaImage& img, int x) { return (static_cast<float>(x) + 0.5f) / static_cast<float>(img.width); }
// The half pixel aims at the centre: row 0 of 200 gives 0.0025.
float V(const RgbaImage& img, int y) { return (static_cast<float>(y) + 0.5f) / static_cast<float>(img.height); }

RgbaImage Panel() {
    RgbaImage img(384, 448);
    RoundRect(img, 0, 0, 384, 448, 44, MenuPalette::Gold);
    // Inset by 8 pixels on each side, which leaves the gold below as a rim.
    RoundRect(img, 8, 8, 368, 432, 37, MenuPalette::Navy);
    // The title band across the top.
    RoundRect(img, 8, 8, 368, 64, 37, MenuPalette::NavyBand);
    // Squares off the band's rounded lower corners, so it meets the body in a straight edge at row
    // 72.
    RoundRect(img, 8, 50, 368, 22, 0, MenuPalette::NavyBand);
    return img;
}

RgbaImage Row() {
    RgbaImage img(256, 48);
    RoundRect(img, 0, 0, 256, 48, 18, Color(1, 1, 1, 1));
    return img;
}

RgbaImage Button() {
    RgbaImage img(256, 88);
    RoundRect(img, 0, 0, 256, 88, 40, Color(0.55f, 0.55f, 0.6f, 1));
    // Eight pixels shorter than the shape below it, which stays visible as a darker lip along the
    // bottom.
    RoundRect(img, 0, 0, 256, 80, 40, Color(0.86f, 0.86f, 0.88f, 1));
    // A lighter band on the upper half, so the button reads as raised.
    RoundRect(img, 10, 6, 236, 40, 20, Color(1, 1, 1, 1));
    return img;
}

RgbaImage Badge() {
    RgbaImage img(96, 96);
    PT::DrawCircle(img, {0.5f, 0.5f}, 0.48f, 0.03f, Color(0.6f, 0.6f, 0.65f, 1));
    // Smaller and slightly raised: the grey shows 0.07 of the height below the face but only 0.01
    // above it.
    PT::DrawCircle(img, {0.5f, 0.47f}, 0.44f, 0.03f, Color(1, 1, 1, 1));
    return img;
}

RgbaImage Pause() {
    RgbaImage img(96, 96);
    PT::DrawCircle(img, {0.5f, 0.5f}, 0.48f, 0.03f, Color::Bytes(255, 255, 255));
    PT::DrawCircle(img, {0.5f, 0.5f}, 0.42f, 0.03f, MenuPalette::Navy);
    RoundRect(img, 32, 28, 11, 40, 4, MenuPalette::Gold);
    RoundRect(img, 53, 28, 11, 40, 4, MenuPalette::Gold);
    return img;
}

// Whether (u, v) (v down) lies inside the egg's outline: wider below, narrower on top.
float EggEdge(float u, float v) {
    const float cy = 0.56f;
    // Two half ellipses meet at cy, the upper one taller. The result is 0 at the centre, 1 on the
    // outline and more outside; (0.5, 0.12), the top, gives exactly 1.
    const float ry = v < cy ? 0.44f : 0.38f;
    const float rx = 0.34f;
    const float dx = (u - 0.5f) / rx, dy = (v - cy) / ry;
    return dx * dx + dy * dy;
}

RgbaImage CrackedEgg() {
    RgbaImage img(160, 200);
    const Color shell = Color::Bytes(250, 244, 228), shade = Color::Bytes(214, 200, 176);
    const Color crack = Color::Bytes(70, 52, 40);
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            const float u = U(img, x), v = V(img, y);
            const float e = EggEdge(u, v);
            if (e > 1.04f) continue;
            // Full cover up to e = 1, fading to nothing at 1.04, for a soft edge.
            const float cover = std::clamp((1.04f - e) * 25.f, 0.f, 1.f);
            // Lit from the upper left.
            const float light = std::clamp(1.1f - ((u - 0.35f) * (u - 0.35f) + (v - 0.3f) * (v - 0.3f)) * 2.2f, 0.f, 1.f);
            // The shade goes on first and the shell over it by the light, so unlit parts keep the
            // shade.
            PT::Blend(img, x, y, shade, cover);
            PT::Blend(img, x, y, shell, cover * light);
        }
    // A zigzag crack across the middle and two branches.
    const float zig[][2] = {{0.16f, 0.52f}, {0.3f, 0.44f}, {0.4f, 0.56f}, {0.52f, 0.42f},
                            {0.62f, 0.55f}, {0.74f, 0.45f}, {0.85f, 0.53f}};
    const float branches[][4] = {{0.4f, 0.56f, 0.36f, 0.7f}, {0.62f, 0.55f, 0.68f, 0.68f}};
    auto stroke = [&](float x0, float y0, float x1, float y1, float width) {
        for (int y = 0; y < img.height; ++y)
            for (int x = 0; x < img.width; ++x) {
                // The image is 1.25 times as high as wide; scaling v measures both axes in widths
                // and keeps the stroke equally thick in every direction.
                const float px = U(img, x), py = V(img, y) * 1.25f;
                const float ax = x0, ay = y0 * 1.25f, bx = x1, by = y1 * 1.25f;
                // Clamping picks the nearest point on the segment itself, which rounds the ends
                // and joins the zigzag's pieces. The two ends must differ, or this divides by
                // zero.
                const float t = std::clamp(((px - ax) * (bx - ax) + (py - ay) * (by - ay)) /
                                               ((bx - ax) * (bx - ax) + (by - ay) * (by - ay)),
                                           0.f, 1.f);
                const float d = std::hypot(px - (ax + t * (bx - ax)), py - (ay + t * (by - ay)));
                // The width counts from the middle line: 0.018 is about 2.9 pixels to either side.
                const float cover = std::clamp((width - d) * static_cast<float>(img.width) + 0.5f, 0.f, 1.f);
                // Cuts the crack at the outline, since the zigzag's end points lie just outside
                // it.
                if (cover > 0 && EggEdge(U(img, x), V(img, y)) < 1.f) PT::Blend(img, x, y, crack, cover);
            }
    };
    for (std::size_t i = 0; i + 1 < std::size(zig); ++i) stroke(zig[i][0], zig[i][1], zig[i + 1][0], zig[i + 1][1], 0.018f);
    for (const auto& b : branches) stroke(b[0], b[1], b[2], b[3], 0.011f);
    return img;
}

const PaintedArt::Entry ENTRIES[] = {
    {EndGameArt::PANEL, Panel}, {EndGameArt::ROW, Row},     {EndGameArt::BUTTON, Button},
    {EndGameArt::BADGE, Badge}, {EndGameArt::PAUSE, Pause}, {EndGameArt::CRACKED_EGG, CrackedEgg},
};

}  // namespace

void EndGameArt::Register() { PaintedArt::Register(ENTRIES); }

std::vector<std::string> EndGameArt::Names() { return PaintedArt::Names(ENTRIES); }

RgbaImage EndGameArt::Paint(const std::string& name) { return PaintedArt::Paint(ENTRIES, name); }

}  // namespace kav
