/*
 * Paints the store's pictures pixel by pixel, one function for each, and ties them to their names
 * in a single table that all the public functions read. Shapes are laid down back to front: a rim
 * is a larger shape left showing around a smaller one, and a later shape hides what lies under it,
 * so the order of the calls matters. Rows count downwards from the top, and DrawCircle takes its
 * centre as fractions of the image.
 */
#include "store/StoreArt.h"

#include <cmath>

#include "fight/arena/ArenaPainting.h"
#include "menus/MenuPalette.h"
#include "platform/render/PaintedArt.h"
#include "platform/render/ProceduralTexture.h"

namespace kav {

namespace {

using PaintedArt::RoundRect;
using PT = ProceduralTexture;

RgbaImage Board() {
    RgbaImage img(980, 440);
    RoundRect(img, 0, 0, 980, 440, 48, MenuPalette::Gold);
    RoundRect(img, 7, 7, 966, 426, 42, Color::Bytes(150, 104, 30));
    RoundRect(img, 11, 11, 958, 418, 39, MenuPalette::Navy);
    RoundRect(img, 11, 11, 958, 90, 39, MenuPalette::NavyBand);
    // A square strip over the lower part of the title band: it hides the band's rounded bottom
    // corners, so the band ends in a straight edge at row 101 (11 + 90 and 70 + 31). If the band's
    // height changes, the strip must move with it.
    RoundRect(img, 11, 70, 958, 31, 0, MenuPalette::NavyBand);
    return img;
}

RgbaImage Card() {
    RgbaImage img(300, 420);
    RoundRect(img, 0, 0, 300, 420, 30, MenuPalette::Gold);
    RoundRect(img, 7, 7, 286, 406, 25, Color::Bytes(236, 240, 252));
    PT::DrawCircle(img, {0.5f, 0.38f}, 0.34f, 0.3f, Color(1, 1, 1, 0.9f));
    // The price band along the bottom.
    RoundRect(img, 7, 335, 286, 78, 25, MenuPalette::Navy);
    // Squares off the top corners of the price band, while its bottom corners keep the radius of
    // the card's face. The band ends at row 413, as the face does.
    RoundRect(img, 7, 335, 286, 30, 0, MenuPalette::Navy);
    return img;
}

RgbaImage Video() {
    RgbaImage img(200, 160);
    RoundRect(img, 0, 0, 200, 140, 18, Color::Bytes(40, 44, 70));
    RoundRect(img, 8, 8, 184, 124, 12, Color::Bytes(92, 168, 236));
    RoundRect(img, 8, 90, 184, 42, 12, Color::Bytes(96, 176, 84));
    RoundRect(img, 70, 140, 60, 20, 6, Color::Bytes(40, 44, 70));
    PT::DrawCircle(img, {0.5f, 0.43f}, 0.2f, 0.02f, Color(1, 1, 1, 0.95f));
    // The play triangle.
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            // u goes from 0 at the left edge (x = 88) to 1 at the tip (x = 122), and v is the
            // height from the middle row in units of 20. The allowed height shrinks with u: at x =
            // 105, u is 0.5 and the triangle reaches 10 rows either way.
            const float u = (static_cast<float>(x) - 88) / 34, v = (static_cast<float>(y) - 69) / 20;
            if (u >= 0 && u <= 1 && std::fabs(v) <= 1 - u) PT::Blend(img, x, y, Color::Bytes(226, 70, 60), 1);
        }
    return img;
}

RgbaImage Instagram() {
    RgbaImage img(160, 160);
    RoundRect(img, 0, 0, 160, 160, 40, Color::Bytes(214, 41, 118));
    for (int y = 0; y < 160; ++y)
        for (int x = 0; x < 160; ++x) {
            // Runs from 0 at the bottom left to nearly 1 at the top right. The squared weight
            // keeps the warm tint near its corner: 0.9 at the start, about 0.23 in the middle.
            const float t = (static_cast<float>(x) + static_cast<float>(160 - y)) / 320;
            // Blending only where something is already painted keeps the rounded corners
            // transparent.
            if (img.At(x, y)[3] > 0) PT::Blend(img, x, y, Color::Bytes(250, 170, 60), 0.9f * (1 - t) * (1 - t));
        }
    RoundRect(img, 28, 28, 104, 104, 30, Color(1, 1, 1, 1));
    RoundRect(img, 38, 38, 84, 84, 22, Color::Bytes(214, 41, 118));
    PT::DrawCircle(img, {0.5f, 0.5f}, 0.19f, 0.01f, Color(1, 1, 1, 1));
    PT::DrawCircle(img, {0.5f, 0.5f}, 0.13f, 0.01f, Color::Bytes(214, 41, 118));
    PT::DrawCircle(img, {0.69f, 0.31f}, 0.04f, 0.01f, Color(1, 1, 1, 1));
    return img;
}

RgbaImage Close() {
    RgbaImage img(96, 96);
    PT::DrawCircle(img, {0.5f, 0.5f}, 0.49f, 0.02f, MenuPalette::Gold);
    PT::DrawCircle(img, {0.5f, 0.5f}, 0.42f, 0.02f, Color::Bytes(214, 70, 58));
    for (int y = 0; y < 96; ++y)
        for (int x = 0; x < 96; ++x) {
            const float u = static_cast<float>(x) - 47.5f, v = static_cast<float>(y) - 47.5f;
            // Distance from the pixel to the nearer diagonal; dividing by the root of 2 turns the
            // difference into pixels. Up to 5 the cross is solid, and from 5 to 6 it fades, which
            // smooths its edges. The limit of 20 on u and v sets the length of the arms.
            const float d = std::min(std::fabs(u - v), std::fabs(u + v)) / 1.414f;
            if (std::fabs(u) < 20 && std::fabs(v) < 20 && d < 6) PT::Blend(img, x, y, Color::White(), std::min(1.f, 6 - d));
        }
    return img;
}

RgbaImage Trailer() {
    // Sky, sun, far hills and near hills in that order, since each layer covers the ones before
    // it.
    RgbaImage img = ArenaPainting::VerticalGradient(512, 288, Color::Bytes(84, 150, 230), Color::Bytes(200, 230, 250));
    ArenaPainting::Ellipse(img, {0.8f, 0.2f}, {0.07f, 0.12f}, 6, Color::Bytes(255, 240, 170));
    ArenaPainting::Skyline(img, [](float u) { return 0.42f + 0.1f * ArenaPainting::Ridge(u, 3, 3, 7); },
                           Color::Bytes(120, 170, 110), Color::Bytes(80, 130, 80));
    ArenaPainting::Skyline(img, [](float u) { return 0.26f + 0.05f * ArenaPainting::Ridge(u, 5, 2, 11); },
                           Color::Bytes(108, 190, 84), Color::Bytes(70, 150, 60));
    return img;
}

RgbaImage Burst() {
    RgbaImage img(256, 256);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            const float u = (static_cast<float>(x) - 127.5f) / 128, v = (static_cast<float>(y) - 127.5f) / 128;
            const float r = std::sqrt(u * u + v * v);
            // The cosine of eight times the angle gives eight rays, with values from 0.1 between
            // them to 1 along them. The reach below is therefore 0.415 of the half-width in the
            // gaps and 1 at the tips.
            const float rays = 0.55f + 0.45f * std::cos(8 * std::atan2(v, u));
            const float reach = 0.35f + 0.65f * rays;
            // Alpha climbs from 0 at the outline to full a quarter of the half-width further in;
            // the last factor dims the burst away from its centre.
            if (r < reach) PT::Blend(img, x, y, Color::White(), std::clamp((reach - r) * 4, 0.f, 1.f) * (1 - r * 0.6f));
        }
    return img;
}

RgbaImage Shadow() {
    RgbaImage img(128, 32);
    ArenaPainting::Ellipse(img, {0.5f, 0.5f}, {0.46f, 0.4f}, 8, Color(0, 0, 0, 0.3f));
    return img;
}

// The only list of names and painters: a new picture needs its constant in the header and a row
// here, or Register, Names and Paint will not know it.
const PaintedArt::Entry ENTRIES[] = {
    {StoreArt::BOARD, Board}, {StoreArt::CARD, Card},       {StoreArt::VIDEO, Video},     {StoreArt::INSTAGRAM, Instagram},
    {StoreArt::CLOSE, Close}, {StoreArt::TRAILER, Trailer}, {StoreArt::BURST, Burst},         {StoreArt::SHADOW, Shadow},
};

}  // namespace

void StoreArt::Register() { PaintedArt::Register(ENTRIES); }

std::vector<std::string> StoreArt::Names() { return PaintedArt::Names(ENTRIES); }

RgbaImage StoreArt::Paint(const std::string& name) { return PaintedArt::Paint(ENTRIES, name); }

}  // namespace kav
