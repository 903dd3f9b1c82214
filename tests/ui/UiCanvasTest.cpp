// The canvas: 768 virtual pixels high, as wide as the window, centred, y up.

#include "platform/render/ClipRect.h"
#include "platform/render/PolygonClipper.h"
#include "platform/ui/UiCanvas.h"

#include <gtest/gtest.h>

using namespace kav;

// Scale is the window height over 768, and the width is the window width over that scale. A 720 x
// 1280 window gives 1280 / 768 = 1.667 and 720 / 1.667 = 432.
TEST(UiCanvas, FollowsTheWindowShape) {
    struct Case {
        int w, h;
        float width, scale;
    };
    const Case cases[] = {
        {1280, 720, 1365.333f, 0.9375f},
        {1024, 768, 1024.f, 1.f},
        {720, 1280, 432.f, 1.6666667f},
        {2560, 1440, 1365.333f, 1.875f},
    };
    for (const Case& c : cases) {
        UiCanvas::SetScreenSize(c.w, c.h);
        EXPECT_NEAR(UiCanvas::Width(), c.width, 0.01f) << c.w << "x" << c.h;
        EXPECT_NEAR(UiCanvas::Scale(), c.scale, 1e-4f) << c.w << "x" << c.h;
        // The canvas's top-right corner is the window's.
        Vector2 corner = UiCanvas::ToScreen({UiCanvas::Width() / 2, UiCanvas::HEIGHT / 2});
        // Screen y grows upwards too: the canvas's top edge maps to the full window height, not to
        // 0.
        EXPECT_NEAR(corner.x, static_cast<float>(c.w), 0.01f);
        EXPECT_NEAR(corner.y, static_cast<float>(c.h), 0.01f);
        Vector2 back = UiCanvas::FromScreen(UiCanvas::ToScreen({-103, 330.4f}));
        EXPECT_NEAR(back.x, -103, 1e-3f);
        EXPECT_NEAR(back.y, 330.4f, 1e-3f);
    }
    // The 1.875 expected next is left over from the 2560 x 1440 case, so that row must stay last
    // in the table.
    UiCanvas::SetScreenSize(0, 0);  // a minimised window keeps the last layout
    EXPECT_NEAR(UiCanvas::Scale(), 1.875f, 1e-4f);
}

namespace {

// Shoelace sum, halved; the absolute value makes the winding irrelevant. With n = 0 the loop never
// runs, so the modulo is not reached and the area is 0.
float Area(const Vertex* v, int n) {
    float a = 0;
    for (int i = 0; i < n; ++i) {
        Vector2 p = v[i].position, q = v[(i + 1) % n].position;
        a += p.x * q.y - q.x * p.y;
    }
    return std::fabs(a) * 0.5f;
}

}  // namespace

TEST(PolygonClipper, CutsToTheRectangleAndBlendsTextureCoordinates) {
    // A 100 x 100 square with u running 0..1 left to right.
    const Vertex square[4] = {{{0, 0}, Color::White(), {0, 1}}, {{100, 0}, Color::White(), {1, 1}},
                              {{100, 100}, Color::White(), {1, 0}}, {{0, 100}, Color::White(), {0, 0}}};
    struct Case {
        const char* what;
        ClipRect rect;
        int corners;
        float area;
    };
    // A rectangle is given as x, y, width, height: "left half" starts at -10 and is 60 wide, so it
    // ends at x = 50 and leaves 50 x 100 = 5000.
    const Case cases[] = {
        {"inside", {-10, -10, 200, 200}, 4, 10000},
        {"outside", {200, 0, 50, 50}, 0, 0},
        {"left half", {-10, -10, 60, 200}, 4, 5000},
        {"corner", {50, 50, 100, 100}, 4, 2500},
        {"middle", {25, 25, 50, 50}, 4, 2500},
    };
    for (const Case& c : cases) {
        Vertex out[PolygonClipper::MAX_OUTPUT];
        int n = PolygonClipper::Clip(square, c.rect, out);
        EXPECT_EQ(n, c.corners) << c.what;
        EXPECT_NEAR(Area(out, n), c.area, 0.5f) << c.what;
        for (int i = 0; i < n; ++i) {
            EXPECT_NEAR(out[i].uv.x, out[i].position.x / 100.f, 1e-4f) << c.what;
            EXPECT_NEAR(out[i].uv.y, 1 - out[i].position.y / 100.f, 1e-4f) << c.what;
        }
    }
    // A triangle with one corner cut off becomes four corners.
    const Vertex tri[3] = {{{0, 0}, Color::White(), {}}, {{100, 0}, Color::White(), {}}, {{0, 100}, Color::White(), {}}};
    Vertex out[PolygonClipper::MAX_OUTPUT];
    // The slanted edge x + y = 100 leaves the rectangle at (60, 40) and (40, 60), so the outline
    // is (0, 0), (60, 0), (60, 40), (40, 60), (0, 60).
    EXPECT_EQ(PolygonClipper::Clip(tri, {0, 0, 60, 60}, out), 5);
}
