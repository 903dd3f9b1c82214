// The diving ducks on their own: their flight, what they hit, and the limit
// of damaging ducks in one duck power.

#include <gtest/gtest.h>

#include "powers/DuckTargetObject.h"
#include "powers/PenguenKamikazeHandler.h"
#include "powers2/PowersFixture.h"

namespace kav::test {
namespace {

class Ducks : public PowersFight {
protected:
    void SetUp() override {
        PowersFight::SetUp();
        DuckTargetObject::NumberOfEggsHit = 0;
        Pool::CreatePool(PowerTemplates::DuckTarget());
    }
    /// A duck of `sender` sent at `target`, from the pool.
    Ref<GameObject> Send(EggController* sender, Vector3 target) {
        GameObject* o = Pool::Spawn(PowerTemplates::DuckTarget(), target);
        o->GetComponent<DuckTargetObject>()->PlayAnimationOnTouch(target, sender->body());
        return o;
    }
    /// Runs until the duck is back in its pool (or 3 s have passed).
    void UntilLanded(const Ref<GameObject>& duck) {
        for (int i = 0; i < 180 && duck && duck->activeSelf(); ++i) Frames(1);
    }
};

TEST_F(Ducks, StartsFifteenAboveItsTargetAndDivesOntoIt) {
    MakeBothEggs(4, -4);
    Ref<GameObject> duck = Send(user, enemy->transform().position());
    EXPECT_NEAR(duck->transform.position().y, enemy->transform().position().y + 15, 1e-3);
    float before = enemy->Health();
    UntilLanded(duck);
    EXPECT_FALSE(duck->activeSelf());
    EXPECT_EQ(enemy->Health(), before - 2);
    EXPECT_EQ(UserHits(), 1);
    EXPECT_EQ(DuckTargetObject::NumberOfEggsHit, 1);
}

TEST_F(Ducks, FallsThroughItsSendersEggAndBurstsOnTheGround) {
    MakeBothEggs(4, -4);
    float before = user->Health();
    Ref<GameObject> duck = Send(user, user->transform().position());
    UntilLanded(duck);
    EXPECT_FALSE(duck->activeSelf());
    EXPECT_EQ(user->Health(), before);
    EXPECT_EQ(UserHits() + OpponentHits(), 0);
    EXPECT_LT(duck->transform.position().y, user->transform().position().y);  // it went on past the egg
}

TEST_F(Ducks, TheSixteenthDamagingDuckDealsNothingButStillBurstsAndCounts) {
    MakeBothEggs(4, -4);
    enemy->MaxHealth = 1000;
    enemy->SetHealth(1000);
    for (int i = 0; i < DuckTargetObject::MaxDamage; ++i) UntilLanded(Send(user, enemy->transform().position()));
    EXPECT_EQ(enemy->Health(), 1000 - 2 * DuckTargetObject::MaxDamage);
    EXPECT_EQ(DuckTargetObject::NumberOfEggsHit, DuckTargetObject::MaxDamage);
    int hits = UserHits();

    Ref<GameObject> sixteenth = Send(user, enemy->transform().position());
    UntilLanded(sixteenth);
    EXPECT_FALSE(sixteenth->activeSelf());
    EXPECT_EQ(enemy->Health(), 1000 - 2 * DuckTargetObject::MaxDamage);
    EXPECT_EQ(UserHits(), hits + 1);
}

TEST_F(Ducks, DestroysAPenguinOnItsWayAndFliesOn) {
    MakeBothEggs(8, -8);
    GameObject* p = Make(PowerTemplates::PENGUIN_FIGHTER);
    p->GetComponent<PenguenKamikazeHandler>()->RaiseFromEarth(enemy->body(), {0, 0.6f, 0}, 0, false);
    RunFor(1.5f);
    Ref<GameObject> penguin = p;
    Ref<GameObject> duck = Send(user, {0, 0.6f, 0});
    for (int i = 0; i < 180 && penguin; ++i) Frames(1);
    EXPECT_FALSE(penguin);
    EXPECT_TRUE(duck->activeSelf());  // it goes on down to the ground
    UntilLanded(duck);
    EXPECT_FALSE(duck->activeSelf());
}

}  // namespace
}  // namespace kav::test
