#include "fight/EggPicturePainter.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "core/EggGuyData.h"
#include "core/EggRaceData.h"
#include "fight/EggShape.h"
#include "fight/EggSkinPainter.h"
#include "platform/engine/Resources.h"
#include "platform/render/ProceduralTexture.h"

namespace kav::EggPicturePainter {

namespace {

using PT = ProceduralTexture;

constexpr float CX = 0.5f, CY = 0.54f, HALF_W = 0.44f, HALF_H = 0.44f;
// The outline, as a fraction of the egg's size.
constexpr float RIM = 0.045f;

Color SkinAt(const RgbaImage& skin, float u, float v) {
    const int x = std::clamp(static_cast<int>(u * static_cast<float>(skin.width)), 0, skin.width - 1);
    const int y = std::clamp(static_cast<int>(v * static_cast<float>(skin.height)), 0, skin.height - 1);
    const uint8_t* p = skin.At(x, y);
    return Color::Bytes(p[0], p[1], p[2]);
}

// The shell's colour at picture point (u, v) inside the egg: the front half
// of one turn of the skin, wrapped as on a round body, with light and shade.
Color ShellAt(const RgbaImage& skin, float u, float v) {
    const float dy = (v - CY) / HALF_H;
    const float half = HALF_W * EggShape::Widening(dy) * std::sqrt(std::max(0.f, 1 - dy * dy));
    const float across = half > 0 ? std::clamp((u - CX) / half, -1.f, 1.f) : 0.f;
    // The left half of the skin is the face the player sees: centre 0.25.
    const float su = 0.25f + std::asin(across) / 3.14159265f * 0.25f;
    const float sv = std::clamp((v - (CY - HALF_H)) / (2 * HALF_H), 0.f, 1.f);
    Color c = SkinAt(skin, su, sv);
    const float nz = std::sqrt(std::max(0.f, 1 - across * across));
    const float light = std::clamp(0.55f + 0.45f * (nz * 0.8f - across * 0.35f - dy * 0.3f), 0.f, 1.15f);
    return {std::min(1.f, c.r * light), std::min(1.f, c.g * light), std::min(1.f, c.b * light), 1};
}

// Coverage (0..1, four samples) of the egg grown by `grow` at pixel (x, y).
float Cover(const RgbaImage& img, int x, int y, float grow) {
    int inside = 0;
    for (int s = 0; s < 4; ++s) {
        const float u = (static_cast<float>(x) + ((s & 1) ? 0.75f : 0.25f)) / static_cast<float>(img.width);
        const float v = (static_cast<float>(y) + ((s & 2) ? 0.75f : 0.25f)) / static_cast<float>(img.height);
        inside += EggShape::Contains(u, v, CX, CY, HALF_W * (1 + grow), HALF_H * (1 + grow));
    }
    return static_cast<float>(inside) / 4.f;
}

}  // namespace

std::string PictureName(const EggGuyData& egg) { return "EggPicture/" + egg.TextureResourceName; }

RgbaImage PaintPicture(const RgbaImage& skin) {
    RgbaImage img(PICTURE_WIDTH, PICTURE_HEIGHT);
    if (skin.width == 0 || skin.height == 0) return img;
    const Color rim = Color::Bytes(30, 26, 34);
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            if (const float outer = Cover(img, x, y, RIM); outer > 0) PT::Blend(img, x, y, rim, outer);
            const float inner = Cover(img, x, y, 0);
            if (inner <= 0) continue;
            const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(img.width);
            const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(img.height);
            PT::Blend(img, x, y, ShellAt(skin, u, v), inner);
        }
    // A shine on the upper left of the shell.
    PT::DrawCircle(img, {0.36f, 0.3f}, 0.07f, 0.06f, Color(1, 1, 1, 0.55f));
    return img;
}

RgbaImage PaintPortrait(const EggSkin& firstEgg) {
    RgbaImage img(PORTRAIT_SIZE, PORTRAIT_SIZE);
    // A golden rim round a sky, brighter behind the egg, so every egg's
    // colours stand out from it.
    PT::DrawCircle(img, {0.5f, 0.5f}, 0.49f, 0.01f, Color::Bytes(255, 214, 92));
    PT::DrawCircle(img, {0.5f, 0.5f}, 0.45f, 0.01f, Color::Bytes(52, 104, 178));
    PT::DrawCircle(img, {0.5f, 0.44f}, 0.38f, 0.3f, Color::Bytes(150, 206, 255, 200));
    PT::DrawCircle(img, {0.5f, 0.86f}, 0.2f, 0.12f, Color::Lerp(firstEgg.baseColor, Color::Black(), 0.6f).WithAlpha(0.5f));
    const RgbaImage egg = PaintPicture(EggSkinPainter::Paint(firstEgg));
    // The egg stands in the middle of the badge, a little low.
    const int ox = (PORTRAIT_SIZE - PICTURE_WIDTH) / 2, oy = (PORTRAIT_SIZE - PICTURE_HEIGHT) / 2 + 6;
    for (int y = 0; y < egg.height; ++y)
        for (int x = 0; x < egg.width; ++x) {
            const uint8_t* p = egg.At(x, y);
            if (p[3] == 0) continue;
            PT::Blend(img, ox + x, oy + y, Color::Bytes(p[0], p[1], p[2]), static_cast<float>(p[3]) / 255.f);
        }
    return img;
}

void Register(const std::vector<EggRaceData>& races) {
    for (const EggRaceData& race : races) {
        for (const EggGuyData& egg : race.GuyList) {
            const EggSkin skin = egg.Skin;
            Resources::Register<RgbaImage>(PictureName(egg), [skin] {
                return std::make_shared<RgbaImage>(PaintPicture(EggSkinPainter::Paint(skin)));
            });
        }
        if (race.GuyList.empty() || race.RaceProfileImageName.empty()) continue;
        const EggSkin first = race.GuyList.front().Skin;
        Resources::Register<RgbaImage>(race.RaceProfileImageName,
                                       [first] { return std::make_shared<RgbaImage>(PaintPortrait(first)); });
    }
}

}  // namespace kav::EggPicturePainter
