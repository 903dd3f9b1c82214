// Bodies of PhysicsWorld: mass, impulses and forces, kinematic bodies.

#include "PhysicsTestWorld.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace kav;
using kav::test::PhysicsTestWorld;
using kav::test::STEP;

namespace {

// Gives the body exactly one collider and switches its gravity off, so a velocity read later comes
// only from what the test did to it. The angle is in degrees.
BodyId FloatingBody(PhysicsWorld& world, ColliderDef shape, float mass, float angle = 0) {
    BodyDef def;
    def.mass = mass;
    def.angle = angle;
    def.useGravity = false;
    BodyId body = world.CreateBody(def);
    world.AddCollider(body, shape);
    return body;
}

}  // namespace

// Each case picks a density whose natural mass differs from the set one, so a body that still used
// density would show a wrong speed. For mass 0.5 the impulse (3, −6) must give (6, −12).
TEST(PhysicsBodies, ImpulseChangesVelocityByImpulseOverTheSetMass) {
    // The densities would give Box2D masses of 0.785, 62.8, 4 and 0 (a
    // trigger); the set mass wins every time.
    struct Case {
        ColliderDef shape;
        float density, mass;
    } cases[] = {
        {ColliderDef::Circle(0.5f), 1, 2},
        {ColliderDef::Circle(2.0f), 5, 0.5f},
        {ColliderDef::Box({1, 1}), 1, 8},
        {ColliderDef::Egg(1, 1.3f), 0, 3},
    };
    for (Case& c : cases) {
        PhysicsWorld world;
        // Must be written before the collider is added, since the shape definition is what carries
        // the density into the world. That is why the loop takes its cases by non-const reference.
        c.shape.density = c.density;
        BodyId body = FloatingBody(world, c.shape, c.mass);
        EXPECT_FLOAT_EQ(world.GetMass(body), c.mass);
        world.AddImpulse(body, {3, -6});
        // Read without a step in between: an impulse has to show in the velocity at once.
        Vector2 v = world.GetLinearVelocity(body);
        EXPECT_NEAR(v.x, 3 / c.mass, 1e-4f) << "mass " << c.mass;
        EXPECT_NEAR(v.y, -6 / c.mass, 1e-4f) << "mass " << c.mass;
    }
}

TEST(PhysicsBodies, MassSurvivesNewCollidersAndTheKinematicRoundTrip) {
    PhysicsWorld world;
    BodyId body = FloatingBody(world, ColliderDef::Circle(0.5f), 4);
    // Half extents 0.2 give an area of 0.16, so at density 10 the box alone would weigh 1.6 by
    // density. The second argument puts it one unit to the right of the body's origin.
    ColliderDef extra = ColliderDef::Box({0.2f, 0.2f}, {1, 0});
    extra.density = 10;
    world.AddCollider(body, extra);
    // Going kinematic and back is a point where a mass could be recomputed from the shapes; the
    // set 4 has to outlive it.
    world.SetKinematic(body, true);
    world.SetKinematic(body, false);
    world.SetMass(body, -1);  // refused, logged
    // An assert, because the speeds below are worked out from this mass: 8 / 4 = 2.
    ASSERT_FLOAT_EQ(world.GetMass(body), 4);
    world.AddImpulse(body, {8, 0});
    EXPECT_NEAR(world.GetLinearVelocity(body).x, 2.0f, 1e-4f);
    EXPECT_GT(world.GetCenterOfMass(body).x, 0.1f) << "the dense box pulls the centre of mass its way";

    world.SetMass(body, 16);
    // Impulses add to the speed already there: 2 from before plus 16 / 16 = 1 makes 3. With the
    // old mass of 4 it would be 6.
    world.AddImpulse(body, {16, 0});
    EXPECT_NEAR(world.GetLinearVelocity(body).x, 3.0f, 1e-4f);
}

TEST(PhysicsBodies, EggCentreOfMassSitsBelowItsMiddle) {
    PhysicsWorld world;
    BodyId egg = FloatingBody(world, ColliderDef::Egg(1, 1.3f), 2);
    // The egg is symmetric left to right, so only y may leave the middle.
    EXPECT_NEAR(world.GetCenterOfMass(egg).x, 0, 1e-4f);
    EXPECT_LT(world.GetCenterOfMass(egg).y, -0.01f) << "the fuller bottom holds more of the mass";
}

TEST(PhysicsBodies, RelativeImpulseAndForceFollowTheBodysUp) {
    // At angle θ the body's up is (−sin θ, cos θ).
    for (float angle : {0.0f, 30.0f, 90.0f, 180.0f, 270.0f, -45.0f}) {
        // A new world for each angle keeps one case's speed and rotation out of the next.
        PhysicsWorld world;
        BodyId body = FloatingBody(world, ColliderDef::Egg(1, 1.3f), 2, angle);
        world.AddRelativeImpulse(body, {0, 2 * 5.0f});  // mass × speed 5 along up
        // For 90 degrees up is (−1, 0), so the impulse of 10 on mass 2 must give a velocity of
        // (−5, 0).
        Vector2 up{-std::sin(angle * DEG2RAD), std::cos(angle * DEG2RAD)};
        Vector2 v = world.GetLinearVelocity(body);
        EXPECT_NEAR(v.x, 5 * up.x, 1e-3f) << angle;
        EXPECT_NEAR(v.y, 5 * up.y, 1e-3f) << angle;

        // Clears the speed left by the impulse, so the velocity after the step belongs to the
        // force alone.
        world.SetLinearVelocity(body, {});
        world.AddRelativeForce(body, {2 * 10.0f, 0});  // along the body's right: (cos θ, sin θ)
        // A force only turns into speed over a step: 20 / mass 2 = 10, times 0.02 s, gives 0.2
        // along the body's right.
        world.Step(STEP);
        v = world.GetLinearVelocity(body);
        EXPECT_NEAR(v.x, 10 * STEP * std::cos(angle * DEG2RAD), 1e-3f) << angle;
        EXPECT_NEAR(v.y, 10 * STEP * std::sin(angle * DEG2RAD), 1e-3f) << angle;
    }
}

TEST(PhysicsBodies, PositiveTorqueTurnsCounterClockwise) {
    PhysicsWorld world;
    BodyId body = FloatingBody(world, ColliderDef::Egg(1, 1.3f), 2, 10);
    for (int i = 0; i < 10; ++i) {
        // Added again before each step, so the torque acts through all ten of them.
        world.AddTorque(body, 3);
        world.Step(STEP);
    }
    EXPECT_GT(world.GetAngularVelocity(body), 0);
    // The body started at 10 degrees, so it has to have turned at least half a degree
    // counter-clockwise.
    EXPECT_GT(world.GetAngle(body), 10.5f);

    // The spin is zeroed first; otherwise what the torque built up could outweigh the small
    // negative impulse and hide its sign.
    world.SetAngularVelocity(body, 0);
    world.AddAngularImpulse(body, -1);
    EXPECT_LT(world.GetAngularVelocity(body), 0);

    world.SetAngularVelocity(body, 90);
    // One long step of half a second, over which any damping of the spin would show.
    world.Step(0.5f);
    EXPECT_NEAR(world.GetAngularVelocity(body), 90, 1e-3f) << "degrees per second in and out";
}

// The expected speed is force × (1 − distance / radius) / mass: 25 at distance 0.5, 15 at 1.5 and
// 1 at 2.9. At 3.1 the bare formula would give −1, a pull toward the blast, so the cutoff at the
// radius matters.
TEST(PhysicsBodies, ExplosionFallsOffLinearlyAndStopsAtItsRadius) {
    const float force = 60, radius = 3, mass = 2;
    struct Case {
        float distance, expectedSpeed;
    } cases[] = {
        {0.5f, force * (1 - 0.5f / radius) / mass},
        {1.5f, force * 0.5f / mass},
        {2.9f, force * (1 - 2.9f / radius) / mass},
        {3.0f, 0},
        {3.1f, 0},
    };
    for (const Case& c : cases) {
        PhysicsWorld world;
        BodyId piece = FloatingBody(world, ColliderDef::Circle(0.1f), mass);
        // The distance counts to the piece's centre, not its edge: at 3.0 the circle of radius 0.1
        // still reaches in to 2.9, yet it must get nothing.
        world.SetPosition(piece, {c.distance, 0});
        // The final true asks for an impulse, which is why the velocity can be read without a
        // step. The 0 before it leaves the blast's origin where it is.
        world.AddExplosionForce(piece, force, {0, 0}, radius, 0, true);
        Vector2 v = world.GetLinearVelocity(piece);
        EXPECT_NEAR(v.x, c.expectedSpeed, 1e-3f) << "distance " << c.distance;
        EXPECT_NEAR(v.y, 0, 1e-4f) << "straight away from the blast";
    }
}

TEST(PhysicsBodies, ExplosionForceActsOverAStepAndUpwardsModifierLifts) {
    PhysicsWorld world;
    BodyId piece = FloatingBody(world, ColliderDef::Circle(0.1f), 2);
    world.SetPosition(piece, {1, 0});
    // The last argument is left out here, which makes the push a force.
    world.AddExplosionForce(piece, 60, {0, 0}, 0 /* no falloff */, 1);
    EXPECT_EQ(world.GetLinearVelocity(piece), Vector2{}) << "a force waits for the step";
    world.Step(STEP);
    Vector2 v = world.GetLinearVelocity(piece);
    // Pushed from (0, −1): along (1, 1)/√2, full 60 / mass 2 for one step.
    EXPECT_NEAR(v.x, 30 * STEP / std::sqrt(2.0f), 1e-3f);
    // 30 × 0.02 = 0.6 of speed, split evenly over both axes to about 0.424 each.
    EXPECT_NEAR(v.y, 30 * STEP / std::sqrt(2.0f), 1e-3f);
}

TEST(PhysicsBodies, KinematicBodyIgnoresGravityAndIsNotPushed) {
    PhysicsTestWorld t;
    BodyDef def;
    def.type = BodyDef::Type::Kinematic;
    def.position = {0, 3};
    BodyId shelf = t.world.CreateBody(def);
    t.world.AddCollider(shelf, ColliderDef::Box({1, 0.2f}));
    BodyId ball = t.DropBall({0, 6}, 0.3f, 0, 1, 50);  // heavy and fast when it lands
    // At 15 units per second the ball covers 0.3 in a step, and its weight of 50 would shift the
    // shelf if the shelf could be pushed at all.
    t.world.SetLinearVelocity(ball, {0, -15});

    t.Run(60);
    // Compared exactly: a kinematic body with no velocity must not drift even by rounding.
    EXPECT_EQ(t.world.GetPosition(shelf), (Vector2{0, 3}));
    EXPECT_EQ(t.world.GetLinearVelocity(shelf), Vector2{});
    EXPECT_NEAR(t.world.GetPosition(ball).y, 3.2f + 0.3f, 0.05f) << "the ball rests on the shelf";
    // A second Enter would mean that the ball bounced off or got past the shelf to the floor.
    EXPECT_TRUE(t.Of(ContactEvent::Kind::Enter).size() == 1u) << "dynamic against kinematic reports contacts";
}

TEST(PhysicsBodies, TurningKinematicStopsTheBodyWhereItIs) {
    PhysicsTestWorld t;
    BodyId ball = t.DropBall({0, 5});
    t.Run(10);
    // Ten steps of 0.02 s under gravity 10 bring the ball to about −2, so there is real speed for
    // the switch to take away.
    ASSERT_LT(t.world.GetLinearVelocity(ball).y, -1.0f);
    Vector2 at = t.world.GetPosition(ball);
    t.world.SetKinematic(ball, true);
    t.Run(20);
    // Any speed kept through the switch would have moved the ball during these 20 steps.
    EXPECT_EQ(t.world.GetPosition(ball), at);
    t.world.SetKinematic(ball, false);
    // Two seconds; the fall from about 4.8 to rest height takes just under one, which leaves time
    // to settle.
    t.Run(100);
    EXPECT_NEAR(t.world.GetPosition(ball).y, 0.5f, 0.02f) << "dynamic again, it falls to the floor";
}

TEST(PhysicsBodies, MoveKinematicReachesThePoseInOneStepAndPushesOnItsWay) {
    PhysicsTestWorld t;
    BodyDef def;
    def.type = BodyDef::Type::Kinematic;
    // The pusher's right face starts at −1.5 and the ball's left edge at −0.5, so about the first
    // ten moves of 0.1 cross the gap and the rest push.
    def.position = {-2, 0.5f};
    BodyId pusher = t.world.CreateBody(def);
    t.world.AddCollider(pusher, ColliderDef::Box({0.5f, 0.5f}));
    BodyId ball = t.DropBall({0, 0.5f});

    for (int i = 1; i <= 20; ++i) {
        // The target is computed from the start each time rather than from the last position, so
        // an error in one step cannot hide in the next.
        t.world.MoveKinematic(pusher, {-2.0f + 0.1f * static_cast<float>(i), 0.5f}, 0);
        t.world.Step(STEP);
        ASSERT_NEAR(t.world.GetPosition(pusher).x, -2.0f + 0.1f * static_cast<float>(i), 1e-5f);
        ASSERT_EQ(t.world.GetLinearVelocity(pusher), Vector2{}) << "the move lasts one step";
    }
    // After the last move the pusher is centred on 0 with its face at 0.5, and the ball has to
    // have been driven ahead of it from x = 0.
    EXPECT_GT(t.world.GetPosition(ball).x, 0.4f) << "the ball was pushed along";

    // Unlike MoveKinematic, this takes effect without a step.
    t.world.SetTransform(pusher, {5, 5}, 45);
    EXPECT_EQ(t.world.GetPosition(pusher), (Vector2{5, 5}));
    EXPECT_NEAR(t.world.GetAngle(pusher), 45, 1e-4f);
}

TEST(PhysicsBodies, GravityCanBeSwitchedOffAndScaled) {
    PhysicsWorld world({0, -10});
    BodyDef def;
    BodyId body = world.CreateBody(def);
    world.AddCollider(body, ColliderDef::Circle(0.5f));
    world.SetGravityEnabled(body, false);
    // Must be stored without bringing gravity back: if it took effect now, the next step would
    // already give the body −0.4.
    world.SetGravityScale(body, 2);  // remembered for when gravity comes back
    world.Step(STEP);
    EXPECT_EQ(world.GetLinearVelocity(body), Vector2{});
    world.SetGravityEnabled(body, true);
    world.Step(STEP);
    EXPECT_NEAR(world.GetLinearVelocity(body).y, -20 * STEP, 1e-4f);
}

TEST(PhysicsBodies, StaleIdsAreRefusedEvenWhenTheSlotIsReused) {
    PhysicsWorld world;
    BodyId first = world.CreateBody({});
    ColliderId firstCollider = world.AddCollider(first, ColliderDef::Circle(0.5f));
    world.DestroyBody(first);
    BodyDef def;
    // A non-zero owner, so that the 0 read through the stale id cannot be mistaken for the new
    // body's.
    def.owner = 99;
    BodyId second = world.CreateBody(def);
    // The checks below mean something only if both ids share an index; then nothing but the rest
    // of the id tells them apart.
    EXPECT_EQ(second.index, first.index) << "the slot is reused";
    EXPECT_FALSE(world.IsValid(first));
    EXPECT_FALSE(world.IsValid(firstCollider));
    EXPECT_EQ(world.GetOwner(first), 0u);
    EXPECT_EQ(world.GetOwner(second), 99u);
    // An id matched by its index alone would hand this impulse to the second body.
    world.AddImpulse(first, {100, 0});
    EXPECT_EQ(world.GetLinearVelocity(second), Vector2{});
    EXPECT_FALSE(world.IsValid(BodyId{}));
    EXPECT_TRUE(world.AddCollider(second, ColliderDef::Circle(0)).IsNull()) << "a shape without area is refused";
}
