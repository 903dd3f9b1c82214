/*
 * Paints the daily bonus window's board, day card and close button in code and offers them by name
 * through one table. Shapes are layered, so the order of the drawing calls decides what stays
 * visible.
 */
#include "menus/DailyBonusArt.h"

#include "menus/MenuPalette.h"
#include "platform/render/PaintedArt.h"
#include "platform/render/ProceduralTexture.h"

#include <cmath>

namespace kav {

namespace {

using PT = ProceduralTexture;

using PaintedArt::RoundRect;

RgbaImage Board() {
    RgbaImage img(512, 256);
    RoundRect(img, 0, 0, 512, 256, 40, MenuPalette::Gold);
    // Inset by 8 pixels on every side, which leaves the gold below as a border.
    RoundRect(img, 8, 8, 496, 240, 33, MenuPalette::Navy);
    // A lighter band across the top, where the title sits.
    RoundRect(img, 8, 8, 496, 56, 33, MenuPalette::NavyBand);
    return img;
}

RgbaImage DayPanel() {
    RgbaImage img(128, 176);
    RoundRect(img, 0, 0, 128, 176, 22, Color(1, 1, 1, 1));
    // A soft inner shade along the bottom edge, so a card reads as raised.
    RoundRect(img, 0, 150, 128, 26, 22, Color(0.82f, 0.82f, 0.86f, 1));
    // Covers the shade's rounded top with the card's white down to y = 164, so only a strip 12
    // pixels high remains at the bottom.
    RoundRect(img, 0, 140, 128, 24, 0, Color(1, 1, 1, 1));
    return img;
}

RgbaImage CloseButton() {
    RgbaImage img(96, 96);
    PT::DrawCircle(img, {0.5f, 0.5f}, 0.48f, 0.03f, Color::Bytes(255, 255, 255));
    PT::DrawCircle(img, {0.5f, 0.5f}, 0.42f, 0.03f, Color::Bytes(214, 46, 40));
    PT::DrawCircle(img, {0.42f, 0.34f}, 0.2f, 0.2f, Color(1, 1, 1, 0.25f));
    // The cross: two thick strokes along the diagonals.
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(img.width) - 0.5f;
            const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(img.height) - 0.5f;
            // Cuts the strokes to a centred square; without it they would run to the image's
            // corners.
            if (std::fabs(u) > 0.22f || std::fabs(v) > 0.22f) continue;
            // Distance from the pixel to the nearer diagonal; at u = v it is 0, the middle of a
            // stroke.
            const float d = std::fmin(std::fabs(u - v), std::fabs(u + v)) / std::sqrt(2.f);
            // Turns the distance into coverage over about one pixel: at d = 0.065 it is 0.5, half
            // a pixel further in it is 1, and half a pixel out 0.
            const float cover = std::clamp((0.065f - d) * static_cast<float>(img.width) + 0.5f, 0.f, 1.f);
            if (cover > 0) PT::Blend(img, x, y, Color(1, 1, 1, 1), cover);
        }
    return img;
}

const PaintedArt::Entry ENTRIES[] = {
    {DailyBonusArt::BOARD, Board},
    {DailyBonusArt::DAY_PANEL, DayPanel},
    {DailyBonusArt::CLOSE_BUTTON, CloseButton},
};

}  // namespace

void DailyBonusArt::Register() { PaintedArt::Register(ENTRIES); }

std::vector<std::string> DailyBonusArt::Names() { return PaintedArt::Names(ENTRIES); }

RgbaImage DailyBonusArt::Paint(const std::string& name) { return PaintedArt::Paint(ENTRIES, name); }

}  // namespace kav
