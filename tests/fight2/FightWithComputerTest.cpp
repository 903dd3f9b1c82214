// The combo counter, the super bars, the computer fighter and the effects
// inside a real fight (the arena scene, both eggs from the catalogue).

#include "fight/EggAIDiveKick.h"
#include "fight/FightHarness.h"
#include "fight/InGameComboManager.h"
#include "fight/InGameEffectManager.h"
#include "fight/SmoothFollow2D.h"
#include "fight/hud/ProfileBarController.h"
#include "platform/render/Camera.h"
#include "powers/EggSuperPowerController.h"

namespace kav::test {
namespace {

// Counts hits on the player and ends of the match. The events hold on to this object, so the
// destructor takes back both subscriptions; without that a later event would call into a dead
// counter.
struct HitCounter {
    int hitsToUser = 0;
    int gameEnded = 0;
    HitCounter() {
        GameEventManager::HitToUser.Subscribe(this, &HitCounter::OnHit);
        MatchManager::GameEnded.Subscribe(this, &HitCounter::OnEnded);
    }
    ~HitCounter() {
        GameEventManager::HitToUser.Unsubscribe(this, &HitCounter::OnHit);
        MatchManager::GameEnded.Unsubscribe(this, &HitCounter::OnEnded);
    }
    void OnHit(float) { ++hitsToUser; }
    void OnEnded() { ++gameEnded; }
};

}  // namespace

TEST(FightWithComputer, BothBarsStartTheRoundFullAndFillFromTheCombos) {
    FightHarness h;
    ASSERT_TRUE(h.Load());
    EggController* user = h.player();
    EggController* cpu = h.opponent();
    EXPECT_LT(user->SuperComboFillPercent, 0.2f);
    ASSERT_TRUE(h.RunUntilRoundStarted());
    EXPECT_FLOAT_EQ(user->SuperComboFillPercent, 1);
    EXPECT_FLOAT_EQ(cpu->SuperComboFillPercent, 1);
    h.RunFor(1.0f);
    EXPECT_TRUE(user->superComboBar->changeColor);  // a full bar cycles its colour

    // Both bars were full; emptied, they show the combo fills, which the cap at 1 would otherwise
    // hide.
    user->SetModifiedSuperFill(0);
    cpu->SetModifiedSuperFill(0);
    const float start = Time::time;
    for (int i = 0; i < 3; ++i) {
        // The wait comes before each hit but the first, so the checks follow the last hit
        // directly. One second is short enough to keep the combo alive, which the count of 3 below
        // confirms.
        if (i) h.RunFor(1.0f);
        InGameComboManager::hitByUser();
    }
    // The bars also refill by themselves: 1/45 of a bar per second of game time.
    const float refill = (Time::time - start) / EggController::SUPER_BAR_REFILL_SECONDS;
    // The player gains nothing for the first hit, 0.03 for the second and 0.05 for the third; the
    // struck side gains 0.02, 0.06 and 0.10. The refill is worked out from Time::time because game
    // time does not run at the pace of real time.
    EXPECT_NEAR(user->SuperComboFillPercent, 0.03f + 0.05f + refill, 2e-3f);
    EXPECT_NEAR(cpu->SuperComboFillPercent, 0.02f + 0.06f + 0.10f + refill, 2e-3f);
    EXPECT_EQ(MatchManager::MaxCombo, 3);

    cpu->SetModifiedSuperFill(0.95f);
    // 0.95 + 0.21 would be 1.16, so the bar has to stop at 1.
    cpu->fillSuperBar(0.21f);
    EXPECT_FLOAT_EQ(cpu->SuperComboFillPercent, 1);
}

TEST(FightWithComputer, ThePlayerFiresOnlyAFullBarAndThePowerTakesOver) {
    FightHarness h;
    ASSERT_TRUE(h.Load());
    ASSERT_TRUE(h.RunUntilRoundStarted());
    EggController* user = h.player();
    auto* powers = user->gameObject()->GetComponent<EggSuperPowerController>();
    user->SuperComboFillPercent = 0.999f;
    GameEventManager::TriggerSuperBarFinishUser();
    EXPECT_FALSE(user->UsedSuperPower);
    EXPECT_EQ(powers->SuperPowerUseCount, 0);

    // Now the bar is full and dizziness alone stands in the way. The flag must be cleared again
    // before the third request, the one that is expected to fire.
    powers->FrozenFromDizzy = true;
    user->SuperComboFillPercent = 1;
    GameEventManager::TriggerSuperBarFinishUser();
    EXPECT_FALSE(user->UsedSuperPower);
    powers->FrozenFromDizzy = false;

    GameEventManager::TriggerSuperBarFinishUser();
    EXPECT_TRUE(user->UsedSuperPower);
    EXPECT_EQ(user->SuperComboFillPercent, 0.f);
    EXPECT_EQ(powers->SuperPowerUseCount, 1);
    EXPECT_TRUE(EggSuperPowerController::PowerActive);
    EXPECT_FALSE(user->superComboBar->changeColor);

    // While it runs the computer cannot fire, whatever its bar.
    EggController* cpu = h.opponent();
    cpu->SuperComboFillPercent = 1;
    GameEventManager::TriggerSuperBarFinishOpponent();
    EXPECT_FALSE(cpu->UsedSuperPower);
}

TEST(FightWithComputer, TheComputersBarIsNotCheckedWhenItFires) {
    FightHarness h;
    ASSERT_TRUE(h.Load());
    ASSERT_TRUE(h.RunUntilRoundStarted());
    EggController* cpu = h.opponent();
    // The player would be refused with half a bar; here the trigger fires the power and empties
    // the bar all the same.
    cpu->SuperComboFillPercent = 0.5f;
    GameEventManager::TriggerSuperBarFinishOpponent();
    EXPECT_TRUE(cpu->UsedSuperPower);
    EXPECT_EQ(cpu->SuperComboFillPercent, 0.f);
}

TEST(FightWithComputer, AfterAKnockOutTheGameSlowsToAFifthAndSpeedsUpAgain) {
    FightHarness h;
    ASSERT_TRUE(h.Load());
    ASSERT_TRUE(h.RunUntilRoundStarted());
    EXPECT_FLOAT_EQ(Time::timeScale, 1.2f);
    const float step = InGameEffectManager::InitialFixedDeltaTime;
    h.opponent()->SetReducedHealth(0);
    float lowest = 10;
    bool back = false;
    for (int i = 0; i < 60 * 3 && !back; ++i) {
        h.Frame();
        lowest = std::min(lowest, Time::timeScale);
        // The physics step shrinks in proportion to the speed: at the lowest speed of 0.2 it is a
        // sixth of its normal length.
        EXPECT_NEAR(Time::fixedDeltaTime, step * Time::timeScale / 1.2f, 1e-6f);
        // Full speed counts as a return only after the low point. The speed starts at 1.2, so
        // without the first condition the loop could stop before the slow motion had begun.
        back = lowest <= 0.2f && Time::timeScale >= 1.2f;
    }
    EXPECT_FLOAT_EQ(lowest, 0.2f);
    EXPECT_TRUE(back);
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime, step);
}

TEST(FightWithComputer, TheCameraFollowsThePlayersEggOnceTheRoundStarts) {
    FightHarness h;
    ASSERT_TRUE(h.Load());
    Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    auto* follow = cam->gameObject()->GetComponent<SmoothFollow2D>();
    ASSERT_NE(follow, nullptr);
    EXPECT_FALSE(follow->isMatchStarted);
    ASSERT_TRUE(h.RunUntilRoundStarted());
    EXPECT_TRUE(follow->isMatchStarted);
    EXPECT_EQ(follow->target.get(), h.player()->gameObject());
    EXPECT_EQ(follow->opponent.get(), h.opponent()->gameObject());
    h.RunFor(2);
    const Vector3 goal = h.player()->transform().position() + follow->offsetPosition;
    EXPECT_NEAR(cam->transform().position().x, goal.x, 1.0f);
}

// The game's own fight with no input: the computer attacks, the player's egg
// takes damage and the match comes to its end.
TEST(FightWithComputer, LeftAloneThePlayerIsAttackedAndTheMatchEnds) {
    FightHarnessOptions o;
    o.computerFighter = true;
    FightHarness h(o);
    // Declared after the harness, so it is destroyed before it, and ahead of Load, so that events
    // raised while loading are counted too.
    HitCounter hits;
    ASSERT_TRUE(h.Load());
    ASSERT_TRUE(h.RunUntilRoundStarted());
    ASSERT_NE(h.opponent()->gameObject()->GetComponentInChildren<EggAIDiveKick>(), nullptr);
    ASSERT_TRUE(h.RunUntil([&] { return hits.gameEnded > 0; }, 300));
    EXPECT_GT(hits.hitsToUser, 0);
    MatchManager* m = h.match();
    ASSERT_NE(m, nullptr);
    EXPECT_GE(m->Player2WinCount, 2);  // an egg that never moves loses
}

}  // namespace kav::test
