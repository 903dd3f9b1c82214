// The owl, parrot, penguin, duck and chameleon powers on real eggs: what
// each sets while it runs, when it ends, and that it leaves both eggs free.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "powers/DuckTargetObject.h"
#include "powers/PenguenKamikazeHandler.h"
#include "powers/PriteShipHandler.h"
#include "powers2/PowersFixture.h"

namespace kav::test {
namespace {

// A typical test places two eggs with Arena, starts one egg's power with Fire, steps the game with
// RunFor and ends with ExpectFree on both eggs, so a flag that a finished power leaves set makes
// the test fail.
class PowerFlags : public PowersFight {
protected:
    // Starts the power directly on the egg's controller, with no input needed. The controller is
    // used without a null check, so Arena or MakeBothEggs must have run first, since they attach
    // it.
    EggSuperPowerController* Fire(EggController* egg) {
        EggSuperPowerController* c = PowersOf(egg);
        c->PlaySuperPowerHelper();
        return c;
    }
    void TapAt(Vector3 world) {
        Vector2 px = OnScreen(world);
        script.Tap(px.x / SCREEN_W, px.y / SCREEN_H);
    }
    // The tag alone is not relied on, so the component decides what counts as a penguin. The list
    // keeps the order of FindAllWithTag, and the test of the penguins' places matches it by index
    // to its expected offsets.
    static std::vector<PenguenKamikazeHandler*> Penguins() {
        std::vector<PenguenKamikazeHandler*> out;
        for (GameObject* o : GameObject::FindAllWithTag("SuperPowerEgg"))
            if (auto* p = o->GetComponent<PenguenKamikazeHandler>()) out.push_back(p);
        return out;
    }
    static int DucksFlying() {
        int n = 0;
        for (GameObject* o : GameObject::FindAllWithTag("Untagged"))
            if (o->GetComponent<DuckTargetObject>()) ++n;
        return n;
    }
};

// ---- owl ------------------------------------------------------------------------

TEST_F(PowerFlags, ThePlayersOwlDressesBothEggsForTheNightAndStrikesOnce) {
    Arena(RaceTypes::Owl, RaceTypes::Chicken);
    // Taken by value before the power starts, because the power changes the materials on these
    // same renderers and a reference would follow the change.
    const Material ownLook = Shell(user)->material(), enemyLook = Shell(enemy)->material();
    // A known health makes the strike an exact figure: 200 - 24 = 176.
    enemy->MaxHealth = 200;
    enemy->SetHealth(200);
    EggSuperPowerController* owl = Fire(user);
    EXPECT_TRUE(EggSuperPowerController::PowerActive);
    EXPECT_TRUE(owl->PowerImmunityOn);
    EXPECT_TRUE(PowersOf(enemy)->LostAIMode);
    EXPECT_EQ(Shell(user)->material().color, owl->OwlMaterial.color);
    EXPECT_EQ(Shell(enemy)->material().color, PowersOf(enemy)->OwlMaterial.color);
    EXPECT_GT(Shell(enemy)->sortingOrder, EggTemplates::SHELL_SORTING_ORDER);  // seen over the darkness

    // The strike has landed by 9.5 seconds. The next step goes to 10.2, past the end of the night,
    // and the health is compared again to show that ending the power takes nothing more.
    RunFor(9.5f);
    EXPECT_EQ(enemy->Health(), 200 - 24);
    RunFor(0.7f);
    EXPECT_FALSE(EggSuperPowerController::PowerActive);
    EXPECT_EQ(enemy->Health(), 200 - 24);  // once, however many eyes struck
    EXPECT_EQ(Shell(user)->material().color, ownLook.color);
    EXPECT_EQ(Shell(enemy)->material().mainTexture, enemyLook.mainTexture);
    EXPECT_EQ(Shell(enemy)->sortingOrder, EggTemplates::SHELL_SORTING_ORDER);
    ExpectFree(user);
    ExpectFree(enemy);
}

TEST_F(PowerFlags, AnEggHitInTheNightFlashesBackToItsMoonlightAndAfterTheNightToItsOwnColour) {
    Arena(RaceTypes::Owl, RaceTypes::Chicken);
    const Color own = Shell(enemy)->material().color;
    enemy->MaxHealth = 200;
    enemy->SetHealth(200);
    EggSuperPowerController* owl = Fire(user);
    RunFor(1);
    enemy->SetReducedHealth(190);
    RunFor(1);  // the flash is over
    // Both flags must be down before the colour means anything, since a shell still in its flash
    // would be somewhere between two colours. The tolerance below allows for a fade that stops
    // very near its target.
    EXPECT_FALSE(enemy->shouldChangeColorAsHit);
    EXPECT_FALSE(enemy->shouldChangeColorToDefault);
    EXPECT_NEAR(Shell(enemy)->material().color.r, owl->OwlMaterial.color.r, 0.05f);
    EXPECT_NEAR(Shell(enemy)->material().color.b, owl->OwlMaterial.color.b, 0.05f);

    // Hit again just before the night ends: the flash fades to the egg's own colour.
    RunFor(7.9f);
    // This hit comes at 1 + 1 + 7.9 = 9.9 seconds, and the two seconds after it run to 11.9, so
    // the flash starts in the night and finishes after it. The health is lowered from its current
    // value because the owl's own strike may already have reduced it.
    enemy->SetReducedHealth(enemy->Health() - 5);
    RunFor(2);
    EXPECT_FALSE(EggSuperPowerController::PowerActive);
    EXPECT_NEAR(Shell(enemy)->material().color.r, own.r, 0.05f);
    EXPECT_NEAR(Shell(enemy)->material().color.g, own.g, 0.05f);
    EXPECT_NEAR(Shell(enemy)->material().color.b, own.b, 0.05f);
    // Compared exactly, unlike the shell: the stored colour has to be the egg's own again, not
    // merely close to it.
    EXPECT_EQ(enemy->colorInitial, own);
}

TEST_F(PowerFlags, TheComputersOwlVanishesIntoTheNightAndComesBack) {
    Arena(RaceTypes::Chicken, RaceTypes::Owl);
    EggSuperPowerController* owl = Fire(enemy);
    // The computer's owl has its shell renderer switched off, where the player's owl is
    // recoloured. The other egg is treated alike in both cases: it gets its owl material and
    // LostAIMode, even when it is the player's.
    EXPECT_FALSE(Shell(enemy)->enabled());
    EXPECT_FALSE(owl->JumpEffectsActive);
    EXPECT_TRUE(PowersOf(user)->LostAIMode);
    EXPECT_EQ(Shell(user)->material().color, PowersOf(user)->OwlMaterial.color);
    RunFor(10.2f);
    EXPECT_TRUE(Shell(enemy)->enabled());
    ExpectFree(user);
    ExpectFree(enemy);
}

// ---- parrot -----------------------------------------------------------------------

TEST_F(PowerFlags, TheParrotIsHeldAndShieldedOnItsShipAndTheThirdShotEndsThePower) {
    Arena(RaceTypes::Parrot, RaceTypes::Chicken);
    EggSuperPowerController* parrot = Fire(user);
    EXPECT_TRUE(parrot->PowerImmunityOn);
    EXPECT_TRUE(parrot->FrozenFromPower);
    EXPECT_TRUE(parrot->ShildEffectOn);
    EXPECT_TRUE(user->body()->isKinematic());
    EXPECT_TRUE(parrot->EyePatchPrefInstance);
    EXPECT_TRUE(PowersOf(enemy)->LostAIMode);
    ASSERT_TRUE(parrot->PriteHandler);

    // The first tap comes after 1.6 seconds and the others 0.3 apart. PowerActive is checked
    // before each tap, so a power that ended after one or two shots would fail. The last check
    // comes at 1.6 + 3 * 0.3 = 2.5 seconds.
    RunFor(1.6f);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(EggSuperPowerController::PowerActive);
        script.Tap(0.5f, 0.5f);
        RunFor(0.3f);
    }
    EXPECT_FALSE(EggSuperPowerController::PowerActive);
    EXPECT_FALSE(parrot->FrozenFromPower);
    EXPECT_FALSE(parrot->EyePatchPrefInstance);
    EXPECT_TRUE(parrot->PowerImmunityOn);  // one more second while it drops back
    // ExpectFree also requires PowerImmunityOn to be clear, so it can't be called until that last
    // second has passed.
    RunFor(1.0f);
    ExpectFree(user);
    ExpectFree(enemy);
}

TEST_F(PowerFlags, TheComputersParrotShootsByItselfAndLetsGoWhenItsShipLeaves) {
    Arena(RaceTypes::Chicken, RaceTypes::Parrot);
    Fire(enemy);
    // No touch is scripted, so the power has to run its course unaided. The further second leaves
    // time for an immunity that outlasts it, as the player's parrot has.
    RunFor(10.2f);
    EXPECT_FALSE(EggSuperPowerController::PowerActive);
    RunFor(1.0f);
    ExpectFree(user);
    ExpectFree(enemy);
}

// ---- penguin ----------------------------------------------------------------------

TEST_F(PowerFlags, PenguinsComeOutAlternatelyRightAndLeftEachPairFartherOut) {
    // The eggs stand 14 apart so that the penguins come up clear of the enemy: the farthest on
    // that side is at 2 - 6.6 = -4.6, still 7.4 from the egg at -12. A penguin touching the enemy
    // would explode and spoil the count of six at the end.
    Arena(RaceTypes::Penguin, RaceTypes::Chicken, 2, -12);
    const float eggX = user->transform().position().x;
    EggSuperPowerController* penguin = Fire(user);
    EXPECT_TRUE(penguin->FrozenFromPower);
    std::vector<PenguenKamikazeHandler*> out = Penguins();
    ASSERT_EQ(out.size(), 6u);
    // Even indexes go towards +x and odd ones towards -x, and each pair adds 2.2: index 4 is in
    // the third pair, so 3 * 2.2 = 6.6.
    const float offsets[] = {2.2f, -2.2f, 4.4f, -4.4f, 6.6f, -6.6f};
    for (size_t i = 0; i < out.size(); ++i) {
        // Raised 2 above the ground under the egg, starting 4 below that.
        Vector3 p = out[i]->transform().position();
        EXPECT_NEAR(p.x, eggX + offsets[i], 1e-3) << "penguin " << i;
        EXPECT_NEAR(p.y, FLOOR_TOP + 2 - 4, 1e-3) << "penguin " << i;
    }
    RunFor(2.0f);
    EXPECT_TRUE(EggSuperPowerController::PowerActive);
    RunFor(0.2f);
    EXPECT_FALSE(EggSuperPowerController::PowerActive);  // over while penguins still come out
    ExpectFree(user);
    // The penguins outlive the power that made them, so its end must not remove them.
    EXPECT_EQ(Penguins().size(), 6u);
}

TEST_F(PowerFlags, TheComputersPenguinsComeOutInTheEnemyLook) {
    Arena(RaceTypes::Chicken, RaceTypes::Penguin, 12, -2);
    Fire(enemy);
    // Looked at before any frame runs, so side and skin must already be set when Fire returns.
    for (PenguenKamikazeHandler* p : Penguins()) {
        EXPECT_FALSE(p->isUserPenguin());
        EXPECT_EQ(p->gameObject()->GetComponentInChildren<MeshRenderer>()->material().mainTexture,
                  PowerTemplates::PENGUIN_ENEMY_SKIN);
    }
    RunFor(2.2f);
    ExpectFree(enemy);
    ExpectFree(user);
}

// ---- duck ---------------------------------------------------------------------------

TEST_F(PowerFlags, TheDuckSendsADuckWhereThePlayerTapsAndOneForAHeldFinger) {
    Arena(RaceTypes::Duck, RaceTypes::Chicken);
    EggSuperPowerController* duck = Fire(user);
    EXPECT_TRUE(duck->DuckPowerActive);
    EXPECT_TRUE(duck->ShildEffectOn);
    EXPECT_TRUE(user->body()->isKinematic());
    EXPECT_TRUE(PowersOf(enemy)->LostAIMode);
    RunFor(1.2f);  // settled, and past the first shot time
    // The script takes positions as fractions of the screen, so the pixels are divided by its
    // size.
    Vector2 px = OnScreen(enemy->transform().position());
    script.Down(px.x / SCREEN_W, px.y / SCREEN_H);
    RunFor(0.5f);  // a finger held down is one touch that began once
    EXPECT_EQ(DucksFlying(), 1);
    script.Up();
    // Read while the duck is still on its way, so the loss of 2 below is that one duck's hit.
    float before = enemy->Health();
    RunFor(1.5f);
    EXPECT_EQ(enemy->Health(), before - 2);
    // 1.2 + 0.5 + 1.5 = 3.2 seconds have already run, so this step ends at 7.1, just past the
    // seven seconds the power lasts.
    RunFor(7 - 3.2f + 0.1f);
    EXPECT_FALSE(EggSuperPowerController::PowerActive);
    ExpectFree(user);
    ExpectFree(enemy);
}

TEST_F(PowerFlags, TheComputersDucksRainOnWhereThePlayerWas) {
    Arena(RaceTypes::Chicken, RaceTypes::Duck);
    PowersOf(enemy)->AIDiff = 1;
    const float before = user->Health();
    Fire(enemy);
    RunFor(7.1f);
    // Only some loss is required, not an amount, so the test doesn't depend on how many ducks hit.
    EXPECT_LT(user->Health(), before);
    EXPECT_FALSE(EggSuperPowerController::PowerActive);
    ExpectFree(user);
    ExpectFree(enemy);
}

// ---- chameleon ------------------------------------------------------------------------

TEST_F(PowerFlags, AChameleonBlowOfExactlyOneDoesNotEndThePowerOneOfTwoDoes) {
    Arena(RaceTypes::Chameleon, RaceTypes::Chicken);
    const Material own = Shell(user)->material();
    EggSuperPowerController* chameleon = Fire(user);
    EXPECT_EQ(Shell(user)->material().color, chameleon->CharmelionMaterial.color);
    EXPECT_TRUE(PowersOf(enemy)->LostAIMode);

    // Fractions of a blow are dropped, so 1.5 counts as 1 and 2.5 as 2. A loss of 1 leaves the
    // power running; the loss of 2 ends it.
    enemy->healthReduce({1.5f, enemy->transform().position()});  // takes 1 point
    EXPECT_TRUE(EggSuperPowerController::PowerActive);
    EXPECT_FALSE(PowersOf(enemy)->FrozenFromDizzy);

    enemy->healthReduce({2.5f, enemy->transform().position()});  // takes 2
    // No frame runs between the blow and these checks: the power ends, the victim turns dizzy and
    // the old look returns inside healthReduce itself.
    EXPECT_FALSE(EggSuperPowerController::PowerActive);
    EXPECT_TRUE(PowersOf(enemy)->FrozenFromDizzy);
    EXPECT_FALSE(PowersOf(enemy)->LostAIMode);
    EXPECT_EQ(Shell(user)->material().color, own.color);
    EXPECT_TRUE(chameleon->PowerImmunityOn);  // as long as its victim is dizzy
    // Together the two steps place the end of the immunity between 3.9 and 4.1 seconds after the
    // blow.
    RunFor(3.9f);
    EXPECT_TRUE(chameleon->PowerImmunityOn);
    RunFor(0.2f);
    ExpectFree(user);
    ExpectFree(enemy);
}

TEST_F(PowerFlags, AChameleonThatNeverStrikesReappearsWithNoDizzinessAndNoImmunity) {
    Arena(RaceTypes::Chicken, RaceTypes::Chameleon);
    EggSuperPowerController* chameleon = Fire(enemy);
    EXPECT_FALSE(Shell(enemy)->enabled());
    EXPECT_FALSE(chameleon->JumpEffectsActive);
    // The unused power runs out between 4.9 and 5.1 seconds.
    RunFor(4.9f);
    EXPECT_TRUE(EggSuperPowerController::PowerActive);
    RunFor(0.2f);
    EXPECT_FALSE(EggSuperPowerController::PowerActive);
    EXPECT_TRUE(Shell(enemy)->enabled());
    EXPECT_FALSE(PowersOf(user)->FrozenFromDizzy);
    // Checked with no further wait: with no dizzy victim there is no immunity to outlast the
    // power.
    ExpectFree(enemy);
    ExpectFree(user);
}

}  // namespace
}  // namespace kav::test

namespace kav::test {
namespace {

TEST_F(PowerFlags, PenguinsComingOutDoNotThrowAnEggStandingWhereTheyAreMade) {
    // A new penguin first appears at the origin before it is sent into the earth, so the egg
    // standing there overlaps it for that moment.
    Arena(RaceTypes::Penguin, RaceTypes::Chicken, 6, 0);  // the other egg at the origin
    Vector3 before = enemy->transform().position();
    Fire(user);
    Frames(3);
    EXPECT_LT(Vector3::Distance(enemy->transform().position(), before), 0.05f);
    // Speed is checked as well as distance, since a push may show in the velocity before the egg
    // has moved far.
    EXPECT_LT(enemy->body()->velocity().Magnitude(), 0.5f);
}

}  // namespace
}  // namespace kav::test
