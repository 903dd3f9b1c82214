/*
 * Paints the menu's pictures in code, most of them on a small clear canvas of fixed size, layer
 * over layer from the back forward. A painter describes its shapes as yes/no tests on 0..1 image
 * coordinates; FillShape turns such a test into blended pixels, and Round does the same for the
 * flags with a colour for each point. The table near the end ties each picture's name to its
 * painter, and the public methods only pass that table on to PaintedArt.
 */
#include "menus/MenuArt.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <span>
#include <vector>

#include "menus/MenuPalette.h"
#include "platform/render/Lettering.h"
#include "platform/render/PaintedArt.h"
#include "platform/render/ProceduralTexture.h"
#include "platform/render/TextRenderer.h"

namespace kav {

namespace {

using PT = ProceduralTexture;
using PaintedArt::RoundRect;
/// Whether a point (u right, v down, 0..1 of the image) lies in a shape.
using Shape = std::function<bool(float u, float v)>;

// Fills `shape` with four samples a pixel, so its edges are smooth.
void FillShape(RgbaImage& img, const Shape& shape, Color color) {
    // The four samples sit at the quarter points of the pixel: bit 0 of s picks the column, bit 1
    // the row. The share that falls inside scales the opacity, so a pixel with three samples
    // inside gets 0.75 of the colour.
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            int inside = 0;
            for (int s = 0; s < 4; ++s) {
                const float u = (static_cast<float>(x) + ((s & 1) ? 0.75f : 0.25f)) / static_cast<float>(img.width);
                const float v = (static_cast<float>(y) + ((s & 2) ? 0.75f : 0.25f)) / static_cast<float>(img.height);
                inside += shape(u, v) ? 1 : 0;
            }
            if (inside) PT::Blend(img, x, y, color, static_cast<float>(inside) / 4.f);
        }
}

struct Point {
    float u, v;
};

// Even-odd test: each edge crossed by a ray from the point flips the answer, so concave outlines
// such as the chevron work. j trails i and starts at the last point, which closes the outline
// without repeating its first point.
bool InPolygon(std::span<const Point> poly, float u, float v) {
    bool in = false;
    const Point* p = poly.data();
    const size_t n = poly.size();
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        // The first comparison must stay in front: it skips level edges, whose equal v would make
        // the division below it divide by zero. Being strict on one side only, it also counts a
        // corner shared by two edges once.
        if ((p[i].v > v) != (p[j].v > v) && u < (p[j].u - p[i].u) * (v - p[i].v) / (p[j].v - p[i].v) + p[i].u)
            in = !in;
    }
    return in;
}

/// Distance from (u, v) to the segment a–b.
float ToSegment(Point a, Point b, float u, float v) {
    const float du = b.u - a.u, dv = b.v - a.v;
    // t is the nearest place along the segment, held to its ends, so a stroke drawn by distance
    // gets round caps. The two ends must differ, or this divides zero by zero.
    const float t = std::clamp(((u - a.u) * du + (v - a.v) * dv) / (du * du + dv * dv), 0.f, 1.f);
    return std::hypot(u - (a.u + t * du), v - (a.v + t * dv));
}

// Lets a shape list its corners in place. The span only borrows them, which is enough because the
// list lives until the call returns.
bool InPolygon(std::initializer_list<Point> poly, float u, float v) {
    return InPolygon(std::span<const Point>(poly.begin(), poly.size()), u, v);
}

bool InCircle(float u, float v, float cu, float cv, float r) { return std::hypot(u - cu, v - cv) <= r; }

// The one painter that sets no canvas size itself: the picture's width and height come from the
// rendered lettering, so users must read its proportions from the image.
RgbaImage Title() {
    LetteringStyle style;
    style.size = 150;
    style.top = Color::Bytes(255, 236, 140);
    style.bottom = Color::Bytes(236, 150, 30);
    style.shine = 0.45f;
    style.outline = 12;
    style.outlineColor = Color::Bytes(70, 36, 10);
    style.shadowOffset = {6, -9};
    TextRenderer text;
    return Lettering::Render(text, "Kavrona", style);
}

// The white disc is 0.05 smaller in radius than the grey one below it, which leaves a rim of about
// 6 pixels. The shine is a circle minus another centred 0.1 lower: at the top it spans v 0.13 to
// 0.24, and at the bottom nothing is left.
RgbaImage RoundButton() {
    RgbaImage img(128, 128);
    PT::DrawCircle(img, {0.5f, 0.53f}, 0.47f, 0.02f, Color(0, 0, 0, 0.35f));
    PT::DrawCircle(img, {0.5f, 0.5f}, 0.47f, 0.02f, Color::Bytes(120, 120, 120));
    PT::DrawCircle(img, {0.5f, 0.5f}, 0.42f, 0.02f, Color::White());
    PT::DrawCircle(img, {0.5f, 0.62f}, 0.3f, 0.25f, Color(0.82f, 0.82f, 0.82f, 0.8f));
    // The shine of the upper rim.
    FillShape(img, [](float u, float v) { return InCircle(u, v, 0.5f, 0.5f, 0.37f) && !InCircle(u, v, 0.5f, 0.6f, 0.36f); },
              Color(1, 1, 1, 0.85f));
    return img;
}

RgbaImage Chevron() {
    RgbaImage img(96, 96);
    // The last corner, at u 0.55, is the notch. With the tip at 0.85 the arm is 0.3 wide there,
    // the same as at its ends (0.2 to 0.5).
    FillShape(img, [](float u, float v) { return InPolygon({{0.2f, 0.1f}, {0.5f, 0.1f}, {0.85f, 0.5f}, {0.5f, 0.9f}, {0.2f, 0.9f}, {0.55f, 0.5f}}, u, v); },
              Color::White());
    return img;
}

RgbaImage Speaker() {
    RgbaImage img(96, 96);
    FillShape(img, [](float u, float v) {
        if (InPolygon({{0.14f, 0.38f}, {0.3f, 0.38f}, {0.5f, 0.18f}, {0.5f, 0.82f}, {0.3f, 0.62f}, {0.14f, 0.62f}}, u, v)) return true;
        // Two sound waves to the right.
        const float d = std::hypot(u - 0.46f, v - 0.5f);
        // Both waves are rings around (0.46, 0.5), cut to a wedge that opens a little more than 45
        // degrees up and down.
        const bool inAngle = u > 0.5f && std::abs(v - 0.5f) < (u - 0.46f) * 1.1f;
        return inAngle && ((d > 0.15f && d < 0.21f) || (d > 0.28f && d < 0.34f));
    }, Color::White());
    return img;
}

RgbaImage Note() {
    RgbaImage img(96, 96);
    FillShape(img, [](float u, float v) {
        // Scaling v by 1.3 flattens the circles into ovals and moves their centres: the left one
        // lands at (0.78 + 0.2) / 1.3, about 0.75, just above the foot of its stem at 0.76.
        const bool heads = InCircle(u, v * 1.3f - 0.2f, 0.3f, 0.78f, 0.12f) || InCircle(u, v * 1.3f - 0.2f, 0.7f, 0.7f, 0.12f);
        const bool stems = (u > 0.36f && u < 0.43f && v > 0.2f && v < 0.76f) || (u > 0.76f && u < 0.83f && v > 0.14f && v < 0.7f);
        // The beam runs between the middles of the two stems, 0.395 and 0.795, so moving a stem
        // means moving its end of the beam.
        const bool beam = ToSegment({0.395f, 0.22f}, {0.795f, 0.16f}, u, v) < 0.06f;
        return heads || stems || beam;
    }, Color::White());
    return img;
}

RgbaImage Bars() {
    RgbaImage img(96, 96);
    // These are pixels, not 0..1 coordinates. Each top plus height gives 84 (50 + 34, 18 + 66, 36
    // + 48), which keeps the bars on one base line.
    RoundRect(img, 14, 50, 20, 34, 4, Color::White());
    RoundRect(img, 38, 18, 20, 66, 4, Color::White());
    RoundRect(img, 62, 36, 20, 48, 4, Color::White());
    return img;
}

RgbaImage Slash() {
    RgbaImage img(96, 96);
    // The wider dark stroke goes first; the red one over it leaves a dark edge 0.025 wide, about 2
    // pixels.
    FillShape(img, [](float u, float v) { return ToSegment({0.18f, 0.18f}, {0.82f, 0.82f}, u, v) < 0.075f; },
              Color::Bytes(40, 20, 20));
    FillShape(img, [](float u, float v) { return ToSegment({0.18f, 0.18f}, {0.82f, 0.82f}, u, v) < 0.05f; },
              Color::Bytes(230, 50, 50));
    return img;
}

// An icon crossed out by the slash.
RgbaImage Crossed(RgbaImage icon) {
    const RgbaImage slash = Slash();
    for (int y = 0; y < icon.height && y < slash.height; ++y)
        for (int x = 0; x < icon.width && x < slash.width; ++x) {
            const Color c = PT::Get(slash, x, y);
            // The slash's alpha is passed as the coverage and the colour is made opaque, so its
            // soft edge is not faded twice.
            if (c.a > 0) PT::Blend(icon, x, y, c.WithAlpha(1), c.a);
        }
    return icon;
}

RgbaImage SpeakerOff() { return Crossed(Speaker()); }
RgbaImage NoteOff() { return Crossed(Note()); }

// The flags are painted in a circle; outside it stays clear.
RgbaImage Round(const Shape& inFlag, const std::function<Color(float, float)>& colourAt) {
    RgbaImage img(112, 112);
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(img.width);
            const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(img.height);
            // The distance inside the circle, in pixels, held to 0..1: a pixel centre 0.4 pixels
            // inside is painted at 0.4, which smooths the rim.
            const float edge = std::clamp((0.47f - std::hypot(u - 0.5f, v - 0.5f)) * static_cast<float>(img.width), 0.f, 1.f);
            if (edge > 0 && inFlag(u, v)) PT::Blend(img, x, y, colourAt(u, v), edge);
        }
    return img;
}

RgbaImage FlagEn() {
    const Color blue = Color::Bytes(1, 33, 105), red = Color::Bytes(200, 16, 46), white = Color::White();
    return Round([](float, float) { return true; }, [=](float u, float v) {
        const float du = u - 0.5f, dv = v - 0.5f;
        // The factor 0.7071 (1 / √2) turns the coordinate difference into the true distance from
        // the nearer diagonal.
        const float diagonal = std::min(std::abs(du - dv), std::abs(du + dv)) * 0.7071f;
        // The order makes the layers: the upright cross is tested before the diagonals and so lies
        // over them, and each red band comes before the wider white one that borders it.
        if (std::abs(du) < 0.06f || std::abs(dv) < 0.06f) return red;
        if (std::abs(du) < 0.1f || std::abs(dv) < 0.1f) return white;
        if (diagonal < 0.03f) return red;
        if (diagonal < 0.07f) return white;
        return blue;
    });
}

// The star of the Turkish flag: five points around (0.66, 0.5), one pointing left.
const std::vector<Point>& StarPoints() {
    static const std::vector<Point> points = [] {
        std::vector<Point> p;
        for (int i = 0; i < 10; ++i) {
            const float r = i % 2 == 0 ? 0.1f : 0.04f;
            // Corners alternate between radius 0.1 and 0.04, 36 degrees apart. Starting at pi puts
            // the first tip at (0.56, 0.5), to the left.
            const float a = std::numbers::pi_v<float> + static_cast<float>(i) * std::numbers::pi_v<float> / 5;
            p.push_back({0.66f + r * std::cos(a), 0.5f + r * std::sin(a)});
        }
        return p;
    }();
    return points;
}

RgbaImage FlagTr() {
    const Color red = Color::Bytes(227, 10, 23), white = Color::White();
    return Round([](float, float) { return true; }, [=](float u, float v) {
        // The circle cut away is smaller and 0.055 further right, so the crescent is about 0.1
        // thick at the left and open at the right.
        const bool crescent = InCircle(u, v, 0.42f, 0.5f, 0.22f) && !InCircle(u, v, 0.475f, 0.5f, 0.176f);
        const bool star = InPolygon(StarPoints(), u, v);
        return crescent || star ? white : red;
    });
}

RgbaImage Post() {
    RgbaImage img(48, 256);
    RoundRect(img, 0, 0, 48, 256, 10, Color::Bytes(92, 58, 30));
    RoundRect(img, 5, 0, 38, 256, 8, Color::Bytes(150, 100, 56));
    PT::AddStripes(img, 9, 1.5f, 92, 0.6f, Color::Bytes(110, 70, 38, 120));
    RoundRect(img, 10, 0, 8, 256, 4, Color(1, 1, 1, 0.14f));
    return img;
}

// Register, Names and Paint all read this table, so a new picture needs its row here as well as
// its name constant.
const PaintedArt::Entry ENTRIES[] = {
    {MenuArt::TITLE, Title},     {MenuArt::ROUND_BUTTON, RoundButton}, {MenuArt::CHEVRON, Chevron},
    {MenuArt::SPEAKER, Speaker}, {MenuArt::NOTE, Note},                {MenuArt::BARS, Bars},
    {MenuArt::SLASH, Slash},     {MenuArt::FLAG_EN, FlagEn},           {MenuArt::FLAG_TR, FlagTr},
    {MenuArt::POST, Post},       {MenuArt::SPEAKER_OFF, SpeakerOff},   {MenuArt::NOTE_OFF, NoteOff},
};

}  // namespace

void MenuArt::Register() { PaintedArt::Register(ENTRIES); }

std::vector<std::string> MenuArt::Names() { return PaintedArt::Names(ENTRIES); }

RgbaImage MenuArt::Paint(const std::string& name) { return PaintedArt::Paint(ENTRIES, name); }

}  // namespace kav
