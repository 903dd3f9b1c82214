#include "menus/DailyBonusArt.h"

#include "platform/render/PaintedArt.h"
#include "platform/render/ProceduralTexture.h"

#include <cmath>

namespace kav {

namespace {

using PT = ProceduralTexture;

// A rounded rectangle given in pixels (the painter takes points as fractions
// of each side and lengths as fractions of the width).
void RoundRect(RgbaImage& img, float x, float y, float w, float h, float radius, Color c) {
    const float W = static_cast<float>(img.width), H = static_cast<float>(img.height);
    PT::DrawRoundedRect(img, {x / W, y / H}, {w / W, h / W}, radius / W, 1.5f / W, c);
}

RgbaImage Board() {
    RgbaImage img(512, 256);
    RoundRect(img, 0, 0, 512, 256, 40, Color::Bytes(255, 214, 92));
    RoundRect(img, 8, 8, 496, 240, 33, Color::Bytes(44, 52, 92));
    // A lighter band across the top, where the title sits.
    RoundRect(img, 8, 8, 496, 56, 33, Color::Bytes(64, 78, 138));
    return img;
}

RgbaImage DayPanel() {
    RgbaImage img(128, 176);
    RoundRect(img, 0, 0, 128, 176, 22, Color(1, 1, 1, 1));
    // A soft inner shade along the bottom edge, so a card reads as raised.
    RoundRect(img, 0, 150, 128, 26, 22, Color(0.82f, 0.82f, 0.86f, 1));
    RoundRect(img, 0, 140, 128, 24, 0, Color(1, 1, 1, 1));
    return img;
}

RgbaImage Coin() {
    RgbaImage img(96, 96);
    PT::DrawCircle(img, {0.5f, 0.5f}, 0.47f, 0.03f, Color::Bytes(176, 112, 16));
    PT::DrawCircle(img, {0.5f, 0.5f}, 0.41f, 0.03f, Color::Bytes(255, 200, 40));
    PT::DrawCircle(img, {0.5f, 0.5f}, 0.3f, 0.03f, Color::Bytes(236, 168, 24));
    PT::DrawCircle(img, {0.5f, 0.5f}, 0.25f, 0.03f, Color::Bytes(255, 214, 70));
    PT::DrawCircle(img, {0.38f, 0.34f}, 0.09f, 0.08f, Color(1, 1, 1, 0.7f));
    return img;
}

// Whether (u, v) (texture units, v down) lies in the bolt: two slanted
// quadrilaterals meeting at the middle.
bool InBolt(float u, float v) {
    auto inside = [](float px, float py, const float (*q)[2]) {
        bool in = false;
        for (int i = 0, j = 3; i < 4; j = i++) {
            if ((q[i][1] > py) != (q[j][1] > py) &&
                px < (q[j][0] - q[i][0]) * (py - q[i][1]) / (q[j][1] - q[i][1]) + q[i][0])
                in = !in;
        }
        return in;
    };
    static const float TOP[4][2] = {{0.56f, 0.14f}, {0.3f, 0.54f}, {0.5f, 0.54f}, {0.66f, 0.14f}};
    static const float BOTTOM[4][2] = {{0.42f, 0.46f}, {0.38f, 0.88f}, {0.72f, 0.46f}, {0.52f, 0.46f}};
    return inside(u, v, TOP) || inside(u, v, BOTTOM) || (v > 0.44f && v < 0.56f && u > 0.3f && u < 0.72f);
}

RgbaImage Energy() {
    RgbaImage img(96, 96);
    PT::DrawCircle(img, {0.5f, 0.5f}, 0.47f, 0.03f, Color::Bytes(20, 90, 170));
    PT::DrawCircle(img, {0.5f, 0.5f}, 0.41f, 0.03f, Color::Bytes(60, 170, 255));
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            int inside = 0;
            for (int s = 0; s < 4; ++s) {
                float u = (static_cast<float>(x) + ((s & 1) ? 0.75f : 0.25f)) / static_cast<float>(img.width);
                float v = (static_cast<float>(y) + ((s & 2) ? 0.75f : 0.25f)) / static_cast<float>(img.height);
                inside += InBolt(u, v);
            }
            if (inside) PT::Blend(img, x, y, Color::Bytes(255, 236, 90), inside / 4.f);
        }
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
            if (std::fabs(u) > 0.22f || std::fabs(v) > 0.22f) continue;
            const float d = std::fmin(std::fabs(u - v), std::fabs(u + v)) / std::sqrt(2.f);
            const float cover = std::clamp((0.065f - d) * static_cast<float>(img.width) + 0.5f, 0.f, 1.f);
            if (cover > 0) PT::Blend(img, x, y, Color(1, 1, 1, 1), cover);
        }
    return img;
}

const PaintedArt::Entry ENTRIES[] = {
    {DailyBonusArt::BOARD, Board},   {DailyBonusArt::DAY_PANEL, DayPanel},        {DailyBonusArt::COIN, Coin},
    {DailyBonusArt::ENERGY, Energy}, {DailyBonusArt::CLOSE_BUTTON, CloseButton},
};

}  // namespace

void DailyBonusArt::Register() { PaintedArt::Register(ENTRIES); }

std::vector<std::string> DailyBonusArt::Names() { return PaintedArt::Names(ENTRIES); }

RgbaImage DailyBonusArt::Paint(const std::string& name) { return PaintedArt::Paint(ENTRIES, name); }

}  // namespace kav
