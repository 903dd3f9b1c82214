/*
 * Paints a skin in layers, each over the one before: base colour, noise, pattern, caps, then
 * faces. The order matters, since the caps tint the pattern while the faces must stay clear of
 * both. Registration stores only a recipe for each named egg, and the painting is done when that
 * recipe is run.
 */
#include "fight/EggSkinPainter.h"

#include <memory>

#include "core/EggGuyData.h"
#include "platform/engine/Resources.h"
#include "platform/render/ProceduralTexture.h"

namespace kav::EggSkinPainter {

namespace {

using PT = ProceduralTexture;

Color Darker(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

void PaintPattern(RgbaImage& img, const EggSkin& skin) {
    const Color ink = skin.patternColor;
    switch (skin.pattern) {
        case EggSkin::Pattern::Plain: break;
        case EggSkin::Pattern::Spots: PT::AddSpots(img, 14, 0.03f, 0.06f, 0.01f, ink, skin.seed, true); break;
        case EggSkin::Pattern::Speckles: PT::AddSpots(img, 90, 0.005f, 0.012f, 0.004f, ink, skin.seed, true); break;
        case EggSkin::Pattern::Stripes: PT::AddStripes(img, 1.f / 12.f, 1.f / 40.f, 90, 0.01f, ink); break;
        case EggSkin::Pattern::Bands: PT::AddStripes(img, 0.22f, 0.06f, 0, 0.01f, ink); break;
    }
}

// Rows from the top: a light cap over the head, a darker cap under the bottom.
void PaintCaps(RgbaImage& img, Color base) {
    const Color light = Color::Lerp(base, Color::White(), 0.6f);
    const Color dark = Darker(base, 0.5f);
    for (int y = 0; y < img.height; ++y) {
        const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(img.height);
        // Full cover of 0.55 holds down to v = 0.06 and fades to nothing at 0.16; at v = 0.11 it
        // is 0.275. The bottom cap starts at 0.70 and is full at 0.92, so the two never overlap.
        float headCover = Mathf::Clamp01((0.16f - v) / 0.10f) * 0.55f;
        float bottomCover = Mathf::Clamp01((v - 0.70f) / 0.22f) * 0.75f;
        for (int x = 0; x < img.width; ++x) {
            if (headCover > 0) PT::Blend(img, x, y, light, headCover);
            if (bottomCover > 0) PT::Blend(img, x, y, dark, bottomCover);
        }
    }
}

// One face per turn: at the middle of each half of the skin.
void PaintFaces(RgbaImage& img) {
    const Color ink = Color::Bytes(40, 30, 30);
    // The left centre, 0.25, is where the shell's mapping puts the middle of an unturned egg.
    for (float centre : {0.25f, 0.75f}) {
        for (float side : {-1.f, 1.f}) {
            const Vector2 eye{centre + side * 0.05f, 0.31f};
            PT::DrawCircle(img, eye, 0.036f, 0.004f, ink);
            PT::DrawCircle(img, eye, 0.030f, 0.004f, Color::White());
            // Subtracting side * offset moves the pupil and its glint toward the middle of the
            // face for both eyes.
            PT::DrawCircle(img, {eye.x - side * 0.006f, eye.y + 0.012f}, 0.017f, 0.003f, ink);
            PT::DrawCircle(img, {eye.x - side * 0.011f, eye.y + 0.003f}, 0.006f, 0.002f, Color::White());
            // A stern brow slanting down toward the middle: fighters mean it.
            for (int i = 0; i <= 12; ++i) {
                const float t = static_cast<float>(i) / 12.f;
                // t runs from the brow's outer end to its inner one: y goes from 0.235 to 0.265
                // while x crosses the eye, and 13 overlapping dots make the line.
                const Vector2 p{eye.x + side * (0.035f - 0.065f * t), eye.y - 0.075f + 0.03f * t};
                PT::DrawCircle(img, p, 0.008f, 0.003f, ink);
            }
        }
    }
}

}  // namespace

RgbaImage Paint(const EggSkin& skin) {
    RgbaImage img(SKIN_WIDTH, SKIN_HEIGHT);
    PT::Fill(img, skin.baseColor);
    // The noise gets a seed derived from the skin's own, so it repeats for the same egg but
    // differs from the pattern's: seed 2 gives 15839.
    PT::AddNoise(img, 0.05f, 12, skin.seed * 7919u + 1u, true);
    PaintPattern(img, skin);
    PaintCaps(img, skin.baseColor);
    PaintFaces(img);
    return img;
}

void RegisterSkins(const std::vector<EggGuyData*>& eggs) {
    for (const EggGuyData* egg : eggs) {
        if (!egg || egg->TextureResourceName.empty()) continue;
        // Copied so that the stored recipe does not depend on the egg's data staying alive or
        // unchanged.
        const EggSkin skin = egg->Skin;
        Resources::Register<RgbaImage>(egg->TextureResourceName,
                                       [skin] { return std::make_shared<RgbaImage>(Paint(skin)); });
    }
}

}  // namespace kav::EggSkinPainter
