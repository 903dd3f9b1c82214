/*
 * Describes a snowy arena as plain data and paints the pictures it shows. The painters build each
 * picture pixel by pixel, and RegisterIceFieldArt ties them to resource names. IceFieldArenaLayout
 * then returns the physics values, the backdrop layers and a list of props that refer to those
 * same names, so the two functions have to agree on the spelling. The Add helpers append to the
 * prop list they are given and place things relative to FLOOR_TOP, with sorting orders deciding
 * what covers what. Random details come from fixed seeds, so the scene does not change between
 * runs.
 */
#include "fight/arena/IceFieldArena.h"

#include <cmath>

#include "fight/arena/ArenaPainting.h"
#include "platform/render/ProceduralTexture.h"

namespace kav {

namespace {

using Prop = ArenaLayout::Prop;

// World height of the ice surface. The layout's floorTop and the props standing on the floor
// follow this value, but the painted layers and the Sky Top panel have fixed heights and must be
// moved by hand if it changes.
constexpr float FLOOR_TOP = -8;

RgbaImage PaintSky() {
    RgbaImage sky = ArenaPainting::VerticalGradient(256, 512, Color::Bytes(22, 38, 86), Color::Bytes(156, 206, 236));
    // Stars in the dark upper half only.
    RgbaImage stars(256, 256);
    ProceduralTexture::AddSpots(stars, 160, 0.0025f, 0.006f, 0.003f, Color::Bytes(255, 255, 240, 230), 404);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            const uint8_t* p = stars.At(x, y);
            if (p[3] == 0) continue;
            // The star picture covers the first 256 of the sky's 512 rows, one pixel to one. Full
            // strength at row 0 falls to half at row 128 and almost nothing at row 255, so the
            // star field ends without a visible line.
            const float fade = 1 - static_cast<float>(y) / 256.f;
            ArenaPainting::Blend(sky, x, y, Color::Bytes(p[0], p[1], p[2]), static_cast<float>(p[3]) / 255.f * fade);
        }
    return sky;
}

RgbaImage PaintAurora() {
    RgbaImage aurora(1024, 256);
    for (int band = 0; band < 3; ++band) {
        // The phase shifts every sine below, so the three bands wander apart instead of lying on
        // top of each other.
        const float phase = 1.3f * static_cast<float>(band);
        const Color c = band == 1 ? Color::Bytes(120, 230, 200) : Color::Bytes(90, 240, 150);
        for (int x = 0; x < aurora.width; ++x) {
            const float u = static_cast<float>(x) / static_cast<float>(aurora.width);
            const float centre = 0.45f + 0.18f * std::sin(u * 9.f + phase) + 0.07f * std::sin(u * 23.f + phase * 2);
            // Stays between 0.05 and 0.15, so the division by it further down cannot meet zero.
            const float thickness = 0.1f + 0.05f * std::sin(u * 13.f + phase);
            const float glow = 0.22f + 0.18f * std::sin(u * 5.f + phase * 3);
            for (int y = 0; y < aurora.height; ++y) {
                const float v = static_cast<float>(y) / static_cast<float>(aurora.height);
                // Curtains: bright at their lower edge, fading upward.
                const float d = (centre - v) / thickness;
                // d counts curtain thicknesses above the centre line. With centre 0.5 and
                // thickness 0.1, v = 0.45 gives d = 0.5 and a strength of exp(-0.9), about 0.41,
                // while v = 0.51 gives d = -0.1 and 0.33 on the short ramp below the edge. At the
                // upper cut, 1.6, only about 0.06 is left, so the cut hardly shows.
                if (d < -0.15f || d > 1.6f) continue;
                const float a = d < 0 ? (1 + d / 0.15f) : std::exp(-d * 1.8f);
                ArenaPainting::Blend(aurora, x, y, c, Mathf::Clamp01(a) * glow);
            }
        }
    }
    return aurora;
}

// Returns a ridge height as a share of the picture, measured from the bottom. The weights 0.55 and
// 0.45 add up to 1, so base + height is reached when both the triangle wave and the noise are at
// 1.
float Peaks(float u, float base, float height, int count, uint32_t seed) {
    // Sharp ridges: the distance to the nearest peak, bent by noise.
    const float f = u * static_cast<float>(count);
    // Taking the fraction lets u run past 1, which the shifted far range relies on. With count 4,
    // u = 0.125 gives local 0.5 and the tip of a peak, and u = 0.25 gives 0 and the valley between
    // two.
    const float local = f - std::floor(f);
    const float tri = 1 - std::fabs(local * 2 - 1);
    const float jitter = ArenaPainting::Ridge(u, count * 2, 3, seed);
    return base + height * (0.55f * tri + 0.45f * jitter);
}

RgbaImage PaintMountains() {
    RgbaImage m(1024, 256);
    // A far pale range, then a nearer darker one.
    auto far = [](float u) { return Peaks(u + 0.37f, 0.45f, 0.5f, 4, 21); };
    auto near = [](float u) { return Peaks(u, 0.25f, 0.55f, 5, 9); };
    ArenaPainting::Skyline(m, far, Color::Bytes(150, 172, 206), Color::Bytes(170, 192, 220));
    ArenaPainting::Skyline(m, near, Color::Bytes(104, 126, 166), Color::Bytes(140, 166, 200));
    // Snow on the high peaks, with a ragged lower edge.
    for (int x = 0; x < m.width; ++x) {
        const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(m.width);
        for (int range = 0; range < 2; ++range) {
            const float h = range == 0 ? far(u) : near(u);
            // Heights count from the bottom but rows from the top, hence 1 - h.
            const float top = (1 - h) * static_cast<float>(m.height);
            const float snowLine = range == 0 ? 0.75f : 0.6f;
            // A near peak of height 0.7 stands 0.1 above its snow line, giving 30 rows of snow
            // before the ragged factor is applied. A ridge below the line gets depth 0, and the
            // loop then runs over no rows.
            const float capDepth = std::max(0.f, (h - snowLine) * 300.f) * (0.7f + 0.4f * ArenaPainting::Ridge(u, 60, 2, 77 + range));
            for (int y = static_cast<int>(top); y < static_cast<int>(top + capDepth) && y < m.height; ++y)
                ArenaPainting::Blend(m, x, y, Color::Bytes(240, 246, 255), Mathf::Clamp01(top + capDepth - static_cast<float>(y)));
        }
    }
    return m;
}

RgbaImage PaintDunes() {
    RgbaImage d(1024, 256);
    auto crest = [](float u) { return 0.32f + 0.3f * ArenaPainting::Ridge(u, 4, 3, 55); };
    ArenaPainting::Skyline(d, crest, Color::Bytes(236, 244, 252), Color::Bytes(190, 212, 232));
    // Pines along the dunes: dark triangles standing on the crest.
    uint32_t s = 17;
    auto next = [&s] {
        // A small generator with a fixed start: the unsigned product wraps around, and the upper
        // 24 bits divided by 2^24 give a number from 0 up to but not including 1. Each pine takes
        // two numbers, position and then height, so an extra call in between would rearrange the
        // whole forest.
        s = s * 1664525u + 1013904223u;
        return static_cast<float>(s >> 8) / 16777216.f;
    };
    for (int i = 0; i < 38; ++i) {
        const float u = next();
        // The 6 extra rows sink the foot of the tree below the crest, so it does not hover where
        // the dune slopes away.
        const float baseRow = (1 - crest(u)) * 256.f + 6;
        const float h = 24 + next() * 30, w = h * 0.42f;
        const float cx = u * 1024.f;
        for (int y = static_cast<int>(baseRow - h); y < static_cast<int>(baseRow); ++y) {
            const float t = (static_cast<float>(y) - (baseRow - h)) / h;  // 0 at the tip
            const float half = w * 0.5f * t;
            for (int x = static_cast<int>(cx - half - 1); x <= static_cast<int>(cx + half + 1); ++x) {
                // Softens the slanted sides: a pixel whose centre lies exactly on the edge gets
                // cover 0.5, and one half a pixel further in gets 1.
                const float cover = Mathf::Clamp01(half - std::fabs(static_cast<float>(x) + 0.5f - cx) + 0.5f);
                // Divides the tree into four tiers with a snowy strip at the top of each, for t
                // from 0 to 0.045, from 0.25 to 0.295 and so on.
                const Color c = std::fmod(t * 4.f, 1.f) < 0.18f ? Color::Bytes(230, 240, 250) : Color::Bytes(44, 82, 86);
                // A pine that hangs over one side continues on the other: column -3 becomes 1021.
                // Adding 1024 first keeps the remainder from being negative.
                ArenaPainting::Blend(d, (x + 1024) % 1024, y, c, cover);
            }
        }
    }
    return d;
}

RgbaImage PaintGround() {
    RgbaImage g(1024, 160);
    // The snow fills the whole picture first, then the ice covers the top 26 rows at full
    // strength, so the noise shows from row 26 down.
    ProceduralTexture::LinearGradient(g, Color::Bytes(170, 196, 222), Color::Bytes(226, 238, 250), 90);
    ProceduralTexture::AddNoise(g, 0.05f, 8, 81, true);
    // The sheet of ice on top: clear blue with bright streaks.
    for (int x = 0; x < g.width; ++x) {
        const float u = static_cast<float>(x) / static_cast<float>(g.width);
        for (int y = 0; y < 26; ++y) {
            const float t = static_cast<float>(y) / 26.f;
            Color ice = Color::Lerp(Color::Bytes(170, 226, 248), Color::Bytes(110, 178, 222), t);
            // About 22 waves fit across the width, and the shift of 0.9 per row makes the streaks
            // slant.
            const float streak = std::sin(u * 140.f + static_cast<float>(y) * 0.9f);
            if (streak > 0.93f) ice = Color::Lerp(ice, Color::White(), 0.6f);
            ArenaPainting::Blend(g, x, y, ice, 1);
        }
        ArenaPainting::Blend(g, x, 0, Color::Bytes(245, 252, 255), 1);
        ArenaPainting::Blend(g, x, 1, Color::Bytes(230, 246, 255), 1);
    }
    // Cracks in the ice.
    for (int c = 0; c < 14; ++c) {
        float x = static_cast<float>((c * 131) % 1024), y = 2;
        // Starting at 2 and sinking 0.8 a step, a crack reaches row 26 after 30 steps, the bottom
        // of the ice. The sideways steps largely cancel out and keep it within four pixels of
        // where it began.
        for (int step = 0; step < 30 && y < 26; ++step) {
            ArenaPainting::Blend(g, static_cast<int>(x), static_cast<int>(y), Color::Bytes(236, 250, 255), 0.8f);
            x += std::sin(static_cast<float>(c * 7 + step)) * 1.6f;
            y += 0.8f;
        }
    }
    return g;
}

RgbaImage PaintIceBlock() {
    RgbaImage ice(128, 128);
    // The body leaves a margin of 4 percent on each side, and the two white highlights have to
    // come after it to be seen.
    ProceduralTexture::DrawRoundedRect(ice, {0.04f, 0.04f}, {0.92f, 0.92f}, 0.08f, 0.015f, Color::Bytes(176, 222, 246, 235));
    ProceduralTexture::DrawRoundedRect(ice, {0.12f, 0.12f}, {0.3f, 0.08f}, 0.03f, 0.02f, Color::Bytes(255, 255, 255, 200));
    ProceduralTexture::DrawRoundedRect(ice, {0.12f, 0.24f}, {0.08f, 0.2f}, 0.03f, 0.02f, Color::Bytes(255, 255, 255, 150));
    return ice;
}

RgbaImage PaintPillar() {
    RgbaImage p(64, 256);
    ProceduralTexture::LinearGradient(p, Color::Bytes(150, 205, 235), Color::Bytes(205, 238, 252), 0);
    ProceduralTexture::AddStripes(p, 0.9f, 0.12f, 90, 0.08f, Color::Bytes(255, 255, 255, 120));
    return p;
}

// Fills in what the props here have in common. Texture and polygon points keep their defaults, so
// callers set those on the result before adding it to the list.
Prop Shape(std::string name, Prop::Shape shape, Vector3 at, Vector2 size, Color color, int order) {
    Prop p;
    p.name = std::move(name);
    p.shape = shape;
    p.position = at;
    p.size = size;
    p.color = color;
    p.sortingOrder = order;
    return p;
}

void AddPine(std::vector<Prop>& props, float x, float scale, float z) {
    // Sizes and heights grow with scale from this foot, so a larger pine still stands at the same
    // level.
    const float base = FLOOR_TOP + 0.5f;
    props.push_back(Shape("Pine Trunk", Prop::Shape::Quad, {x, base + 0.5f * scale, z}, {0.35f * scale, 1.0f * scale},
                          Color::Bytes(92, 64, 50), -52));
    for (int i = 0; i < 3; ++i) {
        const float w = (2.6f - 0.65f * static_cast<float>(i)) * scale, h = 1.9f * scale;
        // At scale 1 the lowest tier spans 0.735 to 2.635 above the foot and the next begins at
        // 1.785. They overlap, and the rising sorting order lays each tier over the one beneath.
        const float y = base + (1.4f + 1.05f * static_cast<float>(i)) * scale;
        Prop tier = Shape("Pine", Prop::Shape::Polygon, {x, y, z}, {1, 1}, Color::Bytes(40, 96, 88), -51 + i);
        tier.points = {{-w * 0.5f, -h * 0.35f}, {w * 0.5f, -h * 0.35f}, {0, h * 0.65f}};
        props.push_back(tier);
        Prop snow = Shape("Pine Snow", Prop::Shape::Polygon, {x, y + h * 0.3f, z}, {1, 1}, Color::Bytes(240, 248, 255), -51 + i);
        // The snow's tip falls exactly on the tier's tip, 0.3 + 0.35 = 0.65 of h, and its lower
        // corners stay inside the tier's sides.
        snow.points = {{-w * 0.2f, -h * 0.1f}, {w * 0.2f, -h * 0.1f}, {0, h * 0.35f}};
        props.push_back(snow);
    }
}

void AddIgloo(std::vector<Prop>& props, float x) {
    const float z = -9, base = FLOOR_TOP + 0.3f;
    props.push_back(Shape("Igloo", Prop::Shape::Circle, {x, base, z}, {5.6f, 5.6f}, Color::Bytes(238, 246, 255), -60));
    // Rows of snow blocks: thin darker arcs drawn as flat bands clipped by
    // nothing: the floor in front hides the lower half of the dome.
    for (int i = 1; i <= 3; ++i) {
        const float y = base + 0.7f * static_cast<float>(i);
        // Half the width of the dome at this height, by Pythagoras. The radius 2.8 is half the
        // dome's size of 5.6, so change both together. The first seam, 0.7 up, gets 2.71 and a
        // width of about 5.2, and the 0.2 taken off keeps its ends inside the curve.
        const float half = std::sqrt(std::max(0.f, 2.8f * 2.8f - (y - base) * (y - base)));
        props.push_back(Shape("Igloo Seam", Prop::Shape::Quad, {x, y, z}, {half * 2 - 0.2f, 0.07f},
                              Color::Bytes(196, 216, 236), -59));
    }
    props.push_back(Shape("Igloo Door", Prop::Shape::Circle, {x - 1.2f, base + 0.2f, z + 0.1f}, {1.8f, 1.8f},
                          Color::Bytes(52, 74, 104), -58));
}

void AddIceBlocks(std::vector<Prop>& props) {
    auto block = [&props](Vector3 at, float size, int order) {
        Prop p = Shape("Ice Block", Prop::Shape::Quad, at, {size, size}, Color::White(), order);
        p.texture = "Ice/Block";
        props.push_back(std::move(p));
    };
    // A block on the floor has its centre half its size above FLOOR_TOP. The third one starts 1.5
    // up, resting across neighbours 1.6 and 1.3 high, and its higher order draws it in front of
    // them.
    block({-16.5f, FLOOR_TOP + 0.8f, -2}, 1.6f, -30);
    block({-14.8f, FLOOR_TOP + 0.65f, -2}, 1.3f, -30);
    block({-15.8f, FLOOR_TOP + 2.1f, -2}, 1.2f, -29);
    block({16.3f, FLOOR_TOP + 0.75f, -2}, 1.5f, -30);
}

void AddPillars(std::vector<Prop>& props, float inner) {
    for (float side : {1.f, -1.f}) {
        // Half the width of 0.9 is added to inner, so the inside face stands exactly at the wall
        // line. The first length runs from -8 to 16 and the second from 16 to 32, meeting without
        // a gap.
        Prop p = Shape("Ice Pillar", Prop::Shape::Quad, {side * (inner + 0.45f), FLOOR_TOP + 12, 1}, {0.9f, 24},
                       Color::White(), 28);
        p.texture = "Ice/Pillar";
        // A second length on top, so that an egg flung to the top of the
        // arena still has its wall beside it.
        Prop top = p;
        top.position.y = FLOOR_TOP + 32;
        top.size.y = 16;
        props.push_back(std::move(p));
        props.push_back(std::move(top));
    }
}

}  // namespace

void RegisterIceFieldArt() {
    // These names are repeated in the layers, the floor texture and the block and pillar props, so
    // rename them in both places.
    ArenaPainting::Register("Ice/Sky", PaintSky);
    ArenaPainting::Register("Ice/Aurora", PaintAurora);
    ArenaPainting::Register("Ice/Mountains", PaintMountains);
    ArenaPainting::Register("Ice/Dunes", PaintDunes);
    ArenaPainting::Register("Ice/Ground", PaintGround);
    ArenaPainting::Register("Ice/Block", PaintIceBlock);
    ArenaPainting::Register("Ice/Pillar", PaintPillar);
}

ArenaLayout IceFieldArenaLayout() {
    ArenaLayout a;
    a.sceneName = "GameScene02";
    a.buildIndex = 4;
    a.gravity = {0, -22};
    // Slippery, and a little springy.
    a.floorFriction = 0.12f;
    a.floorRestitution = 0.12f;
    a.floorTop = FLOOR_TOP;
    a.light = Color(0.92f, 0.96f, 1.0f);
    a.sameEggOpponentColor = Color::Bytes(170, 200, 255);
    a.floorTexture = "Ice/Ground";
    a.floorColor = Color::Bytes(200, 226, 246);
    a.weatherEffect = "snow";

    // Equal to the colour at the start of PaintSky's gradient. The Sky Top panel uses it as well,
    // so changing one alone would show a seam.
    a.skyColor = Color::Bytes(22, 38, 86);
    // Sorting orders rise from the sky to the dunes. The mountains and dunes reach below the floor
    // line at -8, which leaves no gap under them.
    a.layers = {
        {"Sky", "Ice/Sky", {0, 2, -40}, {64, 24}, -100, true},
        {"Aurora", "Ice/Aurora", {0, 3.2f, -38}, {64, 9}, -99, true},
        {"Mountains", "Ice/Mountains", {0, -3.2f, -30}, {64, 11.5f}, -90, true},
        {"Dunes", "Ice/Dunes", {0, -5.4f, -20}, {56, 6.5f}, -80, true},
    };

    AddPine(a.props, 13.5f, 1.2f, -12);
    AddPine(a.props, 11.2f, 0.85f, -13);
    AddPine(a.props, -9.5f, 1.0f, -12);
    AddIgloo(a.props, -14);
    AddIceBlocks(a.props);
    // The wall distance is not set in this function, so the pillars use the layout's default. An
    // assignment to it would have to come before this call.
    AddPillars(a.props, a.wallInner);
    // Above the painted sky, up to the top of the camera's reach (29.3): its
    // own colour, lit like the sky, so no edge shows when an egg flies high.
    a.props.push_back(Shape("Sky Top", Prop::Shape::Quad, {0, 23, -41}, {90, 20}, a.skyColor, -101));
    // Snow banks against the back.
    for (float x : {0.5f, -11.f, 12.f}) {
        // The centre lies 1.2 below the floor and the radius is 2.75, so a low mound 1.55 high
        // rises above the surface.
        a.props.push_back(Shape("Snow Bank", Prop::Shape::Circle, {x, FLOOR_TOP - 1.2f, -4}, {5.5f, 5.5f},
                                Color::Bytes(244, 250, 255), -40));
    }
    return a;
}

}  // namespace kav
