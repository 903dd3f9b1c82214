/*
 * Paints the egg cards' pictures in code: card faces, bars, icons, cracks and the frames of a
 * turning egg. The fixed pictures are pairs of name and painter in ENTRIES, and Register, Names
 * and Paint all work from that table. Turn frames depend on an egg's skin, so TurnFrame registers
 * them with Resources when a skin is first asked for, and their loader paints through PaintTurned.
 * RoundRect and Polygon are given pixels here, while DrawCircle is given fractions of the picture.
 */
#include "menus/EggCardArt.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>

#include "core/EggGuyData.h"
#include "fight/EggPicturePainter.h"
#include "fight/EggShape.h"
#include "menus/MenuPalette.h"
#include "platform/engine/Random.h"
#include "platform/engine/Resources.h"
#include "platform/render/PaintedArt.h"
#include "platform/render/ProceduralTexture.h"

namespace kav {

namespace {

using PaintedArt::RoundRect;
using PT = ProceduralTexture;

// Cards are painted at one and a half times their size on the canvas, so they
// stay sharp on large windows.
constexpr int CARD_W = 345, CARD_H = 480;

// Painted from the outside in, each layer covering the middle of the one before, so the order
// makes the border: a 7 pixel rim, 4 pixels of its shade, then the body. The corner radius shrinks
// with each inset (36, 31, 28) to keep the curves roughly parallel.
RgbaImage Card(Color rim, Color rimShade, Color top, Color bottom, Color band) {
    RgbaImage img(CARD_W, CARD_H);
    RoundRect(img, 0, 0, CARD_W, CARD_H, 36, rim);
    RoundRect(img, 7, 7, CARD_W - 14, CARD_H - 14, 31, rimShade);
    RoundRect(img, 11, 11, CARD_W - 22, CARD_H - 22, 28, bottom);
    // Lighter toward the top, in steps too fine to see.
    constexpr int BANDS = 30;
    // All bands start at the same top edge and only their height shrinks, from 458 pixels to about
    // 15, so rows near the top lie under up to 30 thin layers and the lowest rows under one.
    for (int b = 0; b < BANDS; ++b) {
        const float h = static_cast<float>(CARD_H - 22) * (1 - static_cast<float>(b) / BANDS);
        RoundRect(img, 11, 11, CARD_W - 22, h, 28, Color::Lerp(bottom, top, 1.f / BANDS).WithAlpha(0.09f));
    }
    PT::DrawCircle(img, {0.5f, 0.3f}, 0.36f, 0.3f, top.WithAlpha(0.55f));
    // The stat plate and the bottom band.
    RoundRect(img, 20, 262, CARD_W - 40, 146, 18, Color(0, 0, 0, 0.22f));
    RoundRect(img, 11, 416, CARD_W - 22, 53, 0, band);
    RoundRect(img, 11, 416, CARD_W - 22, 53, 28, band);
    // Drawn after the band because it straddles the band's upper edge: rows 414 to 417 over a band
    // that starts at 416.
    RoundRect(img, 11, 414, CARD_W - 22, 4, 0, rim.WithAlpha(0.8f));
    return img;
}

// The three card faces share Card's layout and differ only in colours, so a change of measurements
// there moves all of them together.
RgbaImage CardBuy() {
    return Card(MenuPalette::Gold, Color::Bytes(150, 104, 30), MenuPalette::NavyBand, MenuPalette::Navy,
                Color::Bytes(30, 36, 66));
}
RgbaImage CardClear() {
    return Card(MenuPalette::Gold, Color::Bytes(150, 104, 30), Color::Bytes(150, 214, 255), Color::Bytes(52, 118, 196),
                Color::Bytes(34, 78, 146));
}
RgbaImage CardLocked() {
    return Card(Color::Bytes(168, 168, 176), Color::Bytes(92, 92, 102), Color::Bytes(120, 122, 134),
                Color::Bytes(66, 68, 80), Color::Bytes(44, 44, 54));
}

RgbaImage Bar() {
    RgbaImage img(128, 24);
    RoundRect(img, 0, 0, 128, 24, 12, Color(1, 1, 1, 1));
    RoundRect(img, 4, 3, 120, 7, 4, Color(1, 1, 1, 0.65f));
    RoundRect(img, 0, 14, 128, 10, 8, Color(0.8f, 0.8f, 0.8f, 1));
    return img;
}

// Has the same 128 by 24 size and end radius as Bar, so the two outlines match when laid over each
// other.
RgbaImage Slot() {
    RgbaImage img(128, 24);
    RoundRect(img, 0, 0, 128, 24, 12, Color::Bytes(14, 16, 30, 220));
    RoundRect(img, 2, 12, 124, 10, 8, Color(1, 1, 1, 0.08f));
    return img;
}

RgbaImage Stand() {
    RgbaImage img(160, 48);
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            // Pixel centres are mapped so that the ellipse becomes a unit circle. With d the
            // squared distance, the shadow's strength is 0.55 in the middle, about 0.41 halfway
            // out (d = 0.25) and 0 at the rim.
            const float dx = (static_cast<float>(x) + 0.5f - 80) / 80, dy = (static_cast<float>(y) + 0.5f - 24) / 24;
            const float d = dx * dx + dy * dy;
            if (d < 1) PT::Blend(img, x, y, Color(0, 0, 0, 1), 0.55f * (1 - d));
        }
    return img;
}

RgbaImage Lock() {
    RgbaImage img(64, 72);
    // The shackle, then the body with its keyhole.
    PT::DrawCircle(img, {0.5f, 0.36f}, 0.3f, 0.02f, Color::Bytes(120, 84, 22));
    PT::DrawCircle(img, {0.5f, 0.36f}, 0.2f, 0.02f, Color(0, 0, 0, 0));
    // Opens the shackle by writing alpha 0 straight into the pixels, which cuts a hole about 14
    // pixels in radius around (31.5, 26). It must come before the body is painted, and it stops at
    // row 30, where the body begins and covers the rest.
    for (int y = 0; y < 30; ++y)
        for (int x = 16; x < 48; ++x) {
            const float dx = (static_cast<float>(x) - 31.5f) / 20.f, dy = (static_cast<float>(y) - 26.f) / 20.f;
            const float d = dx * dx + dy * dy;
            uint8_t* p = img.At(x, y);
            if (d < 0.48f) p[3] = 0;
        }
    RoundRect(img, 4, 30, 56, 40, 9, Color::Bytes(120, 84, 22));
    RoundRect(img, 7, 33, 50, 34, 7, MenuPalette::Gold);
    RoundRect(img, 10, 35, 44, 9, 5, Color(1, 1, 1, 0.45f));
    PT::DrawCircle(img, {0.5f, 0.68f}, 0.07f, 0.01f, Color::Bytes(70, 48, 12));
    RoundRect(img, 29, 49, 6, 12, 2, Color::Bytes(70, 48, 12));
    return img;
}

// A filled polygon given in pixels, with a soft edge.
void Polygon(RgbaImage& img, const std::vector<Vector2>& pts, Color color) {
    // Each pixel is tested at four points, and the share that falls inside becomes its opacity, so
    // three hits give 0.75.
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            int inside = 0;
            for (int s = 0; s < 4; ++s) {
                const float px = static_cast<float>(x) + ((s & 1) ? 0.75f : 0.25f);
                const float py = static_cast<float>(y) + ((s & 2) ? 0.75f : 0.25f);
                bool in = false;
                for (std::size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
                    const Vector2 a = pts[i], b = pts[j];
                    // Counts the edges crossed on a ray to one side; an odd count means inside.
                    // The first test also rejects horizontal edges, which would otherwise divide
                    // by zero.
                    if ((a.y > py) != (b.y > py) && px < (b.x - a.x) * (py - a.y) / (b.y - a.y) + a.x) in = !in;
                }
                inside += in;
            }
            if (inside) PT::Blend(img, x, y, color, static_cast<float>(inside) / 4.f);
        }
}

// Shapes are given in pixels of this 48 by 48 picture and must stay within the dark disc to read
// clearly.
RgbaImage Icon(const std::vector<Vector2>& shape, Color color) {
    RgbaImage img(48, 48);
    PT::DrawCircle(img, {0.5f, 0.5f}, 0.48f, 0.03f, Color::Bytes(20, 22, 40, 200));
    Polygon(img, shape, color);
    return img;
}

RgbaImage JumpIcon() {
    return Icon({{24, 7}, {39, 23}, {30, 23}, {30, 40}, {18, 40}, {18, 23}, {9, 23}}, Color::Bytes(120, 230, 120));
}
RgbaImage DamageIcon() {
    std::vector<Vector2> star;
    // Ten corners 36 degrees apart alternate between radius 17 and 7.5, which makes five points.
    // The quarter turn taken off puts the first one straight up, at (24, 8).
    for (int i = 0; i < 10; ++i) {
        const float a = 3.14159265f * static_cast<float>(i) / 5 - 3.14159265f / 2;
        const float r = i % 2 ? 7.5f : 17.f;
        star.push_back({24 + r * std::cos(a), 25 + r * std::sin(a)});
    }
    return Icon(star, Color::Bytes(255, 120, 96));
}
RgbaImage ArmorIcon() {
    return Icon({{24, 7}, {38, 12}, {37, 26}, {24, 41}, {11, 26}, {10, 12}}, Color::Bytes(120, 190, 255));
}
RgbaImage HeatIcon() {
    return Icon({{24, 6}, {33, 19}, {37, 30}, {31, 40}, {24, 42}, {17, 40}, {11, 30}, {15, 19}, {20, 24}},
                Color::Bytes(255, 160, 40));
}

RgbaImage Badge() {
    RgbaImage img(56, 56);
    PT::DrawCircle(img, {0.5f, 0.5f}, 0.48f, 0.03f, MenuPalette::Gold);
    // The smaller green disc leaves a ring of the gold one showing as the badge's rim.
    PT::DrawCircle(img, {0.5f, 0.5f}, 0.4f, 0.03f, Color::Bytes(60, 170, 80));
    Polygon(img, {{14, 28}, {20, 22}, {25, 28}, {37, 15}, {43, 21}, {25, 40}}, Color(1, 1, 1, 1));
    return img;
}

RgbaImage Spark() {
    RgbaImage img(64, 64);
    Polygon(img, {{32, 0}, {37, 27}, {64, 32}, {37, 37}, {32, 64}, {27, 37}, {0, 32}, {27, 27}}, Color(1, 1, 1, 1));
    // Fills out the narrow centre where the star's four long points meet.
    PT::DrawCircle(img, {0.5f, 0.5f}, 0.16f, 0.1f, Color(1, 1, 1, 1));
    return img;
}

// Cracks over the egg picture (EggPicturePainter's size and outline): a few
// jagged lines from the shell's edge toward its middle, drawn dark with a
// light lip, kept inside the shell.
RgbaImage Cracks(uint32_t seed) {
    constexpr float CX = 0.5f, CY = 0.54f, HALF = 0.44f;
    RgbaImage img(EggPicturePainter::PICTURE_WIDTH, EggPicturePainter::PICTURE_HEIGHT);
    const float w = static_cast<float>(img.width), h = static_cast<float>(img.height);
    // A private generator makes a seed give the same cracks each time; its unsigned overflow wraps
    // by definition. The numbers are drawn in sequence, so adding or removing a call to next
    // changes every crack painted after it.
    uint32_t state = seed * 2654435761u + 12345u;
    auto next = [&state] {
        state = state * 1664525u + 1013904223u;
        // Drops the low 8 bits and divides the remaining 24 by 2^24. A float holds 24 bits
        // exactly, so the result stays below 1.
        return static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
    };
    auto stroke = [&](Vector2 a, Vector2 b, float width, Color c) {
        // A line is a row of overlapping discs no more than a pixel apart: a length of 10 gives 11
        // steps and 12 discs. The added 1 also keeps the division below from meeting zero.
        const int steps = static_cast<int>(std::hypot(b.x - a.x, b.y - a.y)) + 1;
        for (int s = 0; s <= steps; ++s) {
            const float t = static_cast<float>(s) / static_cast<float>(steps);
            const Vector2 p{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
            // Tests each disc's centre against a slightly smaller shell, so a line that wanders
            // out is cut off at the edge and not drawn on the empty background.
            if (!EggShape::Contains(p.x / w, p.y / h, CX, CY, HALF * 0.97f, HALF * 0.97f)) continue;
            PT::DrawCircle(img, {p.x / w, p.y / h}, width / w, 0.6f / w, c);
        }
    };
    for (int crack = 0; crack < 4; ++crack) {
        // 1.5708 is a quarter turn, so each crack starts in its own quarter. The random part
        // covers 0.7 of it, which leaves at least 27 degrees between neighbouring starts.
        const float angle = (static_cast<float>(crack) + next() * 0.7f) * 1.5708f;
        Vector2 p{(CX + std::cos(angle) * HALF) * w, (CY + std::sin(angle) * HALF) * h};
        // Half a turn from the starting angle points back to the middle. Each leg then bends by up
        // to 0.65 radians, and the bends add up along the crack.
        float dir = angle + 3.14159265f;
        const int legs = 5 + static_cast<int>(next() * 3);
        for (int leg = 0; leg < legs; ++leg) {
            dir += (next() - 0.5f) * 1.3f;
            const float len = 8 + next() * 10;
            const Vector2 q{p.x + std::cos(dir) * len, p.y + std::sin(dir) * len};
            const float width = 2.2f - 0.25f * static_cast<float>(leg);
            // The light lip goes first, one pixel across and down, so the dark line covers all but
            // its edge. Legs thin from 2.2 toward 0.7, and the minimum widths keep the last ones
            // visible.
            stroke({p.x + 1, p.y + 1}, {q.x + 1, q.y + 1}, std::max(0.8f, width), Color(1, 1, 1, 0.45f));
            stroke(p, q, std::max(0.7f, width), Color::Bytes(40, 26, 20, 235));
            if (leg == 2) {  // a branch
                const float bdir = dir + (next() > 0.5f ? 0.9f : -0.9f);
                stroke(q, {q.x + std::cos(bdir) * 9, q.y + std::sin(bdir) * 9}, 0.9f, Color::Bytes(40, 26, 20, 220));
            }
            p = q;
        }
    }
    return img;
}

// The table takes painters without arguments, so each seed needs a small function of its own.
RgbaImage Cracks0() { return Cracks(1); }
RgbaImage Cracks1() { return Cracks(2); }
RgbaImage Cracks2() { return Cracks(3); }
RgbaImage Cracks3() { return Cracks(4); }

// CrackName builds the crack names separately, so the spelling and numbering here must stay in
// step with it.
const PaintedArt::Entry ENTRIES[] = {
    {EggCardArt::CARD_BUY, CardBuy},   {EggCardArt::CARD_CLEAR, CardClear}, {EggCardArt::CARD_LOCKED, CardLocked},
    {EggCardArt::BAR, Bar},            {EggCardArt::SLOT, Slot},            {EggCardArt::STAND, Stand},
    {EggCardArt::LOCK, Lock},          {EggCardArt::JUMP, JumpIcon},        {EggCardArt::DAMAGE, DamageIcon},
    {EggCardArt::ARMOR, ArmorIcon},    {EggCardArt::HEAT, HeatIcon},        {EggCardArt::BADGE, Badge},
    {EggCardArt::SPARK, Spark},        {"eggcard/cracks0", Cracks0},        {"eggcard/cracks1", Cracks1},
    {"eggcard/cracks2", Cracks2},      {"eggcard/cracks3", Cracks3},
};

std::string FrameName(const std::string& skinName, int frame) {
    return "EggTurn/" + skinName + "/" + std::to_string(frame);
}

}  // namespace

void EggCardArt::Register() { PaintedArt::Register(ENTRIES); }

std::vector<std::string> EggCardArt::Names() { return PaintedArt::Names(ENTRIES); }

RgbaImage EggCardArt::Paint(const std::string& name) { return PaintedArt::Paint(ENTRIES, name); }

std::string EggCardArt::CrackName(int variant) {
    // The second remainder lifts negative variants into range: with 4 variants, -1 gives -1 + 4 =
    // 3, and 5 gives 1.
    return "eggcard/cracks" + std::to_string(((variant % CRACK_VARIANTS) + CRACK_VARIANTS) % CRACK_VARIANTS);
}

int EggCardArt::FrameOfTurn(float degrees) {
    // Subtracting the floor drops whole turns and also handles negative angles: -90 degrees
    // becomes 0.75 of a turn.
    const float turns = degrees / 360.f;
    const int frame = static_cast<int>(std::lround((turns - std::floor(turns)) * TURN_FRAMES));
    // An angle just short of a full turn rounds up to TURN_FRAMES, which is the same pose as frame
    // 0.
    return frame % TURN_FRAMES;
}

std::string EggCardArt::TurnFrame(const EggGuyData& egg, int frame) {
    static std::set<std::string> registered;
    const std::string skinName = egg.TextureResourceName;
    // insert reports true only for a new name, so a skin's frames are registered once per run,
    // however many eggs share it.
    if (registered.insert(skinName).second) {
        for (int k = 0; k < TURN_FRAMES; ++k) {
            const float degrees = 360.f * static_cast<float>(k) / TURN_FRAMES;
            // The loader captures the name and angle by value, so it does not depend on the egg
            // still existing when the frame is painted. A skin that cannot be loaded gives an
            // empty picture.
            Resources::Register<RgbaImage>(FrameName(skinName, k), [skinName, degrees] {
                auto skin = Resources::TryLoad<RgbaImage>(skinName);
                if (!skin) return std::make_shared<RgbaImage>();
                return std::make_shared<RgbaImage>(PaintTurned(*skin, degrees));
            });
        }
    }
    return FrameName(skinName, ((frame % TURN_FRAMES) + TURN_FRAMES) % TURN_FRAMES);
}

RgbaImage EggCardArt::PaintTurned(const RgbaImage& skin, float degrees) {
    // Also keeps the remainder by skin.width below from dividing by zero.
    if (skin.Empty()) return EggPicturePainter::PaintPicture(skin);
    // One full turn of the shell is half the skin's width; the picture
    // painter shows the face when the skin is not scrolled.
    const float turns = (degrees - 180.f) / 360.f;
    // At 180 degrees the shift is 0 and the face shows. At 0 degrees turns is -0.5, which wraps to
    // 0.5, so a skin 512 wide scrolls by 128 pixels.
    const int shift = static_cast<int>(std::lround((turns - std::floor(turns)) * static_cast<float>(skin.width) / 2));
    RgbaImage scrolled(skin.width, skin.height);
    for (int y = 0; y < skin.height; ++y)
        for (int x = 0; x < skin.width; ++x) {
            // Reading wraps around the right edge, so the scroll loses no columns and the caller's
            // skin stays unchanged.
            const uint8_t* from = skin.At((x + shift) % skin.width, y);
            std::copy(from, from + 4, scrolled.At(x, y));
        }
    return EggPicturePainter::PaintPicture(scrolled);
}

}  // namespace kav
