/*
 * Paints the two currency icons in code, each as a 96 × 96 image built up from discs, and offers
 * them through one table that joins a name to its painting function. Registering, listing and
 * painting all read that table.
 */
#include "menus/CurrencyIconArt.h"

#include "platform/render/PaintedArt.h"
#include "platform/render/ProceduralTexture.h"

namespace kav {

namespace {

using PT = ProceduralTexture;

// Discs are painted from the largest to the smallest, so each leaves only a ring of the one before
// it visible.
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
    // Even-odd test: counts the edges crossed by a ray going right from the point, and an odd
    // count means inside. The first condition also skips horizontal edges, which would divide by
    // zero.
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
    // The rectangle fills the middle, where the two quadrilaterals alone would leave notches.
    return inside(u, v, TOP) || inside(u, v, BOTTOM) || (v > 0.44f && v < 0.56f && u > 0.3f && u < 0.72f);
}

RgbaImage Energy() {
    RgbaImage img(96, 96);
    PT::DrawCircle(img, {0.5f, 0.5f}, 0.47f, 0.03f, Color::Bytes(20, 90, 170));
    PT::DrawCircle(img, {0.5f, 0.5f}, 0.41f, 0.03f, Color::Bytes(60, 170, 255));
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            int inside = 0;
            // Four samples per pixel smooth the bolt's edge: with three of them inside, the colour
            // is blended at 0.75.
            for (int s = 0; s < 4; ++s) {
                float u = (static_cast<float>(x) + ((s & 1) ? 0.75f : 0.25f)) / static_cast<float>(img.width);
                float v = (static_cast<float>(y) + ((s & 2) ? 0.75f : 0.25f)) / static_cast<float>(img.height);
                inside += InBolt(u, v);
            }
            if (inside) PT::Blend(img, x, y, Color::Bytes(255, 236, 90), inside / 4.f);
        }
    return img;
}

const PaintedArt::Entry ENTRIES[] = {
    {CurrencyIconArt::COIN, Coin},
    {CurrencyIconArt::ENERGY, Energy},
};

}  // namespace

void CurrencyIconArt::Register() { PaintedArt::Register(ENTRIES); }

std::vector<std::string> CurrencyIconArt::Names() { return PaintedArt::Names(ENTRIES); }

RgbaImage CurrencyIconArt::Paint(const std::string& name) { return PaintedArt::Paint(ENTRIES, name); }

}  // namespace kav
