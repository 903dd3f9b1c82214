#include "platform/render/Lettering.h"

#include <algorithm>
#include <cmath>

#include "platform/render/ProceduralTexture.h"
#include "platform/render/TextRenderer.h"

namespace kav {

namespace {

float AlphaAt(const RgbaImage& img, int x, int y) {
    if (x < 0 || y < 0 || x >= img.width || y >= img.height) return 0;
    return img.At(x, y)[3] / 255.f;
}

// The font's line box leaves room for accents and descenders that capital
// words do not use: keep only what is drawn, with `pad` clear pixels round it.
RgbaImage Trimmed(const RgbaImage& img, int pad) {
    int x0 = img.width, y0 = img.height, x1 = -1, y1 = -1;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x)
            if (img.At(x, y)[3] > 0) {
                x0 = std::min(x0, x); x1 = std::max(x1, x);
                y0 = std::min(y0, y); y1 = std::max(y1, y);
            }
    if (x1 < 0) return img;
    RgbaImage out(x1 - x0 + 1 + 2 * pad, y1 - y0 + 1 + 2 * pad);
    for (int y = y0; y <= y1; ++y)
        std::copy(img.At(x0, y), img.At(x1, y) + 4, out.At(pad, y - y0 + pad));
    return out;
}

}  // namespace

RgbaImage Lettering::Render(TextRenderer& text, std::string_view words, const LetteringStyle& style) {
    TextStyle ts;
    ts.size = style.size;
    ts.bold = true;
    ts.outline = style.outline;
    RgbaImage fill, outline;
    if (!text.Render(words, ts, fill, &outline)) return {};

    const int pad = static_cast<int>(std::ceil(style.padding));
    const int sx = static_cast<int>(std::lround(style.shadowOffset.x));
    const int sy = static_cast<int>(std::lround(-style.shadowOffset.y));  // image rows run down
    const int w = fill.width + 2 * pad + std::abs(sx), h = fill.height + 2 * pad + std::abs(sy);
    RgbaImage out(w, h);
    // Where the letters sit in the picture, leaving the shadow room on its side.
    const int ox = pad + std::max(0, -sx), oy = pad + std::max(0, -sy);

    // The letters' own height, for the gradient: the rows that have ink.
    int inkTop = fill.height, inkBottom = 0;
    for (int y = 0; y < fill.height; ++y)
        for (int x = 0; x < fill.width; ++x)
            if (fill.At(x, y)[3] > 0) {
                inkTop = std::min(inkTop, y);
                inkBottom = std::max(inkBottom, y);
                break;
            }
    const float inkHeight = std::max(1, inkBottom - inkTop);

    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int lx = x - ox, ly = y - oy;
            float shadow = std::max(AlphaAt(outline, lx - sx, ly - sy), AlphaAt(fill, lx - sx, ly - sy));
            if (shadow > 0) ProceduralTexture::Blend(out, x, y, style.shadowColor, shadow * style.shadowColor.a);
            float edge = std::max(AlphaAt(outline, lx, ly), AlphaAt(fill, lx, ly));
            if (edge > 0) ProceduralTexture::Blend(out, x, y, style.outlineColor, edge * style.outlineColor.a);
            float ink = AlphaAt(fill, lx, ly);
            if (ink > 0) {
                float t = Mathf::Clamp01((static_cast<float>(ly) - static_cast<float>(inkTop)) / inkHeight);
                Color c = Color::Lerp(style.top, style.bottom, t);
                // A soft band of light across the upper half, as on a glossy sign.
                float band = std::exp(-std::pow((t - 0.28f) / 0.14f, 2.f)) * style.shine;
                c = Color::Lerp(c, Color::White(), band);
                ProceduralTexture::Blend(out, x, y, c.WithAlpha(1), ink);
            }
        }
    return Trimmed(out, pad);
}

}  // namespace kav
