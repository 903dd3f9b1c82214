// Contact events of PhysicsWorld: what a step reports and what handlers may do.

#include "PhysicsTestWorld.h"
#include "platform/physics/ConvexPieces.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace kav;
using kav::test::PhysicsTestWorld;
using Kind = ContactEvent::Kind;

namespace {

// The event seen from `self`'s side, so tests need not care about the order.
ContactEvent From(const ContactEvent& e, ColliderId self) { return e.a.collider == self ? e : e.Flipped(); }

// Counts events of whatever kind, with the two colliders in either order. Callers that care about
// the kind filter the list first or clear it beforehand.
int CountPair(const std::vector<ContactEvent>& events, ColliderId x, ColliderId y) {
    return static_cast<int>(std::count_if(events.begin(), events.end(), [&](const ContactEvent& e) {
        return (e.a.collider == x && e.b.collider == y) || (e.a.collider == y && e.b.collider == x);
    }));
}

}  // namespace

TEST(PhysicsContacts, DroppedBallReportsEnterThenStayThenExitWithPointsOnTheFloor) {
    PhysicsTestWorld t;
    BodyId ball = t.DropBall({0, 2}, 0.5f, 0, 7);
    // DropBall returns only the body. It adds a single collider, so the front one is the ball's.
    ColliderId ballCollider = t.world.GetColliders(ball).front();

    int enterStep = -1;
    // Stops on the step that reports the first event. The ball's underside falls 1.5 units in
    // about 0.55 s, some 27 steps, so 100 is a generous limit.
    for (int step = 0; step < 100 && enterStep < 0; ++step) {
        t.world.Step(kav::test::STEP);
        for (const ContactEvent& e : t.world.StepEvents()) {
            ASSERT_EQ(e.kind, Kind::Enter) << "nothing touches before the landing";
            enterStep = step;
        }
    }
    ASSERT_GE(enterStep, 0) << "the ball never landed";
    // The handler must have been given the same single event that the step listed.
    ASSERT_EQ(t.delivered.size(), 1u);

    ContactEvent enter = From(t.delivered[0], ballCollider);
    EXPECT_EQ(enter.a.bodyOwner, 7u);
    // DropBall sets the collider's owner to the body's plus one, so 7 and 8 show that the two are
    // not mixed up.
    EXPECT_EQ(enter.a.colliderOwner, 8u);
    EXPECT_EQ(enter.a.tag, "Egg");
    EXPECT_EQ(enter.b.body, t.floor);
    EXPECT_EQ(enter.b.colliderOwner, 1001u);
    EXPECT_EQ(enter.b.tag, "Ground");
    EXPECT_FALSE(enter.isTrigger);
    EXPECT_FALSE(enter.a.gone || enter.b.gone);
    ASSERT_GE(enter.pointCount, 1);
    EXPECT_NEAR(enter.points[0].y, 0.0f, 0.05f) << "contact points lie on the floor's surface";
    EXPECT_NEAR(enter.points[0].x, 0.0f, 0.05f);
    EXPECT_NEAR(enter.normal.y, -1.0f, 1e-3f) << "normal points from the ball toward the floor";
    // The relative velocity is b's minus a's. The ball lands at roughly −5.5 and the floor stands
    // still, so y comes out near +5.5.
    EXPECT_GT(enter.relativeVelocity.y, 2.0f) << "seen from the falling ball the floor comes up at it";
    EXPECT_LT(Vector2::Dot(enter.relativeVelocity, enter.normal), 0) << "closing along the normal";

    // Drops the Enter, so the five steps that follow are counted alone.
    t.delivered.clear();
    t.Run(5);
    ASSERT_EQ(t.delivered.size(), 5u) << "one Stay per step while resting";
    for (const ContactEvent& e : t.delivered) {
        EXPECT_EQ(e.kind, Kind::Stay);
        ContactEvent stay = From(e, ballCollider);
        EXPECT_EQ(stay.b.collider, t.floorCollider);
        ASSERT_GE(stay.pointCount, 1);
        EXPECT_NEAR(stay.points[0].y, 0.0f, 0.05f);
    }

    t.delivered.clear();
    // Throws the ball up fast enough to leave the floor within the three steps. An early one may
    // still report a Stay, so only the last event is required to be the Exit.
    t.world.SetLinearVelocity(ball, {0, 20});
    t.Run(3);
    ASSERT_FALSE(t.delivered.empty());
    EXPECT_EQ(t.delivered.back().kind, Kind::Exit);
    EXPECT_EQ(From(t.delivered.back(), ballCollider).b.tag, "Ground");
    EXPECT_EQ(t.Of(Kind::Exit).size(), 1u);
}

TEST(PhysicsContacts, AColliderOfSeveralPiecesIsOnePairWithTheFloor) {
    PhysicsTestWorld t;
    BodyDef def;
    def.position = {0, 1.0f};
    BodyId slab = t.world.CreateBody(def);
    // A flat ellipse of more corners than one polygon takes: cut into pieces,
    // of which several rest on the floor at once.
    ColliderId slabCollider = t.world.AddCollider(
        slab, ColliderDef::Polygon(kav::test::Ellipse(2 * ConvexPieces::MAX_VERTICES + 12, 2.0f, 0.4f)));
    // With too few pieces the test could pass without ever having several of them touch the floor.
    ASSERT_GT(t.world.GetPieceCount(slabCollider), 2);

    t.Run(80);
    // Counted per piece there would be several Enter events, and pieces that lift and touch again
    // while the slab settles would add Exit events. The pair has to hold as long as one piece
    // touches.
    EXPECT_EQ(t.Of(Kind::Enter).size(), 1u);
    EXPECT_EQ(t.Of(Kind::Exit).size(), 0u);
    // One Stay per step however many pieces rest on the floor.
    t.delivered.clear();
    t.Run(4);
    EXPECT_EQ(CountPair(t.delivered, slabCollider, t.floorCollider), 4);
}

TEST(PhysicsContacts, LayerMatrixDecidesWhetherAPairMeets) {
    // The pairs cover two different layers switched off and on, the top layer 31, and a layer set
    // against itself.
    struct Case {
        int floorLayer, ballLayer;
        bool collide;
    } cases[] = {{11, 16, false}, {11, 16, true}, {16, 31, false}, {0, 0, true}, {5, 5, false}};
    for (const Case& c : cases) {
        PhysicsTestWorld t(c.floorLayer);
        // Set as (ball, floor) and read back as (floor, ball), so a matrix that stored only one
        // direction would fail.
        t.world.SetLayerCollision(c.ballLayer, c.floorLayer, c.collide);
        EXPECT_EQ(t.world.GetLayerCollision(c.floorLayer, c.ballLayer), c.collide) << "the matrix is symmetric";
        BodyId ball = t.DropBall({0, 1}, 0.5f, c.ballLayer);
        // In 1.2 s a ball that meets no floor drops about 7 units, far below the slab, while one
        // that collides rests at its radius, 0.5. The limit of 0.4 separates the two.
        t.Run(60);
        bool rests = t.world.GetPosition(ball).y > 0.4f;
        EXPECT_EQ(rests, c.collide) << "layers " << c.floorLayer << " and " << c.ballLayer;
        EXPECT_EQ(!t.delivered.empty(), c.collide);
    }
}

TEST(PhysicsContacts, TurningALayerPairOffWhileTouchingEndsTheContact) {
    PhysicsTestWorld t(11);
    BodyId ball = t.DropBall({0, 1}, 0.5f, 16);
    t.Run(60);
    ASSERT_EQ(t.Of(Kind::Enter).size(), 1u);
    // The change has to reach a contact that already exists, not just pairs that meet afterwards.
    t.world.SetLayerCollision(11, 16, false);
    // 0.6 s of free fall takes the ball from 0.5 to about −1.3, and nothing but the lost contact
    // sets it moving again.
    t.Run(30);
    EXPECT_EQ(t.Of(Kind::Exit).size(), 1u);
    EXPECT_LT(t.world.GetPosition(ball).y, -0.5f) << "the ball falls through once the layers ignore each other";
}

TEST(PhysicsContacts, TriggerReportsButPushesNothing) {
    PhysicsTestWorld t;
    BodyDef def;
    def.type = BodyDef::Type::Static;
    def.position = {0, 3};
    BodyId coinBody = t.world.CreateBody(def);
    ColliderDef coin = ColliderDef::Circle(0.5f);
    // The coin sits on a static body right in the ball's path, so being a trigger is the one thing
    // that lets the ball through.
    coin.isTrigger = true;
    coin.tag = "Coin";
    ColliderId coinCollider = t.world.AddCollider(coinBody, coin);
    BodyId ball = t.DropBall({0, 5}, 0.25f);

    t.Run(80);
    std::vector<ContactEvent> enters = t.Of(Kind::Enter);
    ASSERT_GE(enters.size(), 2u);  // the coin, then the floor
    EXPECT_TRUE(enters[0].isTrigger);
    // A trigger overlap is reported without contact points.
    EXPECT_EQ(enters[0].pointCount, 0);
    EXPECT_EQ(CountPair(enters, coinCollider, t.world.GetColliders(ball).front()), 1);
    // Leaving the trigger on the far side ends the pair, just as with solid contacts.
    EXPECT_EQ(CountPair(t.Of(Kind::Exit), coinCollider, t.world.GetColliders(ball).front()), 1);
    EXPECT_LT(t.world.GetPosition(ball).y, 1.0f) << "the ball fell through the trigger";
}

TEST(PhysicsContacts, DestroyingABodyFromTheHandlerIsDeferredAndFlagged) {
    // A plank lands flat across two blocks: two Enter events in one step.
    // The first handler call destroys the plank; the second must still
    // arrive, saying the plank is gone, and nothing may touch freed memory.
    // Made before or after the blocks, the plank is once each side of a pair.
    for (bool plankFirst : {false, true}) {
        SCOPED_TRACE(plankFirst ? "plank made first" : "blocks made first");
        PhysicsTestWorld t;
        BodyId plank;
        ColliderId plankCollider, blocks[2];
        // Wrapped in a lambda so that the plank can be made at either of two moments, which
        // decides its side of the pair.
        auto makePlank = [&] {
            BodyDef def;
            def.position = {0, 2};
            plank = t.world.CreateBody(def);
            plankCollider = t.world.AddCollider(plank, ColliderDef::Box({1.5f, 0.1f}));
        };
        if (plankFirst) makePlank();
        for (int i = 0; i < 2; ++i) {
            BodyDef def;
            def.type = BodyDef::Type::Static;
            // The blocks span −1.9 to −0.1 and 0.1 to 1.9 with their tops at y = 1. The plank
            // reaches 1.5 to each side and so meets both at once, with a gap of 0.2 left under its
            // middle.
            def.position = {i == 0 ? -1.0f : 1.0f, 0.5f};
            blocks[i] = t.world.AddCollider(t.world.CreateBody(def), ColliderDef::Box({0.9f, 0.5f}));
        }
        if (!plankFirst) makePlank();

        std::vector<ContactEvent> seen;
        // Replaces the arena's own handler, so events go to seen and no longer to t.delivered.
        t.world.SetContactHandler([&](const ContactEvent& e) {
            seen.push_back(e);
            // Recorded above before this return, so the second event is kept although the plank is
            // already gone by then.
            if (!t.world.IsValid(plank)) return;
            t.world.DestroyBody(plank);
            EXPECT_FALSE(t.world.IsValid(plank)) << "a destroyed body reads as gone at once";
            EXPECT_FALSE(t.world.IsValid(plankCollider));
            t.world.SetLinearVelocity(plank, {1, 1});  // logged and skipped
            // Goes straight down through the plank's middle. Without the plank it passes the gap
            // between the blocks and meets the floor, so there must still be a hit.
            auto hit = t.world.RayCast({0, 5}, {0, -1}, 10);
            ASSERT_TRUE(hit.has_value());
            EXPECT_NE(hit->collider, plankCollider) << "queries no longer see it";
        });
        // Ends with the first step that delivers anything, so both events have to come from that
        // one step.
        for (int i = 0; i < 100 && seen.empty(); ++i) t.world.Step(kav::test::STEP);
        ASSERT_EQ(seen.size(), 2u) << "the plank should land on both blocks in the same step";
        EXPECT_FALSE(From(seen[0], plankCollider).a.gone);
        EXPECT_TRUE(From(seen[1], plankCollider).a.gone) << "the second event names the plank destroyed by the first";
        EXPECT_FALSE(From(seen[1], plankCollider).b.gone);
        // The floor and the two blocks remain.
        EXPECT_EQ(t.world.BodyCount(), 3) << "the plank is out of the world once delivery ended";

        seen.clear();
        t.world.Step(kav::test::STEP);
        ASSERT_EQ(seen.size(), 2u) << "both pairs end when the plank really went";
        for (const ContactEvent& e : seen) {
            EXPECT_EQ(e.kind, Kind::Exit);
            ContactEvent exit = From(e, plankCollider);
            EXPECT_TRUE(exit.a.gone);
            EXPECT_FALSE(exit.b.gone);
            EXPECT_TRUE(exit.b.collider == blocks[0] || exit.b.collider == blocks[1]);
        }
        seen.clear();
        t.world.Step(kav::test::STEP);
        // Each pair ends once; a destroyed body must not go on producing events.
        EXPECT_TRUE(seen.empty());
    }
}

TEST(PhysicsContacts, HandlerMayDestroyCollidersAndChangeBodies) {
    PhysicsTestWorld t;
    BodyId a = t.DropBall({-2, 1}, 0.5f, 0, 10);
    BodyId b = t.DropBall({2, 1}, 0.5f, 0, 20);
    t.world.SetContactHandler([&](const ContactEvent& e) {
        // What the handler does below ends contacts itself, and those Exit events must not set it
        // off again.
        if (e.kind != Kind::Enter) return;
        // The floor may be on either side of the pair, so the ball is whichever body is not the
        // floor.
        BodyId ball = e.a.body == t.floor ? e.b.body : e.a.body;
        if (ball == a) {
            t.world.DestroyCollider(t.world.GetColliders(a).front());
        } else {
            // Kinematic before it is moved, so the ball stays at height 3 instead of falling and
            // landing again.
            t.world.SetKinematic(ball, true);
            t.world.SetPosition(ball, {2, 3});
        }
        t.world.Step(kav::test::STEP);  // refused: no step inside delivery
    });
    t.Run(60);
    // Only the collider was destroyed; the body lives on without one and keeps falling.
    EXPECT_TRUE(t.world.IsValid(a));
    EXPECT_TRUE(t.world.GetColliders(a).empty());
    EXPECT_LT(t.world.GetPosition(a).y, -1.0f) << "without its collider the ball falls through";
    EXPECT_TRUE(t.world.IsKinematic(b));
    EXPECT_NEAR(t.world.GetPosition(b).y, 3.0f, 1e-4f);
}

TEST(PhysicsContacts, DisablingABodyEndsItsContactsAndEnablingBringsThemBack) {
    PhysicsTestWorld t;
    BodyId ball = t.DropBall({0, 1});
    t.Run(50);
    ASSERT_EQ(t.Of(Kind::Enter).size(), 1u);
    // Takes effect on the contact without the ball moving, so the Exit has to come from the switch
    // itself.
    t.world.SetEnabled(ball, false);
    t.Run(10);
    EXPECT_EQ(t.Of(Kind::Exit).size(), 1u);
    EXPECT_NEAR(t.world.GetPosition(ball).y, 0.5f, 0.02f) << "a disabled body does not fall";
    t.world.SetEnabled(ball, true);
    // The ball is still where it rested, so the contact must be back within two steps.
    t.Run(2);
    // The list was never cleared: one Enter from the landing and one from enabling the body again.
    EXPECT_EQ(t.Of(Kind::Enter).size(), 2u);
}
