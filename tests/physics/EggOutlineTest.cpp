// The egg outline and the convex pieces polygon colliders are made of.

#include "PhysicsTestWorld.h"
#include "platform/physics/ConvexPieces.h"
#include "platform/physics/EggOutline.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace kav;

namespace {

// Tests the egg outline as plain geometry first and then as a collider in a physics world. Two
// helpers judge polygons by the sign of cross products, so both expect corners in
// counter-clockwise order. The pieces must be convex, small enough for Box2D and together equal in
// area to the outline. The remaining tests cover the hull and the splitting of a polygon with too
// many corners, which has to act as one body.
bool StrictlyConvexCounterClockwise(const std::vector<Vector2>& p) {
    for (size_t i = 0; i < p.size(); ++i) {
        Vector2 a = p[i], b = p[(i + 1) % p.size()], c = p[(i + 2) % p.size()];
        // This is the cross product of two edges that follow each other, positive for a left turn.
        // The corners (0,0), (1,0), (1,1) give 1. Zero is refused as well, so three corners in a
        // line or a repeated corner fail.
        if ((b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x) <= 0) return false;
    }
    return true;
}

// A point is inside when it lies to the left of every edge. The small negative limit lets a point
// on an edge count as inside despite rounding.
bool Inside(const std::vector<Vector2>& convex, Vector2 q) {
    for (size_t i = 0; i < convex.size(); ++i) {
        Vector2 a = convex[i], b = convex[(i + 1) % convex.size()];
        if ((b.x - a.x) * (q.y - a.y) - (b.y - a.y) * (q.x - a.x) < -1e-6f) return false;
    }
    return true;
}

}  // namespace

TEST(EggOutline, PiecesAreConvexAndFitBox2D) {
    for (int corners : {8, 16, 24, 40, 64}) {
        std::vector<std::vector<Vector2>> pieces = EggOutline::Pieces(1, 1.3f, corners);
        // Up to the limit the outline must stay one fixture; above it at least two pieces are
        // needed.
        if (corners <= ConvexPieces::MAX_VERTICES)
            EXPECT_EQ(pieces.size(), 1u) << "an outline Box2D takes whole stays whole, " << corners << " corners";
        else
            EXPECT_GE(pieces.size(), 2u) << corners << " corners";
        float area = 0;
        for (const auto& piece : pieces) {
            EXPECT_LE(piece.size(), static_cast<size_t>(ConvexPieces::MAX_VERTICES));
            EXPECT_GE(piece.size(), 3u);
            EXPECT_TRUE(StrictlyConvexCounterClockwise(piece)) << corners << " corners";
            area += ConvexPieces::TwiceSignedArea(piece) / 2;
        }
        // A gap would make the sum of the areas too small and an overlap too large.
        EXPECT_NEAR(area, ConvexPieces::TwiceSignedArea(EggOutline::Points(1, 1.3f, corners)) / 2, 1e-4f)
            << "the pieces cover the outline without overlapping";
    }
}

TEST(EggOutline, UnionIsEggShapedWithTheNarrowEndUp) {
    const float width = 1.0f, height = 1.4f;
    std::vector<std::vector<Vector2>> pieces = EggOutline::Pieces(width, height);
    // The union's half width at each height, found by scanning outward.
    auto unionHalfWidth = [&](float y) {
        float x = 0;
        for (float probe = 0; probe < width; probe += 0.001f) {
            bool in = std::any_of(pieces.begin(), pieces.end(), [&](const auto& p) { return Inside(p, {probe, y}); });
            bool inMirror =
                std::any_of(pieces.begin(), pieces.end(), [&](const auto& p) { return Inside(p, {-probe, y}); });
            EXPECT_EQ(in, inMirror) << "symmetric about the up axis at y " << y;
            if (in) x = probe;
        }
        return x;
    };
    float widest = 0, widestY = 0;
    // The egg reaches from -0.7 to 0.7, so the scan stays a little short of both tips.
    for (float y = -0.65f; y <= 0.65f; y += 0.05f) {
        float w = unionHalfWidth(y);
        // The pieces have straight edges, so the width may differ slightly from the curve.
        EXPECT_NEAR(w, EggOutline::HalfWidthAt(width, height, y), 0.02f) << "y " << y;
        if (w > widest) widest = w, widestY = y;
    }
    EXPECT_NEAR(widest, width / 2, 0.01f);
    EXPECT_LT(widestY, 0) << "widest below the middle";
    for (float y : {0.2f, 0.4f, 0.6f})
        EXPECT_LT(unionHalfWidth(y), unionHalfWidth(-y) - 0.005f) << "narrower at the top, y " << y;
    // The height 0.71 is just past the tip at 0.7; a row that meets no piece leaves the half width
    // at its starting 0.
    EXPECT_EQ(unionHalfWidth(0.71f), 0) << "nothing above the head";
}

TEST(EggOutline, EggColliderInTheWorldIsTheSameOutline) {
    PhysicsWorld world;
    BodyDef def;
    def.type = BodyDef::Type::Static;
    // The body stands away from the origin, so the points below also show that the outline moves
    // with it.
    def.position = {3, 2};
    ColliderId egg = world.AddCollider(world.CreateBody(def), ColliderDef::Egg(1, 1.4f));
    EXPECT_EQ(world.GetPieceCount(egg), 1) << "an egg is one convex fixture";
    // Just inside and just outside the outline, at the bottom and the top.
    for (float y : {-0.45f, 0.45f}) {
        // The half width is taken from the formula, so 0.03 to either side of it decides between
        // inside and outside.
        float half = EggOutline::HalfWidthAt(1, 1.4f, y);
        EXPECT_EQ(world.OverlapPoint({3 + half - 0.03f, 2 + y}).size(), 1u) << y;
        EXPECT_TRUE(world.OverlapPoint({3 + half + 0.03f, 2 + y}).empty()) << y;
    }
}

TEST(ConvexPieces, HullDropsInsideTwinAndCollinearPoints) {
    // The points (1,0) and (0,1) lie on edges, (1,1) lies inside, and (2,2.001) is a near twin of
    // (2,2). What is left is a square of side 2.
    std::vector<Vector2> hull = ConvexPieces::Hull(
        {{0, 0}, {2, 0}, {1, 0}, {2, 2}, {0, 2}, {1, 1}, {2, 2.001f}, {0, 1}});
    ASSERT_EQ(hull.size(), 4u);
    EXPECT_TRUE(StrictlyConvexCounterClockwise(hull));
    // The square has area 4, hence 8. If the twin at 2.001 is the one kept, the value is 8.002,
    // which the tolerance allows.
    EXPECT_NEAR(ConvexPieces::TwiceSignedArea(hull), 8, 1e-2f);
    EXPECT_LT(ConvexPieces::Hull({{0, 0}, {1, 1}, {2, 2}}).size(), 3u) << "a line has no hull";
}

TEST(ConvexPieces, LargePolygonColliderIsSplitAndStillSolid) {
    // More than twice the corners Box2D takes in one polygon.
    const std::vector<Vector2> circle = kav::test::Ellipse(2 * ConvexPieces::MAX_VERTICES + 12, 1, 1);
    std::vector<std::vector<Vector2>> pieces = ConvexPieces::Split(ConvexPieces::Hull(circle));
    // Two pieces could hold at most twice the limit in corners, and the circle has twelve more
    // than that, so at least three are needed.
    EXPECT_GE(pieces.size(), 3u);
    for (const auto& p : pieces) EXPECT_LE(p.size(), static_cast<size_t>(ConvexPieces::MAX_VERTICES));

    kav::test::PhysicsTestWorld t;
    BodyDef def;
    def.position = {0, 3};
    BodyId wheel = t.world.CreateBody(def);
    ColliderId collider = t.world.AddCollider(wheel, ColliderDef::Polygon(circle));
    // The collider must come to the same split as the direct call above.
    EXPECT_EQ(t.world.GetPieceCount(collider), static_cast<int>(pieces.size()));
    t.Run(120);
    // The circle has radius 1, so its centre comes to rest one unit above the floor.
    EXPECT_NEAR(t.world.GetPosition(wheel).y, 1.0f, 0.05f) << "the polygon rests on the floor";
    // The wheel consists of several fixtures, but touching the floor must be reported once for the
    // collider and not once per piece.
    EXPECT_EQ(t.Of(ContactEvent::Kind::Enter).size(), 1u);
}
