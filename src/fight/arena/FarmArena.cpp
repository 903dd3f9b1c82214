/*
 * Paints the farm's pictures in code and places them, with flat vector shapes, into the arena's
 * layout. The two halves meet only through texture names: RegisterFarmArt ties each name to a
 * painter, and the layers and props ask for the picture by that name, so a name has to be changed
 * on both sides. The Add functions append props to the layout's list and stand them on heights
 * measured from the floor. What covers what is decided by the sorting orders, not by the order in
 * which props are added.
 */
#include "fight/arena/FarmArena.h"

#include <cmath>

#include "fight/arena/ArenaPainting.h"
#include "platform/render/ProceduralTexture.h"

namespace kav {

namespace {

using Prop = ArenaLayout::Prop;
using Layer = ArenaLayout::Layer;

// Feeds both the layout's floorTop and the feet of the props, so they move together. The sky, the
// hills and the layout's default spawn points (y = −7) are absolute heights and do not follow it.
constexpr float FLOOR_TOP = -8;

// ---- pictures ----

RgbaImage PaintSky() {
    // The colour changes only from top to bottom, so 64 columns are enough even though the picture
    // is stretched across 64 world units.
    RgbaImage sky = ArenaPainting::VerticalGradient(64, 512, Color::Bytes(78, 150, 222), Color::Bytes(206, 232, 246));
    return sky;
}

RgbaImage PaintSun() {
    RgbaImage sun(256, 256);
    // The glow's alpha runs out at radius 0.5, where the circle touches the picture's sides, so
    // the square quad shows no edge. The solid disc goes over it.
    ProceduralTexture::RadialGradient(sun, {0.5f, 0.5f}, 0.5f, Color::Bytes(255, 244, 200, 150), Color::Bytes(255, 240, 190, 0));
    ProceduralTexture::DrawCircle(sun, {0.5f, 0.5f}, 0.17f, 0.01f, Color::Bytes(255, 250, 225));
    return sun;
}

RgbaImage PaintCloud() {
    RgbaImage cloud(512, 256);
    // Shaded underside first, the bright puffs over it.
    const Vector2 puffs[] = {{0.22f, 0.62f}, {0.36f, 0.45f}, {0.52f, 0.38f}, {0.68f, 0.48f}, {0.8f, 0.62f}};
    const float radii[] = {0.13f, 0.16f, 0.2f, 0.15f, 0.11f};
    // The shade puffs sit 0.06 lower and are a little larger than the white ones, which leaves a
    // grey rim below. Radii are fractions of width and height, and the picture is twice as wide as
    // high, so a factor of 2 would be round: for 0.2 the shade is 102 by 97 pixels.
    for (int i = 0; i < 5; ++i)
        ArenaPainting::Ellipse(cloud, {puffs[i].x, puffs[i].y + 0.06f}, {radii[i], radii[i] * 1.9f}, 3,
                               Color::Bytes(200, 214, 230));
    ArenaPainting::Ellipse(cloud, {0.5f, 0.72f}, {0.36f, 0.12f}, 3, Color::Bytes(205, 218, 232));
    for (int i = 0; i < 5; ++i)
        ArenaPainting::Ellipse(cloud, puffs[i], {radii[i] * 0.92f, radii[i] * 1.75f}, 3, Color::Bytes(255, 255, 255));
    return cloud;
}

RgbaImage PaintFarHills() {
    RgbaImage hills(1024, 256);
    // Ridge returns 0 … 1, so this crest stays between 0.075 and 0.975 of the height and is never
    // cut off at the top; a noise value of 0.5 gives 0.525.
    ArenaPainting::Skyline(
        hills, [](float u) { return 0.3f + 0.9f * (ArenaPainting::Ridge(u, 3, 3, 11) - 0.25f); }, Color::Bytes(140, 186, 170),
        Color::Bytes(118, 166, 140));
    // A row of far trees along the crest of the lower hills.
    ArenaPainting::Skyline(
        hills, [](float u) { return 0.2f + 0.6f * (ArenaPainting::Ridge(u, 5, 3, 23) - 0.2f); }, Color::Bytes(118, 170, 120),
        Color::Bytes(100, 150, 100));
    return hills;
}

RgbaImage PaintNearHills() {
    RgbaImage hills(1024, 256);
    // Kept as one function because the fill and the crop rows must use the same curve; the rows
    // measure their depth from it.
    auto crest = [](float u) { return 0.38f + 0.34f * ArenaPainting::Ridge(u, 4, 3, 37); };
    ArenaPainting::Skyline(hills, crest, Color::Bytes(128, 190, 82), Color::Bytes(92, 150, 58));
    // Rows of crops following the slope.
    for (int x = 0; x < hills.width; ++x) {
        const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(hills.width);
        const float top = (1 - crest(u)) * static_cast<float>(hills.height);
        // Starting about 6 pixels below the crest leaves the soft edge of the hill free of
        // stripes.
        for (int y = static_cast<int>(top) + 6; y < hills.height; ++y) {
            const float depth = static_cast<float>(y) - top;
            // A stripe comes every 14 pixels of depth and is 3 pixels thick. The x term shifts the
            // pattern by one whole period every 280 columns, so the rows climb slightly to the
            // right against the crest.
            const float row = std::fmod(depth + static_cast<float>(x) * 0.05f, 14.f);
            if (row < 3) ArenaPainting::Blend(hills, x, y, Color::Bytes(70, 120, 45), 0.35f);
        }
    }
    ProceduralTexture::AddNoise(hills, 0.05f, 9, 5, true);
    return hills;
}

RgbaImage PaintGround() {
    RgbaImage ground(1024, 160);
    ProceduralTexture::LinearGradient(ground, Color::Bytes(92, 62, 38), Color::Bytes(146, 104, 64), 90);
    ProceduralTexture::AddNoise(ground, 0.12f, 6, 71, true);
    ProceduralTexture::AddSpots(ground, 70, 0.004f, 0.012f, 0.003f, Color::Bytes(120, 110, 100, 200), 72, true);
    ProceduralTexture::AddSpots(ground, 40, 0.003f, 0.008f, 0.002f, Color::Bytes(70, 48, 30, 180), 73, true);
    // The turf on top, with a wavy lower edge.
    for (int x = 0; x < ground.width; ++x) {
        const float u = static_cast<float>(x) / static_cast<float>(ground.width);
        // The two waves move the edge between 14 and 30 rows from the top. The turf is painted
        // last, so it covers the noise and stones there.
        const float edge = 22 + 5 * std::sin(u * 61.f) + 3 * std::sin(u * 173.f + 1.f);
        for (int y = 0; y < ground.height; ++y) {
            const float fy = static_cast<float>(y);
            if (fy > edge + 1) break;
            const float t = fy / std::max(1.f, edge);
            const Color turf = Color::Lerp(Color::Bytes(108, 182, 64), Color::Bytes(72, 138, 44), t);
            // Fades the last row by the fraction left over: with edge 22.4, row 22 is fully
            // covered, row 23 gets 0.4 and row 24 ends the column.
            ArenaPainting::Blend(ground, x, y, turf, Mathf::Clamp01(edge + 1 - fy));
        }
    }
    return ground;
}

RgbaImage PaintGrassFringe() {
    RgbaImage grass(1024, 48);
    // A fixed start value makes the fringe the same on every run. The generator wraps at 32 bits,
    // and each blade takes four numbers in a fixed order, so an extra draw would change all the
    // blades after it.
    uint32_t s = 99;
    auto next = [&s] {
        s = s * 1664525u + 1013904223u;
        return static_cast<float>(s >> 8) / 16777216.f;
    };
    for (int i = 0; i < 900; ++i) {
        const float x0 = next() * 1024.f;
        // Between 14 and 44 pixels, so no blade is cut off by the 48-pixel picture.
        const float height = 14 + next() * 30;
        const float lean = (next() - 0.5f) * 10;
        const Color c = Color::Lerp(Color::Bytes(96, 172, 58), Color::Bytes(140, 206, 84), next());
        for (int y = 0; y < grass.height; ++y) {
            const float up = static_cast<float>(grass.height - y);  // pixels above the bottom
            if (up > height) continue;
            const float t = up / height;
            // The square keeps the root upright and bends the tip: halfway up, a blade has moved
            // by only a quarter of its lean.
            const float cx = x0 + lean * t * t;
            const float half = 2.2f * (1 - t) + 0.3f;
            for (int x = static_cast<int>(cx - half - 1); x <= static_cast<int>(cx + half + 1); ++x) {
                const float d = half - std::fabs(static_cast<float>(x) + 0.5f - cx);
                // Blades crossing the left or right border continue on the other side, so the two
                // ends match. The added 1024 keeps the remainder from being negative.
                ArenaPainting::Blend(grass, (x + 1024) % 1024, y, c, Mathf::Clamp01(d + 0.5f));
            }
        }
    }
    return grass;
}

RgbaImage PaintHayBale() {
    RgbaImage hay(256, 160);
    ProceduralTexture::DrawRoundedRect(hay, {0.02f, 0.02f}, {0.96f, 0.58f}, 0.12f, 0.01f, Color::Bytes(226, 184, 92));
    // Draws a one-pixel straw line every 7 rows, only where the bale is already nearly opaque, so
    // the rounded corners and the soft rim stay clean.
    for (int y = 8; y < 152; y += 7)
        for (int x = 0; x < hay.width; ++x)
            if (hay.At(x, y)[3] > 200) ArenaPainting::Blend(hay, x, y, Color::Bytes(170, 128, 52), 0.6f);
    // Two binding strings.
    for (float u : {0.3f, 0.7f})
        ProceduralTexture::DrawRoundedRect(hay, {u - 0.015f, 0.02f}, {0.03f, 0.58f}, 0.01f, 0.004f,
                                           Color::Bytes(150, 100, 50));
    ProceduralTexture::AddNoise(hay, 0.1f, 3, 8);
    return hay;
}

RgbaImage PaintWood() {
    RgbaImage wood(64, 256);
    ProceduralTexture::Fill(wood, Color::Bytes(150, 102, 60));
    ProceduralTexture::AddStripes(wood, 0.22f, 0.05f, 90, 0.04f, Color::Bytes(118, 78, 44, 160));
    ProceduralTexture::AddNoise(wood, 0.1f, 5, 3);
    return wood;
}

// ---- props ----

Prop Quad(std::string name, Vector3 at, Vector2 size, Color color, int order, float rotation = 0) {
    // Circle and Polygon start from this prop and change the shape. The texture is left empty;
    // callers that want one set it afterwards.
    Prop p;
    p.name = std::move(name);
    p.shape = Prop::Shape::Quad;
    p.position = at;
    p.size = size;
    p.color = color;
    p.sortingOrder = order;
    p.rotation = rotation;
    return p;
}

Prop Circle(std::string name, Vector3 at, float diameter, Color color, int order) {
    Prop p = Quad(std::move(name), at, {diameter, diameter}, color, order);
    p.shape = Prop::Shape::Circle;
    return p;
}

// The points are world units around `at`, so the size stays at 1 by 1 and does not describe the
// polygon.
Prop Polygon(std::string name, Vector3 at, std::vector<Vector2> points, Color color, int order) {
    Prop p = Quad(std::move(name), at, {1, 1}, color, order);
    p.shape = Prop::Shape::Polygon;
    p.points = std::move(points);
    return p;
}

void AddBarn(std::vector<Prop>& props, float x) {
    const float z = -10, base = FLOOR_TOP + 0.6f;
    const Color red = Color::Bytes(182, 48, 40), dark = Color::Bytes(122, 34, 30), trim = Color::Bytes(246, 240, 228);
    // Centred 2.3 above the base with a height of 4.6, the wall stands on the base and ends where
    // roof, gable and eave are placed. The barn's parts share one z, so their sorting orders alone
    // stack them, from the wall (−66) to the trim (−61).
    props.push_back(Quad("Barn Wall", {x, base + 2.3f, z}, {7, 4.6f}, red, -66));
    props.push_back(Polygon("Barn Roof", {x, base + 4.6f, z}, {{-4.1f, -0.2f}, {4.1f, -0.2f}, {0, 2.9f}},
                            Color::Bytes(92, 52, 44), -65));
    props.push_back(Polygon("Barn Gable", {x, base + 4.6f, z}, {{-3.5f, 0}, {3.5f, 0}, {0, 2.4f}}, red, -64));
    props.push_back(Quad("Barn Loft", {x, base + 5.3f, z}, {1.3f, 1.1f}, trim, -63));
    props.push_back(Quad("Barn Loft Opening", {x, base + 5.25f, z}, {0.95f, 0.8f}, Color::Bytes(60, 30, 26), -62));
    props.push_back(Quad("Barn Door Frame", {x, base + 1.45f, z}, {3.0f, 2.9f}, trim, -63));
    props.push_back(Quad("Barn Door", {x, base + 1.4f, z}, {2.6f, 2.6f}, dark, -62));
    // Two bars crossed over the door; 3.5 is just under the door's diagonal of 3.68.
    for (float a : {47.f, -47.f})
        props.push_back(Quad("Barn Door Brace", {x, base + 1.4f, z}, {3.5f, 0.2f}, trim, -61, a));
    props.push_back(Quad("Barn Eave", {x, base + 4.6f, z}, {7.2f, 0.22f}, trim, -61));
    // The silo beside it.
    const float sx = x - 4.9f;
    // Its near side (3.95 from the barn's middle) lies under the tip of the roof (4.1), and order
    // −67 keeps it behind.
    props.push_back(Quad("Silo", {sx, base + 3.0f, z - 0.5f}, {1.9f, 6.0f}, Color::Bytes(196, 198, 190), -67));
    // Centred on the silo's top edge and drawn behind it, so only the upper half shows as a dome.
    props.push_back(Circle("Silo Dome", {sx, base + 6.0f, z - 0.5f}, 1.9f, Color::Bytes(140, 150, 160), -68));
    for (int i = 0; i < 4; ++i)
        props.push_back(Quad("Silo Band", {sx, base + 0.9f + 1.4f * static_cast<float>(i), z - 0.5f}, {1.9f, 0.12f},
                             Color::Bytes(150, 152, 146), -66));
}

void AddWindmill(std::vector<Prop>& props, float x) {
    const float z = -14, base = FLOOR_TOP + 0.9f;
    props.push_back(Polygon("Windmill Tower", {x, base + 3.2f, z}, {{-0.9f, -3.2f}, {0.9f, -3.2f}, {0.35f, 3.2f}, {-0.35f, 3.2f}},
                            Color::Bytes(214, 206, 190), -72));
    const Vector3 hub{x, base + 6.3f, z};
    for (int i = 0; i < 4; ++i) {
        const float a = 20.f + 90.f * static_cast<float>(i);
        // The direction of the sail's long side after turning by a degrees. Moving the centre 1.9
        // along it puts a 3.6 long sail from 0.1 to 3.7 away from the hub, whose disc hides the
        // inner end. For i = 0 the angle is 20 and the offset is about (−0.65, 1.79).
        const Vector2 dir{-std::sin(a * DEG2RAD), std::cos(a * DEG2RAD)};
        props.push_back(Quad("Windmill Sail", {hub.x + dir.x * 1.9f, hub.y + dir.y * 1.9f, z}, {0.5f, 3.6f},
                             Color::Bytes(240, 236, 226), -71, a));
    }
    props.push_back(Circle("Windmill Hub", hub, 0.55f, Color::Bytes(110, 90, 70), -70));
}

// The scale applies to sizes and to heights above the base, not to the base itself, so trees of
// different size stand on the same line. The camera is orthographic, so distance shows through
// raised feet: 0 for the fence, 0.6 for the barn, 0.9 for the windmill and 1.4 here.
void AddTree(std::vector<Prop>& props, float x, float scale, float z) {
    const float base = FLOOR_TOP + 1.4f;
    props.push_back(Quad("Tree Trunk", {x, base + 0.9f * scale, z}, {0.35f * scale, 1.9f * scale}, Color::Bytes(112, 80, 52), -76));
    props.push_back(Circle("Tree Crown", {x, base + 2.4f * scale, z}, 2.4f * scale, Color::Bytes(66, 132, 60), -75));
    props.push_back(Circle("Tree Crown", {x - 0.5f * scale, base + 2.0f * scale, z}, 1.6f * scale, Color::Bytes(80, 150, 66), -74));
    props.push_back(Circle("Tree Crown", {x + 0.55f * scale, base + 2.1f * scale, z}, 1.5f * scale, Color::Bytes(58, 118, 54), -74));
}

void AddFence(std::vector<Prop>& props) {
    const float z = -3, base = FLOOR_TOP;
    const Color post = Color::Bytes(170, 120, 72), rail = Color::Bytes(190, 140, 88);
    // Gives 16 posts, from x = −19 to x = 17. The rails below are 40 long and run to ±20, past the
    // inner faces of the walls at 19.6.
    for (float x = -19.f; x <= 19.01f; x += 2.4f)
        props.push_back(Quad("Fence Post", {x, base + 0.85f, z}, {0.26f, 1.7f}, post, -40));
    props.push_back(Quad("Fence Rail", {0, base + 1.35f, z}, {40, 0.2f}, rail, -39));
    props.push_back(Quad("Fence Rail", {0, base + 0.75f, z}, {40, 0.2f}, rail, -39));
}

void AddHayBales(std::vector<Prop>& props) {
    auto bale = [&props](Vector3 at, float width, int order) {
        Prop p = Quad("Hay Bale", at, {width, width * 0.62f}, Color::White(), order);
        p.texture = "Farm/HayBale";
        props.push_back(std::move(p));
    };
    // A bale 2.4 wide is 1.49 high, so a centre at 0.72 sinks it slightly into the floor. The
    // third one, at 2.15, overlaps the two it rests on by about 0.06 and is drawn over them, so no
    // gap shows. Bales are pictures without colliders.
    bale({16.8f, FLOOR_TOP + 0.72f, -2}, 2.4f, -30);
    bale({14.3f, FLOOR_TOP + 0.72f, -2}, 2.4f, -30);
    bale({15.6f, FLOOR_TOP + 2.15f, -2}, 2.4f, -29);
    bale({-16.2f, FLOOR_TOP + 0.72f, -2}, 2.4f, -30);
}

void AddWallPosts(std::vector<Prop>& props, float inner) {
    for (float side : {1.f, -1.f}) {
        // Half of the 0.9 width is added to the inner distance, so the visible face stands exactly
        // where the wall's collider begins. This length covers y from −8 to 16.
        Prop p = Quad("Corner Post", {side * (inner + 0.45f), FLOOR_TOP + 12, 1}, {0.9f, 24}, Color::White(), 28);
        p.texture = "Farm/Wood";
        // A second length on top, so that an egg flung to the top of the
        // arena still has its wall beside it.
        Prop top = p;
        // Centred at 24 and 16 high, it begins at 16, right where the first length ends, and
        // reaches 32.
        top.position.y = FLOOR_TOP + 32;
        top.size.y = 16;
        props.push_back(std::move(p));
        props.push_back(std::move(top));
    }
}

}  // namespace

void RegisterFarmArt() {
    ArenaPainting::Register("Farm/Sky", PaintSky);
    ArenaPainting::Register("Farm/Sun", PaintSun);
    ArenaPainting::Register("Farm/Cloud", PaintCloud);
    ArenaPainting::Register("Farm/HillsFar", PaintFarHills);
    ArenaPainting::Register("Farm/HillsNear", PaintNearHills);
    ArenaPainting::Register("Farm/Ground", PaintGround);
    ArenaPainting::Register("Farm/GrassFringe", PaintGrassFringe);
    ArenaPainting::Register("Farm/HayBale", PaintHayBale);
    ArenaPainting::Register("Farm/Wood", PaintWood);
}

// Fields not set here, such as the walls, the spawn points and the camera framing, keep the
// defaults of ArenaLayout.
ArenaLayout FarmArenaLayout() {
    ArenaLayout a;
    a.sceneName = "GameScene01";
    a.buildIndex = 3;
    a.gravity = {0, -22};
    a.floorFriction = 0.7f;
    a.floorRestitution = 0.05f;
    a.floorTop = FLOOR_TOP;
    // Equal to the top colour in PaintSky; the Sky Top quad uses it to continue the painted sky,
    // so the two have to change together.
    a.skyColor = Color::Bytes(78, 150, 222);
    a.light = Color(1.0f, 0.97f, 0.92f);
    a.sameEggOpponentColor = Color::Bytes(255, 168, 150);
    a.floorTexture = "Farm/Ground";
    a.floorColor = Color::Bytes(120, 84, 50);
    a.floorHayEffect = "hay";
    a.weatherEffect = "rain";

    // The sky picture spans y from −10 to 16. The fringe is the one layer without parallax,
    // because it has to stay on the floor's edge; its order of 31 puts it just over the floor's
    // face (30) and over the eggs' feet.
    a.layers = {
        {"Sky", "Farm/Sky", {0, 3, -40}, {64, 26}, -100, true},
        {"Sun", "Farm/Sun", {-9, 2.6f, -39}, {6.5f, 6.5f}, -99, true},
        {"Cloud", "Farm/Cloud", {4, 2.6f, -36}, {5, 2.5f}, -98, true},
        {"Cloud", "Farm/Cloud", {-15, 3.4f, -36}, {6, 3}, -98, true},
        {"Cloud", "Farm/Cloud", {14, 4.2f, -36}, {4.5f, 2.2f}, -98, true},
        {"Cloud", "Farm/Cloud", {-3, 7, -36}, {8, 4}, -98, true},
        {"Cloud", "Farm/Cloud", {11, 10, -36}, {9, 4.5f}, -98, true},
        {"Far Hills", "Farm/HillsFar", {0, -2.5f, -30}, {64, 13}, -90, true},
        {"Near Hills", "Farm/HillsNear", {0, -4.6f, -20}, {56, 8.5f}, -80, true},
        {"Grass Fringe", "Farm/GrassFringe", {0, FLOOR_TOP + 0.12f, 2}, {46, 0.55f}, 31, false},
    };
    // White leaves the painted colours as they are, so the arena's light is the only tint.
    for (auto& l : a.layers) l.tint = Color::White();

    AddTree(a.props, 17, 1.0f, -16);
    AddTree(a.props, 3.5f, 0.8f, -17);
    AddTree(a.props, -5.5f, 1.1f, -16);
    AddWindmill(a.props, -13);
    AddBarn(a.props, 10.5f);
    AddFence(a.props);
    AddHayBales(a.props);
    // Takes the distance from the layout, so the posts stay on the walls when wallInner is set to
    // another value above.
    AddWallPosts(a.props, a.wallInner);
    // Above the painted sky, up to the top of the camera's reach (29.3): its
    // own colour, lit like the sky, so no edge shows when an egg flies high.
    a.props.push_back(Quad("Sky Top", {0, 24, -41}, {90, 18}, a.skyColor, -101));
    return a;
}

}  // namespace kav
