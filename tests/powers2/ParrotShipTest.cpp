// The pirate ship's cannons, timing and departure, and its bombs.

#include <gtest/gtest.h>

#include "powers/ParrotBombHandler.h"
#include "powers/PenguenKamikazeHandler.h"
#include "powers/PirateCanonHandler.h"
#include "powers/PriteShipHandler.h"
#include "powers2/PowersFixture.h"

namespace kav::test {
namespace {

class ParrotShip : public PowersFight {
protected:
    struct Finished {
        int count = 0;
        void On() { ++count; }
    } finished;

    PriteShipHandler* LaunchShip(bool isAI, float duration = 10) {
        GameObject* o = Make(PowerTemplates::PIRATE_SHIP);
        // The ship stands on the arena's floor (at −8); this one is at 0.
        o->transform.SetPosition(o->transform.position() + Vector3{0, FLOOR_TOP + 8, 0});
        ship = o->GetComponent<PriteShipHandler>();
        ship->Init(user->body(), duration, isAI);
        ship->PowerFinished.Subscribe(&finished, &Finished::On);
        return ship;
    }
    void Tap(int fingers = 1) {
        for (int i = 0; i < fingers; ++i) script.Tap(0.5f + 0.04f * static_cast<float>(i), 0.5f);
    }
    GameObject* FireBomb(Vector3 at) {
        GameObject* bomb = Make(PowerTemplates::PARROT_BOMB);
        bomb->transform.SetPosition(at);
        bomb->GetComponent<ParrotBombHandler>()->Init(user->body());
        return bomb;
    }
    PriteShipHandler* ship = nullptr;
};

TEST_F(ParrotShip, TapsInTheFirstSecondAndAHalfFireNothingThenEachTapFiresTheNextCannon) {
    MakeBothEggs();
    LaunchShip(false);
    for (int i = 0; i < 3; ++i) {  // taps at about 0.03, 0.5 and 1.0 s
        Tap();
        RunFor(0.47f);
    }
    EXPECT_EQ(ship->ShotsFired(), 0);
    RunFor(0.2f);
    Tap();
    Frames(2);
    EXPECT_EQ(ship->ShotsFired(), 1);
    EXPECT_TRUE(ship->CannonShot3);  // the stern cannon fires first
    EXPECT_FALSE(ship->CannonShot1);
    EXPECT_EQ(finished.count, 0);
}

TEST_F(ParrotShip, TheThirdShotEndsThePowerAtOnceAndTheShipIsGoneASecondLater) {
    MakeBothEggs();
    LaunchShip(false);
    Ref<GameObject> shipObject = ship->gameObject();
    RunFor(1.6f);
    Tap(3);  // several fingers down in one frame fire several cannons
    Frames(2);
    EXPECT_EQ(ship->ShotsFired(), 3);
    EXPECT_EQ(finished.count, 1);
    EXPECT_TRUE(ship->sailedAway());
    Tap();  // nothing left to fire: no second departure
    Frames(2);
    EXPECT_EQ(finished.count, 1);
    RunFor(1.1f);
    EXPECT_FALSE(shipObject);
}

TEST_F(ParrotShip, APlayerWhoNeverTapsFiresNothingAndTheShipLeavesWhenTheTimeIsUp) {
    MakeBothEggs();
    LaunchShip(false, 10);
    RunFor(9.9f);
    EXPECT_EQ(finished.count, 0);
    RunFor(0.2f);
    EXPECT_EQ(finished.count, 1);
    EXPECT_EQ(ship->ShotsFired(), 0);
}

TEST_F(ParrotShip, FadesInOverASecondAndOutWhenItSailsAway) {
    MakeBothEggs();
    LaunchShip(false);
    EXPECT_FLOAT_EQ(ship->transparency(), 0);
    RunFor(0.5f);
    EXPECT_NEAR(ship->transparency(), 0.5f, 0.05f);
    RunFor(0.6f);
    EXPECT_FLOAT_EQ(ship->transparency(), 1);
    ship->SailAway();
    RunFor(0.5f);
    EXPECT_NEAR(ship->transparency(), 0.5f, 0.05f);
}

TEST_F(ParrotShip, TheComputerFiresItsThreeShotsOnItsOwnWithinThePower) {
    MakeBothEggs();
    LaunchShip(true, 10);
    RunFor(1.4f);
    EXPECT_EQ(ship->ShotsFired(), 0);
    // Three shots come within 1.5 s plus three gaps of at most (10 − 1.5) / 3.
    while (finished.count == 0 && Time::time < 10.2f) Frames(1);
    EXPECT_EQ(finished.count, 1);
    EXPECT_EQ(ship->ShotsFired(), 3);
}

TEST_F(ParrotShip, TheParrotHopsOntoTheNextCannonToFire) {
    MakeBothEggs();
    LaunchShip(false);
    user->body()->SetKinematic(true);
    RunFor(1.6f);
    Vector3 at = ship->Cannon3->transform().position();
    Vector3 parrot = user->transform().position();
    EXPECT_NEAR(parrot.x, at.x + PriteShipHandler::CAPTAIN_OFFSET_X * ship->facing(), 1e-3);
    EXPECT_NEAR(parrot.y, at.y + PriteShipHandler::CAPTAIN_OFFSET_Y, 1e-3);
}

TEST_F(ParrotShip, ComesInOnTheSideAwayFromTheParrotsOpponent) {
    MakeBothEggs(4, -4);  // the opponent at lower x: the ship fires toward −x as built
    LaunchShip(false);
    EXPECT_EQ(ship->facing(), 1);
    EXPECT_GT(ship->transform().position().x, 0);

    TearDown();
    SetUp();
    MakeBothEggs(-4, 4);  // mirrored: the ship comes in at −x and fires toward +x
    LaunchShip(false);
    EXPECT_EQ(ship->facing(), -1);
    EXPECT_LT(ship->transform().position().x, 0);
    RunFor(1.6f);
    script.Tap(0.5f, 0.5f);
    Frames(2);
    bool towardTheOpponent = false;
    for (GameObject* o : GameObject::FindAllWithTag("Untagged"))
        if (auto* bomb = o->GetComponent<ParrotBombHandler>(); bomb && o->activeSelf())
            towardTheOpponent = o->GetComponent<Rigidbody>()->velocity().x > 0;
    EXPECT_EQ(ship->ShotsFired(), 1);
    EXPECT_TRUE(towardTheOpponent);
}

TEST_F(ParrotShip, StandsItsBombsRangeFromTheOpponentOnTheParrotsSideAndInsideTheWalls) {
    struct Case {
        float parrotX, opponentX, shipX, facing;
    } cases[] = {
        {4, -4, 7, 1},      // the opponent at lower x: the ship behind the parrot, bow toward −x
        {-4, 4, -7, -1},    // mirrored
        {12, 8, -3, -1},    // no room behind the parrot (19 is past the wall): the opponent's other side
        {-14, -9, 2, 1},    // the same at the other wall
        {0, 14.7f, 3.7f, -1},  // an opponent against the wall (its inner face at 15.5), the parrot inside it
    };
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        MakeBothEggs(c.parrotX, c.opponentX);
        LaunchShip(false);
        // (an egg by a wall settles a little off its spot)
        EXPECT_NEAR(ship->transform().position().x, c.shipX, 0.1f) << c.parrotX << " " << c.opponentX;
        EXPECT_EQ(ship->facing(), c.facing) << c.parrotX << " " << c.opponentX;
        EXPECT_EQ(ship->transform().localScale().x < 0, c.facing < 0);
    }
}

TEST_F(ParrotShip, EveryCannonsBombComesDownOnAnOpponentThatStandsStill) {
    for (float side : {1.f, -1.f}) {
        TearDown();
        SetUp();
        MakeBothEggs(4 * side, -4 * side);
        LaunchShip(false);
        user->body()->SetKinematic(true);  // the power holds the parrot
        const float health = enemy->Health();
        RunFor(1.6f);
        for (int shot = 0; shot < 3; ++shot) {
            Tap();
            RunFor(1.2f);
        }
        // (the ship itself has sailed away and is gone by now)
        EXPECT_EQ(enemy->Health(), health - 3 * 9) << side;
    }
}

TEST_F(ParrotShip, ABombPassesThroughTheParrotsOwnEggAndBurstsOnTheOther) {
    MakeBothEggs(4, -4);
    float userHealth = user->Health(), enemyHealth = enemy->Health();
    Vector3 start = user->transform().position() + Vector3{0.9f, 0.6f, 0};
    Ref<GameObject> bomb = FireBomb(start);
    RunFor(0.12f);  // through the parrot's egg
    ASSERT_TRUE(bomb);
    EXPECT_LT(bomb->transform.position().x, user->transform().position().x);
    RunFor(0.6f);
    EXPECT_FALSE(bomb);  // burst (a bomb of no pool is destroyed)
    EXPECT_EQ(user->Health(), userHealth);
    EXPECT_EQ(enemy->Health(), enemyHealth - 9);
    EXPECT_TRUE(PowersOf(enemy)->FrozenFromDizzy);
    EXPECT_EQ(UserHits(), 1);
}

TEST_F(ParrotShip, ABombMakesEvenAnImmuneEggDizzyButTakesNothingFromIt) {
    MakeBothEggs(4, -4);
    PowersOf(enemy)->PowerImmunityOn = true;
    float enemyHealth = enemy->Health();
    FireBomb(user->transform().position() + Vector3{0.9f, 0.6f, 0});
    RunFor(0.75f);
    EXPECT_EQ(enemy->Health(), enemyHealth);
    EXPECT_TRUE(PowersOf(enemy)->FrozenFromDizzy);
}

TEST_F(ParrotShip, ABombDestroysAPenguinItMeetsAndBurstsToo) {
    MakeBothEggs(8, -8);
    GameObject* penguin = Make(PowerTemplates::PENGUIN_FIGHTER);
    penguin->transform.SetPosition({2, 0.6f, 0});
    Ref<GameObject> penguinRef = penguin;
    Ref<GameObject> bomb = FireBomb({4, 0.6f, 0});
    RunFor(0.3f);
    EXPECT_FALSE(bomb);
    EXPECT_FALSE(penguinRef);
}

}  // namespace
}  // namespace kav::test
