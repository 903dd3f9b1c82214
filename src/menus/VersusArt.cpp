/*
 * Paints four images in code: a blue and red split background, a framed plate, a round badge and a
 * picture ring. ENTRIES pairs each name with its painter, and Register, Names and Paint all work
 * from that table, so a new image needs a painter and a row there. The painters share no state,
 * and within each one later shapes cover earlier ones, so their order matters.
 */
#include "menus/VersusArt.h"

#include <algorithm>
#include <cmath>

#include "menus/MenuPalette.h"
#include "platform/render/PaintedArt.h"
#include "platform/render/ProceduralTexture.h"

namespace kav {

namespace {

using PaintedArt::RoundRect;
using PT = ProceduralTexture;

RgbaImage Backdrop() {
    RgbaImage img(640, 320);
    const Color blueIn = Color::Bytes(70, 140, 230), blueOut = Color::Bytes(22, 40, 96);
    const Color redIn = Color::Bytes(236, 88, 70), redOut = Color::Bytes(96, 22, 30);
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(img.width);
            const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(img.height);
            // The split leans: further right at the top.
            const float split = 0.5f + (0.5f - v) * 0.12f;
            // The split runs from about u = 0.56 on the top row to 0.44 on the bottom one.
            const bool left = u < split;
            const float cx = left ? 0.25f : 0.75f;
            // Zero at the middle of each half, growing outwards to at most 1, so each side is
            // brightest at its centre and darkens to its edges.
            const float d = std::min(1.f, std::hypot((u - cx) * 2.f, (v - 0.5f) * 1.3f));
            Color c = left ? Color::Lerp(blueIn, blueOut, d) : Color::Lerp(redIn, redOut, d);
            // Rays from the middle of the screen.
            const float a = std::atan2(v - 0.5f, u - 0.5f);
            // The factor 14 is a whole number, so the rays meet without a break where atan2 jumps
            // from π to -π.
            const float ray = 0.5f + 0.5f * std::sin(a * 14);
            c = Color::Lerp(c, Color::White(), 0.06f * ray * ray);
            // A bright seam along the split.
            const float seam = std::abs(u - split) * static_cast<float>(img.width);
            // Measured in pixels: full gold on the split, half at 1.5 pixels, none from 3 on.
            if (seam < 3) c = Color::Lerp(c, MenuPalette::Gold, 1 - seam / 3);
            uint8_t* p = img.At(x, y);
            // Clamped first, because converting a float outside the byte's range is undefined.
            p[0] = static_cast<uint8_t>(std::clamp(c.r, 0.f, 1.f) * 255);
            p[1] = static_cast<uint8_t>(std::clamp(c.g, 0.f, 1.f) * 255);
            p[2] = static_cast<uint8_t>(std::clamp(c.b, 0.f, 1.f) * 255);
            p[3] = 255;
        }
    return img;
}

RgbaImage Plate() {
    RgbaImage img(300, 480);
    RoundRect(img, 0, 0, 300, 480, 34, MenuPalette::Gold);
    RoundRect(img, 6, 6, 288, 468, 29, Color::Bytes(150, 104, 30));
    RoundRect(img, 10, 10, 280, 460, 26, Color::Bytes(28, 34, 64, 235));
    // The name band at the top.
    RoundRect(img, 10, 10, 280, 104, 26, MenuPalette::NavyBand);
    // A square strip over the band's lower end, from y = 80 to 114, fills in its rounded bottom
    // corners, which start at 114 - 26 = 88.
    RoundRect(img, 10, 80, 280, 34, 0, MenuPalette::NavyBand);
    RoundRect(img, 10, 112, 280, 3, 0, MenuPalette::Gold.WithAlpha(0.8f));
    return img;
}

RgbaImage Badge() {
    RgbaImage img(200, 200);
    // A soft dark disc, slightly off centre, goes first so the gold disc leaves only its edge
    // showing as a shadow.
    PT::DrawCircle(img, {0.5f, 0.53f}, 0.47f, 0.03f, Color(0, 0, 0, 0.35f));
    PT::DrawCircle(img, {0.5f, 0.5f}, 0.46f, 0.01f, MenuPalette::Gold);
    PT::DrawCircle(img, {0.5f, 0.5f}, 0.4f, 0.01f, Color::Bytes(150, 104, 30));
    PT::DrawCircle(img, {0.5f, 0.5f}, 0.37f, 0.01f, Color::Bytes(200, 40, 40));
    PT::DrawCircle(img, {0.42f, 0.38f}, 0.2f, 0.2f, Color(1, 1, 1, 0.35f));
    return img;
}

RgbaImage Ring() {
    RgbaImage img(160, 160);
    PT::DrawCircle(img, {0.5f, 0.5f}, 0.5f, 0.02f, MenuPalette::Gold);
    PT::DrawCircle(img, {0.5f, 0.5f}, 0.44f, 0.01f, Color::Bytes(150, 104, 30));
    PT::DrawCircle(img, {0.5f, 0.5f}, 0.41f, 0.01f, Color(0, 0, 0, 0));
    // Clear the middle so the picture under the ring shows.
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            // Distances are fractions of the image taken at pixel centres; 0.41 is about 66 of the
            // 160 pixels. Only alpha is cleared.
            const float dx = (static_cast<float>(x) + 0.5f) / 160.f - 0.5f, dy = (static_cast<float>(y) + 0.5f) / 160.f - 0.5f;
            if (dx * dx + dy * dy < 0.41f * 0.41f) img.At(x, y)[3] = 0;
        }
    return img;
}

const PaintedArt::Entry ENTRIES[] = {
    {VersusArt::BACKDROP, Backdrop},
    {VersusArt::PLATE, Plate},
    {VersusArt::BADGE, Badge},
    {VersusArt::RING, Ring},
};

}  // namespace

void VersusArt::Register() { PaintedArt::Register(ENTRIES); }

std::vector<std::string> VersusArt::Names() { return PaintedArt::Names(ENTRIES); }

RgbaImage VersusArt::Paint(const std::string& name) { return PaintedArt::Paint(ENTRIES, name); }

}  // namespace kav
