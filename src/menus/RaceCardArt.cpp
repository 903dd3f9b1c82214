#include "menus/RaceCardArt.h"

#include "menus/MenuPalette.h"
#include "platform/render/PaintedArt.h"
#include "platform/render/ProceduralTexture.h"

#include <algorithm>
#include <cmath>

namespace kav {

namespace {

using PT = ProceduralTexture;
using PaintedArt::RoundRect;

RgbaImage Board(Color body, Color strip) {
    RgbaImage img(320, 448);
    RoundRect(img, 0, 0, 320, 448, 34, MenuPalette::Gold);
    RoundRect(img, 7, 7, 306, 434, 28, body);
    // A warm glow where the portrait stands, fading into the navy.
    RgbaImage glow(306, 300);
    PT::RadialGradient(glow, {0.5f, 0.5f}, 0.5f, Color::Bytes(255, 200, 110, 150), Color::Bytes(255, 200, 110, 0));
    for (int y = 0; y < glow.height; ++y)
        for (int x = 0; x < glow.width; ++x) {
            const Color c = PT::Get(glow, x, y);
            PT::Blend(img, x + 7, y + 20, c.WithAlpha(1), c.a);
        }
    // A lighter strip along the bottom, where the bars sit.
    RoundRect(img, 7, 330, 306, 111, 28, strip);
    RoundRect(img, 7, 330, 306, 30, 0, strip);
    return img;
}

RgbaImage BoardClear() { return Board(MenuPalette::Navy, MenuPalette::NavyBand); }

RgbaImage BoardBuy() { return Board(Color::Bytes(30, 84, 62), Color::Bytes(44, 118, 84)); }

RgbaImage Ribbon() {
    RgbaImage img(320, 72);
    const Color fold(0.62f, 0.62f, 0.66f, 1), face(1, 1, 1, 1);
    // The folded ends sit lower and darker behind the face.
    RoundRect(img, 0, 18, 64, 50, 6, fold);
    RoundRect(img, 256, 18, 64, 50, 6, fold);
    RoundRect(img, 26, 2, 268, 58, 14, face);
    return img;
}

RgbaImage Tab() {
    RgbaImage img(192, 128);
    RoundRect(img, 0, 0, 192, 128, 30, Color(0.7f, 0.7f, 0.75f, 1));
    RoundRect(img, 5, 0, 182, 122, 26, Color(1, 1, 1, 1));
    return img;
}

// Clears the alpha inside a circle (centre and radius as fractions of the
// width, like ProceduralTexture), leaving a soft edge; `below` limits it to
// the part above that height fraction.
void Punch(RgbaImage& img, float cx, float cy, float radius, float below = 10) {
    const float w = static_cast<float>(img.width);
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            const float dx = (static_cast<float>(x) + 0.5f) / w - cx, dy = (static_cast<float>(y) + 0.5f) / w - cy;
            if (dy > below) continue;
            const float keep = std::clamp((std::hypot(dx, dy) - radius) * w / 1.5f, 0.f, 1.f);
            uint8_t& a = img.At(x, y)[3];
            a = static_cast<uint8_t>(static_cast<float>(a) * keep);
        }
}

RgbaImage Lock() {
    RgbaImage img(96, 112);
    const Color metal = Color::Bytes(230, 232, 240), shade = Color::Bytes(150, 154, 170);
    // The shackle: a thick ring whose lower half the body hides.
    PT::DrawCircle(img, {0.5f, 0.4f}, 0.3f, 0.02f, shade);
    Punch(img, 0.5f, 0.4f, 0.17f);
    RoundRect(img, 8, 50, 80, 60, 12, shade);
    RoundRect(img, 8, 48, 80, 58, 12, metal);
    PT::DrawCircle(img, {0.5f, 0.78f}, 0.07f, 0.02f, MenuPalette::Navy);
    RoundRect(img, 45, 76, 6, 20, 2, MenuPalette::Navy);
    return img;
}

RgbaImage Ring() {
    RgbaImage img(128, 128);
    PT::DrawCircle(img, {0.5f, 0.5f}, 0.5f, 0.02f, Color(1, 1, 1, 1));
    Punch(img, 0.5f, 0.5f, 0.42f);
    return img;
}

RgbaImage Disc() {
    RgbaImage img(128, 128);
    PT::DrawCircle(img, {0.5f, 0.5f}, 0.5f, 0.02f, Color(1, 1, 1, 1));
    return img;
}

const PaintedArt::Entry ENTRIES[] = {
    {RaceCardArt::BOARD_CLEAR, BoardClear}, {RaceCardArt::BOARD_BUY, BoardBuy}, {RaceCardArt::RIBBON, Ribbon},
    {RaceCardArt::TAB, Tab},                {RaceCardArt::LOCK, Lock},          {RaceCardArt::RING, Ring},
    {RaceCardArt::DISC, Disc},
};

}  // namespace

void RaceCardArt::Register() { PaintedArt::Register(ENTRIES); }

std::vector<std::string> RaceCardArt::Names() { return PaintedArt::Names(ENTRIES); }

RgbaImage RaceCardArt::Paint(const std::string& name) { return PaintedArt::Paint(ENTRIES, name); }

}  // namespace kav
