/*
 * Paints round cartoon portraits from an AvatarLook, which holds the colours, the hair style and
 * extras such as glasses. Nearly every part is a small inside-or-outside test on coordinates from
 * 0 to 1, which Shape turns into smooth-edged pixels, so the drawing does not depend on the
 * picture's size. Paint stacks the parts from back to front on one image, and Register offers the
 * result as a resource under a given name. HairFromName translates text into a hair style.
 */
#include "fight/hud/AvatarArt.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "core/SocialIdentity.h"
#include "platform/engine/Resources.h"
#include "platform/render/ProceduralTexture.h"

namespace kav {

namespace {

using PT = ProceduralTexture;

// Radii are shares of the picture's side, measured from its centre. The ring between FACE_CLIP and
// this one is the light rim.
constexpr float DISC_RADIUS = 0.47f;
constexpr float FACE_CLIP = 0.435f;  // everything of the face stays inside the rim
constexpr int SAMPLES = 4;           // per side of a pixel, for smooth edges

// Paints `color` wherever `inside(u, v)` holds (u, v from 0 to 1, top-left
// origin), inside the disc, with the covered share of each pixel as alpha.
template <typename Inside>
void Shape(RgbaImage& img, Color color, Inside inside, float clip = FACE_CLIP) {
    const float W = static_cast<float>(img.width), H = static_cast<float>(img.height);
    // The clip circle is part of the test itself, so shirts and hair that reach beyond the disc
    // are cut off with the same smooth edge.
    auto in = [&](float u, float v) {
        const float du = u - 0.5f, dv = v - 0.5f;
        return du * du + dv * dv <= clip * clip && inside(u, v);
    };
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            const float u0 = static_cast<float>(x) / W, v0 = static_cast<float>(y) / H;
            const float u1 = (static_cast<float>(x) + 1) / W, v1 = (static_cast<float>(y) + 1) / H;
            // A pixel whose corners and centre agree is wholly in or out;
            // only edge pixels are sampled finely.
            const int corners = in(u0, v0) + in(u1, v0) + in(u0, v1) + in(u1, v1) + in((u0 + u1) / 2, (v0 + v1) / 2);
            // Five test points decide whether a pixel is looked at more closely, so a detail
            // should be larger than a pixel to be sure of being found.
            if (corners == 0) continue;
            float coverage = 1;
            if (corners != 5) {
                int hits = 0;
                for (int sy = 0; sy < SAMPLES; ++sy)
                    for (int sx = 0; sx < SAMPLES; ++sx)
                        hits += in((static_cast<float>(x) + (sx + 0.5f) / SAMPLES) / W,
                                   (static_cast<float>(y) + (sy + 0.5f) / SAMPLES) / H);
                // The share of the 16 sample points that fall inside: 6 hits give an alpha of
                // 0.375.
                coverage = static_cast<float>(hits) / (SAMPLES * SAMPLES);
            }
            if (coverage > 0) PT::Blend(img, x, y, color, coverage);
        }
}

// The centre is (cu, cv) and the radii are ru and rv, which must not be zero. Points on the edge
// count as inside.
bool InEllipse(float u, float v, float cu, float cv, float ru, float rv) {
    const float a = (u - cu) / ru, b = (v - cv) / rv;
    return a * a + b * b <= 1;
}

// The game's egg: narrower at the top.
bool InEggHead(float u, float v) {
    // Two half ellipses share a centre and a height, with the top at 0.255 and the chin at 0.685.
    // Only the half-width differs, 0.165 above the centre and 0.19 below.
    const float rv = 0.215f;
    const float ru = v < 0.47f ? 0.165f : 0.19f;
    return InEllipse(u, v, 0.5f, 0.47f, ru, rv);
}

// Factors below 1 darken. Alpha is kept, and nothing is clamped.
Color Shade(Color c, float by) { return Color(c.r * by, c.g * by, c.b * by, c.a); }

void Backdrop(RgbaImage& img, const AvatarLook& look) {
    // The disc, lit from the upper left, and its light rim.
    const Color light = Color::Lerp(look.disc, Color::White(), 0.35f);
    const Color dark = Shade(look.disc, 0.72f);
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            const float u = (x + 0.5f) / img.width, v = (y + 0.5f) / img.height;
            const float t = std::clamp(std::hypot(u - 0.34f, v - 0.3f) / 0.75f, 0.f, 1.f);
            const float r = std::hypot(u - 0.5f, v - 0.5f);
            // The distance to the disc's edge in pixels, plus a half, so a pixel centred right on
            // the edge is half covered. It scales by the width alone and therefore expects a
            // square picture.
            const float cover = std::clamp((DISC_RADIUS - r) * img.width + 0.5f, 0.f, 1.f);
            if (cover > 0) PT::Blend(img, x, y, Color::Lerp(light, dark, t), cover);
        }
    // The rim lies outside FACE_CLIP, so it has to pass the larger radius; the default clip would
    // cut it away.
    Shape(img, Color(1, 1, 1, 0.9f), [](float u, float v) {
        const float r = std::hypot(u - 0.5f, v - 0.5f);
        return r >= FACE_CLIP && r <= DISC_RADIUS;
    }, DISC_RADIUS);
}

void Body(RgbaImage& img, const AvatarLook& look) {
    // The neck runs down to 0.78 while the shirt starts at 0.74. Painted afterwards, the shirt
    // hides the neck's lower end.
    Shape(img, Shade(look.skin, 0.85f), [](float u, float v) { return u > 0.45f && u < 0.55f && v > 0.62f && v < 0.78f; });
    Shape(img, look.shirt, [](float u, float v) { return InEllipse(u, v, 0.5f, 0.98f, 0.33f, 0.24f); });
    // A darker seam along the shoulders: the shirt's ellipse without one that is 0.02 smaller.
    Shape(img, Shade(look.shirt, 0.8f), [](float u, float v) {
        return InEllipse(u, v, 0.5f, 0.98f, 0.33f, 0.24f) && !InEllipse(u, v, 0.5f, 0.98f, 0.31f, 0.22f);
    });
}

// Long hair needs this extra part at the back, drawn before the body and face so that both cover
// its middle. Other styles add nothing here.
void HairBehind(RgbaImage& img, const AvatarLook& look) {
    if (look.hairStyle == AvatarLook::Hair::Long)
        Shape(img, Shade(look.hair, 0.85f), [](float u, float v) { return InEllipse(u, v, 0.5f, 0.52f, 0.24f, 0.27f) && v < 0.76f; });
}

void Face(RgbaImage& img, const AvatarLook& look) {
    Shape(img, look.skin, [](float u, float v) { return InEggHead(u, v); });
    // A soft shadow down the right side of the head.
    Shape(img, Color(0, 0, 0, 0.08f), [](float u, float v) { return InEggHead(u, v) && !InEllipse(u, v, 0.47f, 0.46f, 0.17f, 0.215f); });
    const Color ink = Color::Bytes(40, 32, 38);
    for (float side : {-1.f, 1.f}) {
        // The eyes sit at 0.425 and 0.575. Pupils and glints shift to the right in both, so the
        // eyes look the same way, while the blush is multiplied by side and moves outward on each
        // cheek.
        const float eu = 0.5f + side * 0.075f;
        Shape(img, Color::White(), [&](float u, float v) { return InEllipse(u, v, eu, 0.475f, 0.036f, 0.042f); });
        Shape(img, ink, [&](float u, float v) { return InEllipse(u, v, eu + 0.006f, 0.482f, 0.02f, 0.024f); });
        Shape(img, Color::White(), [&](float u, float v) { return InEllipse(u, v, eu + 0.012f, 0.472f, 0.007f, 0.007f); });
        // The cut just below the ellipse's centre leaves an arch with a flat underside, the
        // eyebrow.
        Shape(img, Shade(look.hair, 0.9f), [&](float u, float v) {
            return InEllipse(u, v, eu, 0.41f, 0.04f, 0.012f) && v < 0.41f + 0.004f;
        });
        Shape(img, Color(0.95f, 0.45f, 0.45f, 0.35f), [&](float u, float v) { return InEllipse(u, v, eu + side * 0.03f, 0.56f, 0.032f, 0.022f); });
    }
    // The smile: a band of a circle below the eyes.
    Shape(img, Color::Bytes(150, 50, 50), [](float u, float v) {
        // The circle's centre is at 0.515, but the band is kept only below 0.55, so just the
        // bottom arc remains, reaching down to 0.593.
        const float r = std::hypot(u - 0.5f, v - 0.515f);
        return r >= 0.062f && r <= 0.078f && v > 0.55f;
    });
    if (look.freckles)
        for (const Vector2 f : {Vector2{0.41f, 0.53f}, {0.44f, 0.545f}, {0.42f, 0.555f}, {0.59f, 0.53f}, {0.56f, 0.545f}, {0.58f, 0.555f}})
            Shape(img, Color(0.6f, 0.35f, 0.2f, 0.55f), [&](float u, float v) { return InEllipse(u, v, f.x, f.y, 0.006f, 0.006f); });
    // Comes after the smile and would bury it, so an oval opening leaves the middle of the mouth
    // visible.
    if (look.beard)
        Shape(img, look.hair, [](float u, float v) {
            return InEggHead(u, v) && v > 0.55f && !InEllipse(u, v, 0.5f, 0.6f, 0.05f, 0.025f);
        });
    if (look.glasses) {
        for (float side : {-1.f, 1.f}) {
            const float eu = 0.5f + side * 0.075f;
            Shape(img, ink, [&](float u, float v) {
                return InEllipse(u, v, eu, 0.478f, 0.058f, 0.052f) && !InEllipse(u, v, eu, 0.478f, 0.046f, 0.04f);
            });
        }
        // The bridge runs from 0.48 to 0.52 and slightly overlaps the frames, whose inner sides
        // are at 0.483 and 0.517.
        Shape(img, ink, [](float u, float v) { return u > 0.48f && u < 0.52f && v > 0.466f && v < 0.478f; });
    }
}

void HairOnTop(RgbaImage& img, const AvatarLook& look) {
    const Color hair = look.hair;
    switch (look.hairStyle) {
        case AvatarLook::Hair::None:
            break;
        case AvatarLook::Hair::Short:
        case AvatarLook::Hair::Long:
            // Short and long hair share this fringe. Below 0.35 a second ellipse is cut out of it
            // to bare the forehead.
            Shape(img, hair, [](float u, float v) {
                return InEllipse(u, v, 0.5f, 0.36f, 0.185f, 0.13f) && (v < 0.35f || !InEllipse(u, v, 0.5f, 0.42f, 0.15f, 0.08f));
            });
            break;
        case AvatarLook::Hair::Crest:
            Shape(img, hair, [](float u, float v) { return InEllipse(u, v, 0.5f, 0.27f, 0.05f, 0.12f); });
            break;
        case AvatarLook::Hair::Curls:
            for (const Vector2 c : {Vector2{0.36f, 0.36f}, {0.43f, 0.3f}, {0.5f, 0.28f}, {0.57f, 0.3f}, {0.64f, 0.36f},
                                    {0.4f, 0.34f}, {0.6f, 0.34f}})
                Shape(img, hair, [&](float u, float v) { return InEllipse(u, v, c.x, c.y, 0.06f, 0.06f); });
            break;
        case AvatarLook::Hair::Cap: {
            // The cap takes the shirt's colour, so with this style the hair colour shows in the
            // eyebrows and any beard.
            const Color cap = look.shirt;
            Shape(img, cap, [](float u, float v) { return InEllipse(u, v, 0.5f, 0.35f, 0.18f, 0.11f) && v < 0.37f; });
            Shape(img, Shade(cap, 0.78f), [](float u, float v) { return InEllipse(u, v, 0.58f, 0.37f, 0.16f, 0.025f); });
            Shape(img, Color::White(), [](float u, float v) { return InEllipse(u, v, 0.5f, 0.3f, 0.03f, 0.03f); });
            break;
        }
    }
}

}  // namespace

AvatarLook AvatarArt::DefaultLook() {
    // Fields not set here, such as skin and hair colour, keep the defaults of AvatarLook.
    AvatarLook look;
    look.disc = Color::Bytes(255, 170, 40);
    look.shirt = Color::Bytes(40, 120, 220);
    look.hairStyle = AvatarLook::Hair::Cap;
    return look;
}

RgbaImage AvatarArt::Paint(const AvatarLook& look) {
    RgbaImage img(SIZE, SIZE);
    // Later parts cover earlier ones, so the order matters: hair at the back goes under the
    // shoulders, the head over the neck, and the fringe or cap over the head.
    Backdrop(img, look);
    HairBehind(img, look);
    Body(img, look);
    Face(img, look);
    HairOnTop(img, look);
    return img;
}

void AvatarArt::Register(const std::string& name, const AvatarLook& look) {
    // The look is captured by copy, so the painting function does not depend on the caller's
    // object staying alive.
    Resources::Register<RgbaImage>(name, [look] { return std::make_shared<RgbaImage>(Paint(look)); });
}

void AvatarArt::RegisterDefault() { Register(SocialIdentity::DEFAULT_PICTURE, DefaultLook()); }

// Matches the whole name in lower case. For anything else, such as "Cap", it returns false and
// leaves hair as it was, so a caller can set a fallback first. A new style needs an entry here and
// a case in HairOnTop.
bool AvatarArt::HairFromName(const std::string& name, AvatarLook::Hair& hair) {
    static const std::pair<const char*, AvatarLook::Hair> NAMES[] = {
        {"none", AvatarLook::Hair::None},   {"short", AvatarLook::Hair::Short}, {"crest", AvatarLook::Hair::Crest},
        {"curls", AvatarLook::Hair::Curls}, {"long", AvatarLook::Hair::Long},   {"cap", AvatarLook::Hair::Cap},
    };
    for (const auto& [n, h] : NAMES)
        if (name == n) {
            hair = h;
            return true;
        }
    return false;
}

}  // namespace kav
