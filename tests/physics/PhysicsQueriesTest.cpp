// Ray casts, overlap tests and the debug shape walk of PhysicsWorld.

#include "PhysicsTestWorld.h"
#include "platform/physics/ConvexPieces.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace kav;

namespace {

// The layer also yields the owner numbers in BuildWalls, so walls on the same layer share their
// owners.
struct Wall {
    float x;
    int layer;
};

// Thin static walls standing across the x axis, each its own body.
std::vector<ColliderId> BuildWalls(PhysicsWorld& world, const std::vector<Wall>& walls) {
    // Filled in the order of the given walls, which lets a test find a collider by the index of
    // its wall.
    std::vector<ColliderId> ids;
    for (const Wall& w : walls) {
        BodyDef def;
        def.type = BodyDef::Type::Static;
        def.position = {w.x, 0};
        // The body gets ten times the layer and the collider one more: layer 5 gives 50 and 51.
        def.owner = static_cast<uint64_t>(w.layer) * 10;
        // Half extents, so a wall at x has its near face at x − 0.1 and covers y from −2 to 2.
        ColliderDef shape = ColliderDef::Box({0.1f, 2});
        shape.layer = w.layer;
        shape.owner = static_cast<uint64_t>(w.layer) * 10 + 1;
        ids.push_back(world.AddCollider(world.CreateBody(def), shape));
    }
    return ids;
}

}  // namespace

TEST(PhysicsQueries, RayCastKeepsTheClosestHitOnTheMaskedLayers) {
    PhysicsWorld world;
    // Made far to near so the tree does not happen to report the nearest first.
    std::vector<ColliderId> walls = BuildWalls(world, {{9, 7}, {7, 5}, {5, 3}, {3, 11}});
    // Each mask hides more of the near walls than the one before. Without layer 11 the wall at 5
    // becomes the closest, with its face at 4.9.
    struct Case {
        uint32_t mask;
        int wall;  // index into walls, −1 for no hit
        float distance;
    } cases[] = {
        {PhysicsWorld::ALL_LAYERS, 3, 2.9f},
        {~(1u << 11), 2, 4.9f},
        {(1u << 5) | (1u << 7), 1, 6.9f},
        {1u << 7, 0, 8.9f},
        {1u << 20, -1, 0},
    };
    for (const Case& c : cases) {
        // The direction has length 2 on purpose: only its heading may count, while the reach comes
        // from the 20. A hit at 2.9 must therefore report the fraction 2.9 / 20 = 0.145.
        std::optional<RayHit> hit = world.RayCast({0, 0}, {2, 0}, 20, c.mask);
        if (c.wall < 0) {
            EXPECT_FALSE(hit.has_value());
            continue;
        }
        ASSERT_TRUE(hit.has_value()) << "mask " << c.mask;
        EXPECT_EQ(hit->collider, walls[static_cast<size_t>(c.wall)]) << "mask " << c.mask;
        EXPECT_NEAR(hit->distance, c.distance, 1e-3f);
        EXPECT_NEAR(hit->fraction, c.distance / 20, 1e-4f);
        EXPECT_NEAR(hit->point.x, c.distance, 1e-3f);
        EXPECT_NEAR(hit->normal.x, -1, 1e-4f) << "facing the origin";
        // The owner is copied into the hit, and must agree with what the world says about that
        // collider.
        EXPECT_EQ(hit->colliderOwner, world.GetOwner(hit->collider));
    }
    // The first face is at 2.9 and the ray ends at 2.5.
    EXPECT_FALSE(world.RayCast({0, 0}, {1, 0}, 2.5f).has_value()) << "the nearest wall is beyond the ray";
}

TEST(PhysicsQueries, RayCastFindsTheNearestAmongManyWhateverOrderBox2DReports) {
    PhysicsWorld world;
    std::vector<Wall> walls;
    // 7 and 24 share no factor, so the remainders run through 0 to 23 once each in a scattered
    // order: the walls are made at 2, 9, 16, 23, 6 and so on.
    for (int i = 0; i < 24; ++i) walls.push_back({2.0f + static_cast<float>((i * 7) % 24), 1});
    std::vector<ColliderId> ids = BuildWalls(world, walls);
    // Walls stand at every whole x from 2 to 25, faces 0.1 before that.
    struct Case {
        // A ray from 10.5 starts just past the wall at 10, so the next face is 11 − 0.1 = 10.9.
        // Walls behind the origin must not count.
        float fromX, nearestFace;
    } cases[] = {{0, 1.9f}, {10.5f, 10.9f}, {20.5f, 20.9f}};
    for (const Case& c : cases) {
        std::optional<RayHit> hit = world.RayCast({c.fromX, 0.5f}, {1, 0}, 40);
        ASSERT_TRUE(hit.has_value());
        EXPECT_NEAR(hit->point.x, c.nearestFace, 1e-3f) << "from " << c.fromX;
    }
}

TEST(PhysicsQueries, RayCastAllListsEachColliderOnceNearestFirst) {
    PhysicsWorld world;
    // The far wall is made first, so sorted hits come in the reverse of the order of creation.
    std::vector<ColliderId> walls = BuildWalls(world, {{9, 1}, {3, 1}});
    BodyDef def;
    def.type = BodyDef::Type::Static;
    def.position = {6, 0};
    def.angle = 90;  // the ray runs along the egg's long axis, through every piece
    BodyId eggBody = world.CreateBody(def);
    ColliderId egg = world.AddCollider(eggBody, ColliderDef::Egg(1, 1.3f));

    std::vector<RayHit> hits = world.RayCastAll({0, 0}, {1, 0}, 20);
    // The egg counts once, however many of its pieces the ray crosses.
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].collider, walls[1]);
    EXPECT_EQ(hits[1].collider, egg);
    // Of all the crossings the one nearest the origin has to be kept: half the egg's length of 1.3
    // before its centre at 6, or 5.35.
    EXPECT_NEAR(hits[1].point.x, 6 - 0.65f, 0.02f) << "where the ray enters the egg";
    EXPECT_EQ(hits[2].collider, walls[0]);
}

TEST(PhysicsQueries, RayIgnoresTheColliderHoldingItsOrigin) {
    struct Case {
        ColliderDef shape;
    } cases[] = {{ColliderDef::Circle(0.5f)},
                 {ColliderDef::Box({0.5f, 0.5f})},
                 {ColliderDef::Egg(1, 1.3f)},
                 {ColliderDef::Polygon(kav::test::Ellipse(2 * ConvexPieces::MAX_VERTICES + 12, 0.6f, 0.5f))}};
    for (const Case& c : cases) {
        PhysicsWorld world;
        // The wall's face at 3.9 lies well outside each of the shapes, so a hit on the shape
        // itself would be closer and win.
        std::vector<ColliderId> walls = BuildWalls(world, {{4, 1}});
        BodyDef def;
        def.type = BodyDef::Type::Static;
        BodyId body = world.CreateBody(def);
        world.AddCollider(body, c.shape);
        // From the centre: a polygon cut into pieces has their inner edges there, in the way.
        for (Vector2 direction : {Vector2{1, 0}, Vector2{1, 0.3f}}) {
            // The slanted ray is at y = 1.17 when it reaches the face, still within the wall's
            // height of 2.
            std::optional<RayHit> hit = world.RayCast({0, 0}, direction, 10);
            ASSERT_TRUE(hit.has_value());
            EXPECT_EQ(hit->collider, walls[0]);
        }
    }
}

TEST(PhysicsQueries, OverlapsHonourMaskAndTriggers) {
    PhysicsWorld world;
    BodyDef def;
    def.type = BodyDef::Type::Static;
    def.position = {1, 1};
    BodyId coinBody = world.CreateBody(def);
    ColliderDef coinShape = ColliderDef::Circle(0.3f);
    coinShape.isTrigger = true;
    coinShape.layer = 9;
    ColliderId coin = world.AddCollider(coinBody, coinShape);

    // The point is about 0.22 from the coin's centre, inside its radius of 0.3; the next one is
    // 0.4 away and outside.
    EXPECT_EQ(world.OverlapPoint({1.2f, 1.1f}), std::vector<ColliderId>{coin});
    EXPECT_TRUE(world.OverlapPoint({1.4f, 1}).empty());
    EXPECT_TRUE(world.OverlapPoint({1.2f, 1.1f}, ~(1u << 9)).empty());
    // The last argument leaves triggers out, and the coin is nothing else. By default they are
    // included, as the first check shows.
    EXPECT_TRUE(world.OverlapPoint({1.2f, 1.1f}, PhysicsWorld::ALL_LAYERS, false).empty());
    EXPECT_EQ(world.OverlapCircle({1.5f, 1}, 0.25f), std::vector<ColliderId>{coin});
    EXPECT_TRUE(world.OverlapCircle({1.6f, 1}, 0.25f).empty());
    // The ray runs through the coin's centre, so only the trigger flag can make it miss.
    EXPECT_FALSE(world.RayCast({0, 1}, {1, 0}, 5, PhysicsWorld::ALL_LAYERS, false).has_value());
    EXPECT_TRUE(world.RayCast({0, 1}, {1, 0}, 5).has_value());
}

TEST(PhysicsQueries, ForEachShapeGivesWorldCoordinatesAndBodyTypes) {
    PhysicsWorld world;
    BodyDef def;
    def.type = BodyDef::Type::Kinematic;
    def.position = {2, 1};
    def.angle = 90;
    BodyId body = world.CreateBody(def);
    ColliderId box = world.AddCollider(body, ColliderDef::Box({1, 0.5f}));
    // An offset of (1, 0) on a body turned by 90 degrees becomes (0, 1), which puts the circle's
    // centre at (2, 2).
    world.AddCollider(body, ColliderDef::Circle(0.25f, {1, 0}));
    BodyDef hidden;
    // Its type is left at the default, which is not kinematic, so a visit to this body would fail
    // the type check as well as the count of circles.
    hidden.enabled = false;
    world.AddCollider(world.CreateBody(hidden), ColliderDef::Circle(1));

    int polygons = 0, circles = 0;
    world.ForEachShape([&](const DebugShape& s) {
        EXPECT_EQ(s.bodyType, BodyDef::Type::Kinematic) << "disabled bodies are not drawn";
        if (s.kind == DebugShape::Kind::Polygon) {
            ++polygons;
            EXPECT_EQ(s.collider, box);
            ASSERT_EQ(s.vertexCount, 4);
            // Start values beyond the box's reach on either side, so the first vertex replaces
            // them.
            float minX = 9, maxX = -9, minY = 9, maxY = -9;
            for (int i = 0; i < s.vertexCount; ++i) {
                minX = std::min(minX, s.vertices[static_cast<size_t>(i)].x);
                maxX = std::max(maxX, s.vertices[static_cast<size_t>(i)].x);
                minY = std::min(minY, s.vertices[static_cast<size_t>(i)].y);
                maxY = std::max(maxY, s.vertices[static_cast<size_t>(i)].y);
            }
            // Turned a quarter: 1 wide and 2 tall around (2, 1).
            EXPECT_NEAR(minX, 1.5f, 1e-4f);
            EXPECT_NEAR(maxX, 2.5f, 1e-4f);
            EXPECT_NEAR(minY, 0.0f, 1e-4f);
            EXPECT_NEAR(maxY, 2.0f, 1e-4f);
        } else {
            ++circles;
            EXPECT_NEAR(s.center.x, 2, 1e-4f);
            EXPECT_NEAR(s.center.y, 2, 1e-4f) << "the offset turns with the body";
            EXPECT_FLOAT_EQ(s.radius, 0.25f);
        }
    });
    // The checks inside the callback run only if it is called, so the counts catch a walk that
    // skips a shape or visits none.
    EXPECT_EQ(polygons, 1);
    EXPECT_EQ(circles, 1);
}
