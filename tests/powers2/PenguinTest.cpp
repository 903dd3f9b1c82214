// The kamikaze penguins on their own: rising, righting, hopping, exploding.

#include <gtest/gtest.h>

#include <cmath>

#include "platform/audio/Audio.h"
#include "platform/audio/HeadlessAudioBackend.h"
#include "powers/PenguenKamikazeHandler.h"
#include "powers2/PowersFixture.h"

namespace kav::test {
namespace {

class Penguins : public PowersFight {
protected:
    /// A penguin of `owner`, out of the earth and standing on the floor at x.
    PenguenKamikazeHandler* PenguinOnFloor(EggController* owner, float x) {
        GameObject* o = Make(PowerTemplates::PENGUIN_FIGHTER);
        auto* p = o->GetComponent<PenguenKamikazeHandler>();
        p->RaiseFromEarth(owner->body(), {x, FLOOR_TOP + 0.6f, 0}, 0, owner->isUserEgg);
        RunFor(0.85f);  // up and released
        RunFor(1.0f);   // lands
        return p;
    }
    static void KeepHighest(PenguenKamikazeHandler* p, float& top) { top = std::max(top, p->transform().position().y); }
};

TEST_F(Penguins, RisesFromFourUnitsBelowAndIsReleasedAfterItsDelay) {
    MakeBothEggs();
    GameObject* o = Make(PowerTemplates::PENGUIN_FIGHTER);
    auto* p = o->GetComponent<PenguenKamikazeHandler>();
    p->RaiseFromEarth(user->body(), {0, 2, 0}, 0.5f, true);
    EXPECT_FLOAT_EQ(o->transform.position().y, -2);
    EXPECT_TRUE(p->rigidBody->isKinematic());
    RunFor(1.25f);
    EXPECT_FALSE(p->runUpdate);
    EXPECT_NEAR(o->transform.position().y, 2, 0.05f);
    RunFor(0.1f);
    EXPECT_TRUE(p->runUpdate);
    EXPECT_FALSE(p->rigidBody->isKinematic());
}

TEST_F(Penguins, RightsItselfOnTheGround) {
    MakeBothEggs(3, -8);  // its owner near: it only rights itself
    PenguenKamikazeHandler* p = PenguinOnFloor(user, 0);
    EXPECT_TRUE(p->OnGround);
    p->transform().SetRotationZ(40);
    RunFor(2.0f);
    EXPECT_LT(std::fabs(Mathf::DeltaAngle(0, p->transform().rotationZ())), 10);
}

TEST_F(Penguins, WithinFiveUnitsOfItsOwnerItNeverHops) {
    // The owner stands clear of the origin, where a new penguin first appears
    // before it is sent into the earth: one made inside an egg throws it away.
    MakeBothEggs(8, -14);
    user->body()->SetKinematic(true);  // the owner stands still where it is
    const float ownerX = user->transform().position().x;
    for (float distance : {4.9f, 5.5f}) {
        PenguenKamikazeHandler* p = PenguinOnFloor(user, ownerX - distance);
        ASSERT_TRUE(p->OnGround) << "at " << distance << ": y " << p->transform().position().y;
        // Whatever its lean, a penguin far enough from its owner hops now.
        p->AngleToJump = -1000;
        const float standing = p->transform().position().y;
        float top = standing;
        for (int i = 0; i < 30; ++i) {
            Frames(1);
            KeepHighest(p, top);
        }
        if (distance < 5)
            EXPECT_LT(top, standing + 0.05f) << "a penguin " << distance << " from its owner hopped";
        else
            EXPECT_GT(top, standing + 0.3f) << "a penguin " << distance << " from its owner never hopped";
        p->DestroyMe();
        Frames(1);
    }
}

TEST_F(Penguins, NeverExplodesOnItsOwnersEgg) {
    MakeBothEggs(3, -8);
    float userHealth = user->Health();
    Ref<GameObject> own = PenguinOnFloor(user, 1.6f)->gameObject();
    user->body()->SetVelocity({-3, 0});  // the owner walks into its penguin
    RunFor(0.5f);
    EXPECT_TRUE(own);
    EXPECT_EQ(user->Health(), userHealth);
}

TEST_F(Penguins, ExplodesOnTheEnemyEggTakingItsDamage) {
    MakeBothEggs(3, -3);
    float enemyHealth = enemy->Health();
    PenguenKamikazeHandler* handler = PenguinOnFloor(user, -1.4f);
    Ref<GameObject> penguin = handler->gameObject();
    auto* audio = dynamic_cast<HeadlessAudioBackend*>(&Audio::Backend());
    ASSERT_NE(audio, nullptr);
    const AudioClip boom = Audio::Clip(handler->ExplodeSound);
    const int booms = audio->StartedCount(boom);
    enemy->body()->SetVelocity({4, 0});
    RunFor(0.5f);
    EXPECT_FALSE(penguin);
    EXPECT_EQ(audio->StartedCount(boom), booms + 1);  // its own explosion's clip
    EXPECT_EQ(enemy->Health(), enemyHealth - 6);
    EXPECT_EQ(UserHits(), 1);  // counted for the owner's side
}

TEST_F(Penguins, PenguinsOfTheTwoSidesDestroyEachOther) {
    MakeBothEggs(4, -4);  // each penguin near its owner: they only stand
    PenguenKamikazeHandler* a = PenguinOnFloor(user, 1);
    Ref<GameObject> ra = a->gameObject();
    PenguenKamikazeHandler* b = PenguinOnFloor(enemy, -1);
    Ref<GameObject> rb = b->gameObject();
    ASSERT_TRUE(ra);
    a->rigidBody->SetVelocity({-6, 0});
    RunFor(0.5f);
    EXPECT_FALSE(ra);
    EXPECT_FALSE(rb);
    EXPECT_EQ(user->Health(), user->MaxHealth);
    EXPECT_EQ(enemy->Health(), enemy->MaxHealth);
}

TEST_F(Penguins, TheComputersPenguinsWearTheEnemyLook) {
    MakeBothEggs();
    GameObject* o = Make(PowerTemplates::PENGUIN_FIGHTER);
    o->GetComponent<PenguenKamikazeHandler>()->RaiseFromEarth(enemy->body(), {0, 2, 0}, 0, false);
    EXPECT_EQ(o->GetComponentInChildren<MeshRenderer>()->material().mainTexture, PowerTemplates::PENGUIN_ENEMY_SKIN);
}

}  // namespace
}  // namespace kav::test
