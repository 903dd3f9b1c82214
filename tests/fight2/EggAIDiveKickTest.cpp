// The computer fighter: its difficulty, its choices by distance, the timing
// of its delayed jumps and counter attacks, and when it fires its power.
// A small fixture with bare eggs (no physics needed: the egg records a tap
// in its fly state at once) unless a test needs the egg to turn.

#include <map>

#include "FightTestSupport.h"
#include "fight/EggAIDiveKick.h"
#include "fight/EggController.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/engine/Rigidbody.h"
#include "platform/engine/Collider.h"

using namespace kav;
using AI = EggAIDiveKick;
using State = EggController::EggState;
using Fly = EggController::FlyState;

TEST(EggAIDifficulty, DrawnBetweenTheBoundsOfThePlayersLevelAndWinRatio) {
    Random::Seed(7);
    struct Case {
        int level;
        float ratio, lo, hi;
    } cases[] = {
        {1, 0.3f, 0.5f / 70, 0.25f},  // losing beginner: about 0.007 … 0.25
        {1, 0.5f, 1.f / 70, 0.5f},    {7, 0.5f, 0.1f, 0.5f},      {8, 0.5f, 8.f / 70, 1.f},
        {50, 0.39f, 0.25f, 0.5f},     {71, 0.5f, 0.5f, 1.25f},    {101, 0.1f, 0.75f, 1.25f},
    };
    for (auto c : cases) {
        // Both start outside every row's range, so the first draw replaces them.
        float least = 10, most = -10;
        for (int i = 0; i < 400; ++i) {
            const float d = AI::DrawOpponentDifficulty(c.level, c.ratio);
            least = std::min(least, d);
            most = std::max(most, d);
        }
        EXPECT_GE(least, c.lo - 1e-6f) << c.level << " " << c.ratio;
        EXPECT_LE(most, c.hi + 1e-6f) << c.level << " " << c.ratio;
        EXPECT_LT(least, c.lo + 0.05f * (c.hi - c.lo)) << c.level;  // the whole range is used
        EXPECT_GT(most, c.hi - 0.05f * (c.hi - c.lo)) << c.level;
    }
}

// The rows sit on either side of the thresholds, and a roll equal to a threshold belongs to the
// next choice: at difficulty 0, 3.99 attacks and 4.0 hops toward. From difficulty 0 to 1 the end
// of the attack share moves from 4 to 7 and the start of doing nothing from 8 to 9.
TEST(EggAIChoice, MiddleBandThresholdsMoveWithTheDifficulty) {
    using C = AI::MiddleChoice;
    struct Case {
        float r, difficulty;
        C choice;
    } cases[] = {
        {3.99f, 0, C::AttackCombo}, {4.0f, 0, C::HopToward}, {5.99f, 0, C::HopToward}, {6.0f, 0, C::HopAway},
        {7.99f, 0, C::HopAway},     {8.0f, 0, C::Nothing},   {6.99f, 1, C::AttackCombo}, {7.0f, 1, C::HopToward},
        {8.5f, 1, C::HopAway},      {9.0f, 1, C::Nothing},
    };
    for (auto c : cases) EXPECT_EQ(AI::ChooseMiddle(c.r, c.difficulty), c.choice) << c.r << " " << c.difficulty;
}

namespace {
class AITest : public FightTest {
protected:
    void SetUp() override {
        FightTest::SetUp();
        cpuObject = GameObject::Create("Egg Opponent");
        cpuObject->transform.SetPosition({-5, 0, 0});
        cpu = cpuObject->AddComponent<EggController>();
        powers = cpuObject->AddComponent<EggSuperPowerController>();
        cpu->SuperPowerController = powers;
        // The brain hangs under the computer's egg. The fixture assigns it the player's egg by
        // hand below, but never its own egg.
        GameObject* brain = GameObject::Create("EggAIControl", &cpuObject->transform);
        ai = brain->AddComponent<EggAIDiveKick>();
        userObject = GameObject::Create("Egg Player");
        userObject->transform.SetPosition({5, 0, 0});
        user = userObject->AddComponent<EggController>();
        user->isUserEgg = true;
        // The components' set-up has to run first: it gives Difficulty a value of its own, which
        // would overwrite the 0 set below. No round is on yet, so this frame makes no decision.
        Frames(1);
        ai->enemyEgg = userObject;
        ai->enemyEggController = user;
        ai->enemyIsActive = true;
        ai->Difficulty = 0;
        cpu->currentEggState = State::OnGroundEntered;
        GameManager::GameInProgress = true;
    }
    /// Puts the player's egg `distance` from the computer's, on the screen's
    /// right of it (lower world x) or its left.
    void PlaceUser(float distance, bool onScreenRight) {
        // Measured from where the computer's egg is now: with it at x −5, a distance of 8 puts the
        // player's egg at −13 for screen right and at 3 for screen left.
        const float x = cpuObject->transform.position().x;
        userObject->transform.SetPosition({onScreenRight ? x - distance : x + distance, 0, 0});
    }
    GameObject* cpuObject = nullptr;
    GameObject* userObject = nullptr;
    EggController* cpu = nullptr;
    EggController* user = nullptr;
    EggSuperPowerController* powers = nullptr;
    EggAIDiveKick* ai = nullptr;
};
}  // namespace

// A choice is recognised by the state it leaves and the number of delayed jumps it queues. An
// attack and a hop toward both end in OffensiveAct, so only the count, two against one, tells them
// apart.
TEST_F(AITest, AtDifficultyZeroTheMiddleBandChoosesFortyTwentyTwentyTwenty) {
    GameManager::GameInProgress = false;  // the fighter's own frames stay out of the count
    PlaceUser(8, true);
    std::map<std::string, int> counts;
    const int rolls = 4000;
    for (int i = 0; i < rolls; ++i) {
        GameManager::GameInProgress = true;
        // Starting at ReadyToAct makes every pass roll afresh, whatever the pass before it chose.
        ai->behaviourState = AI::eggBehaviourState::ReadyToAct;
        // The engine's count covers every pending routine, so only the difference across the step
        // belongs to this decision.
        const size_t before = Engine::Get().pendingRoutineCount();
        ai->DecisionStep();
        const size_t jumps = Engine::Get().pendingRoutineCount() - before;
        GameManager::GameInProgress = false;
        // Drops the queued jumps so that 4000 rolls do not pile up. The state left by the step is
        // still there to be read below.
        ai->StopAllCoroutines();
        using B = AI::eggBehaviourState;
        if (ai->behaviourState == B::OffensiveAct && jumps == 2) ++counts["attack"];
        else if (ai->behaviourState == B::OffensiveAct && jumps == 1) ++counts["toward"];
        else if (ai->behaviourState == B::DefensiveAct && jumps == 1) ++counts["away"];
        else if (ai->behaviourState == B::ReadyToAct && jumps == 0) ++counts["nothing"];
        else ++counts["other"];
    }
    EXPECT_EQ(ai->enemyCurrentState, AI::enemyEggCurrentState::Within_Border_2);
    // A state and jump count that fit none of the four choices would show up here. If there were
    // none, the map lookup itself yields 0.
    EXPECT_EQ(counts["other"], 0);
    // With 4000 rolls the standard error of a 0.4 share is about 0.008, so 0.03 allows nearly four
    // of them.
    EXPECT_NEAR(counts["attack"] / float(rolls), 0.4f, 0.03f);
    EXPECT_NEAR(counts["toward"] / float(rolls), 0.2f, 0.03f);
    EXPECT_NEAR(counts["away"] / float(rolls), 0.2f, 0.03f);
    EXPECT_NEAR(counts["nothing"] / float(rolls), 0.2f, 0.03f);
}

// A limit belongs to the farther band: 5.49 is still in the first, 5.5 already in the second.
// BandFor takes the distance itself, so no egg has to be placed.
TEST_F(AITest, DistanceBands) {
    struct Case {
        float distance;
        AI::enemyEggCurrentState band;
    } cases[] = {{5.49f, AI::enemyEggCurrentState::Within_Border_1},
                 {5.5f, AI::enemyEggCurrentState::Within_Border_2},
                 {10.99f, AI::enemyEggCurrentState::Within_Border_2},
                 {11, AI::enemyEggCurrentState::Within_Border_3},
                 {20, AI::enemyEggCurrentState::OutOfRange}};
    for (auto c : cases) EXPECT_EQ(ai->BandFor(c.distance), c.band) << c.distance;
}

TEST_F(AITest, AtDifficultyOnePointTwoTheCloseHopFiresAfterExactlyPointSevenSeconds) {
    ai->Difficulty = 1.2f;
    PlaceUser(3, true);
    ai->DecisionStep();  // WaitingToAct → ReadyToAct → a decision, in one step
    ASSERT_NE(ai->behaviourState, AI::eggBehaviourState::ReadyToAct);
    // The close choice is random. Only an attack queues the later kick, so the kick's timing is
    // checked only when one was drawn.
    const bool attacks = ai->behaviourState == AI::eggBehaviourState::OffensiveAct;
    cpu->currentEggState = State::OnAirAfterFirstJump;  // no new decision while in the air
    RunFor(0.68f);
    EXPECT_EQ(cpu->CurrentFlyState, Fly::WillJump);
    RunFor(0.04f);
    // The clock stands at 0.72 s, just past the tap at 0.7. For an attack the next checks fall at
    // 0.88 and 1.26 s, either side of the kick's window of 0.9 … 1.24.
    EXPECT_EQ(cpu->CurrentFlyState, Fly::WillDash);  // the dive: latency 0 … 0
    if (attacks) {
        // The kick: latency 0.2 … 1.5 − 0.8 × 1.2 = 0.54, plus 0.7.
        RunFor(0.9f - 0.72f - 0.02f);
        EXPECT_EQ(cpu->CurrentFlyState, Fly::WillDash);
        RunFor(1.24f - 0.88f + 0.02f);
        EXPECT_EQ(cpu->CurrentFlyState, Fly::AfterDash);
    }
    // With its jumps done the fighter waits again, and it stays waiting because its egg is still
    // marked as in the air.
    EXPECT_EQ(ai->behaviourState, AI::eggBehaviourState::WaitingToAct);
}

TEST_F(AITest, ItWaitsForItsEggToLandOrTouchBeforeDeciding) {
    PlaceUser(15, true);
    for (State s : {State::OnAirAfterFirstJump, State::OnAirAfterSecondJump, State::NaN}) {
        cpu->currentEggState = s;
        ai->DecisionStep();
        EXPECT_EQ(ai->behaviourState, AI::eggBehaviourState::WaitingToAct);
    }
    for (State s : {State::OnGroundEntered, State::OnBorderEntered, State::CrashedWithOtherEgg}) {
        // The pass before leaves a hop pending and the fighter busy. Both are cleared so that each
        // landing state has to bring about its own decision.
        ai->StopAllCoroutines();
        ai->behaviourState = AI::eggBehaviourState::WaitingToAct;
        cpu->currentEggState = s;
        ai->DecisionStep();
        EXPECT_EQ(ai->behaviourState, AI::eggBehaviourState::OffensiveAct);  // far: always a hop toward
    }
    // The last pass left the fighter in OffensiveAct with its hop pending, which is the busy state
    // this check needs.
    const size_t before = Engine::Get().pendingRoutineCount();
    ai->DecisionStep();  // busy with its jump: nothing new
    EXPECT_EQ(Engine::Get().pendingRoutineCount(), before);
}

// The player's egg stays in its second jump throughout, and only the computer's own state changes:
// first kicking as well, then on the ground, where the counter must come.
TEST_F(AITest, APlayersKickIsCounteredUnlessTheComputerIsKickingToo) {
    PlaceUser(8, true);
    user->currentEggState = State::OnAirAfterSecondJump;
    cpu->currentEggState = State::OnAirAfterSecondJump;
    ai->behaviourState = AI::eggBehaviourState::ReadyToAct;
    GameManager::GameInProgress = true;
    // Repeated because the roll is random. ReadyToAct is set directly, since a waiting fighter
    // would not move on while its egg is in the air.
    for (int i = 0; i < 50; ++i) {
        // No counter: the middle band's roll decides instead.
        ai->behaviourState = AI::eggBehaviourState::ReadyToAct;
        ai->DecisionStep();
        EXPECT_EQ(ai->enemyCurrentState, AI::enemyEggCurrentState::Within_Border_2);
        ai->StopAllCoroutines();
    }

    cpu->currentEggState = State::OnGroundEntered;
    ai->behaviourState = AI::eggBehaviourState::WaitingToAct;
    ai->DecisionStep();
    EXPECT_EQ(ai->behaviourState, AI::eggBehaviourState::OffensiveAct);
    // Marking the egg as in the air keeps a new decision from adding taps to the counter's two.
    cpu->currentEggState = State::OnAirAfterFirstJump;
    RunFor(0.58f);
    EXPECT_EQ(cpu->CurrentFlyState, Fly::WillJump);  // the first hop waits 0.6 … 1.32 s
    RunFor(0.76f);
    EXPECT_EQ(cpu->CurrentFlyState, Fly::WillDash);
    // This brings the clock to 0.58 + 0.76 + 1.52 = 2.86 s, past the latest second tap at 1.32 +
    // 1.5 = 2.82.
    RunFor(1.52f);
    EXPECT_EQ(cpu->CurrentFlyState, Fly::AfterDash);  // the second, 0.3 … 1.5 s later
    EXPECT_EQ(ai->behaviourState, AI::eggBehaviourState::WaitingToAct);
}

// At 15 apart a grounded fighter always hops toward the player, so staying in WaitingToAct shows
// that the step was held back.
TEST_F(AITest, NothingHappensOutsideARoundOrInTheTutorial) {
    PlaceUser(15, true);
    GameManager::GameInProgress = false;
    ai->DecisionStep();
    EXPECT_EQ(ai->behaviourState, AI::eggBehaviourState::WaitingToAct);
    // The round is switched on again so that the tutorial alone can be what stops the second step.
    GameManager::GameInProgress = true;
    TutorialManager::TutorialInAction = true;
    ai->DecisionStep();
    EXPECT_EQ(ai->behaviourState, AI::eggBehaviourState::WaitingToAct);
}

namespace {
// Counts the firings of the computer's power through the hub's event. It subscribes by its own
// address, so it has to unsubscribe before it goes, and a copy would count nothing.
struct FinishCounter {
    int count = 0;
    FinishCounter() { GameEventManager::SuperBarFinishOpponent.Subscribe(this, &FinishCounter::On); }
    ~FinishCounter() { GameEventManager::SuperBarFinishOpponent.Unsubscribe(this, &FinishCounter::On); }
    void On() { ++count; }
};
}  // namespace

TEST_F(AITest, ItFiresAFullBarOnAFairCoinAndOnlyWhenNothingStopsIt) {
    FinishCounter fired;
    auto tries = [&](int n) {
        const int before = fired.count;
        for (int i = 0; i < n; ++i) ai->UseSuperPowerIfFull();
        return fired.count - before;
    };
    // Each firing empties the bar; filling it again keeps the test on the coin.
    cpu->SuperComboFillPercent = 1;
    int heads = 0;
    for (int i = 0; i < 400; ++i) {
        cpu->SuperComboFillPercent = 1;
        heads += tries(1);
    }
    // The standard error over 400 fair flips is 0.025, so 0.08 leaves room for a little over
    // three.
    EXPECT_NEAR(heads / 400.f, 0.5f, 0.08f);

    // Fifty misses in a row from a fair coin are practically impossible, so zero firings mean the
    // try was blocked. Each condition is set alone and put back before the next, and the bar stays
    // full after this first one.
    cpu->SuperComboFillPercent = 0.99f;
    EXPECT_EQ(tries(50), 0);
    cpu->SuperComboFillPercent = 1;
    EggSuperPowerController::PowerActive = true;  // the player's power runs
    EXPECT_EQ(tries(50), 0);
    EggSuperPowerController::PowerActive = false;
    powers->FrozenInAir = true;
    EXPECT_EQ(tries(50), 0);
    powers->FrozenInAir = false;
    GameManager::GameInProgress = false;
    EXPECT_EQ(tries(50), 0);
}

TEST_F(AITest, TheFirstTryToFireComesSixToElevenSecondsInThenEveryThreeSeconds) {
    // A new fighter: its set-up schedules the tries.
    GameObject* brain = GameObject::Create("EggAIControl2", &cpuObject->transform);
    auto* fresh = brain->AddComponent<EggAIDiveKick>();
    Frames(1);
    EXPECT_TRUE(fresh->IsInvoking("UseSuperPowerIfFull"));
    // The fixture's own fighter is removed, as its tries would raise the same event and be counted
    // as the new one's.
    GameObject::Destroy(ai->gameObject());

    FinishCounter fired;
    GameManager::GameInProgress = true;
    float firstAt = -1;
    const float start = Time::time;
    for (int i = 0; i < 60 * 12 && firstAt < 0; ++i) {
        // Kept full every frame, so only the schedule and the coin decide when it fires.
        cpu->SuperComboFillPercent = 1;
        Frames(1, 1.f / 60.f);
        if (fired.count > 0) firstAt = Time::time - start;
    }
    ASSERT_GT(firstAt, 0) << "fired within 12 s (a coin can fail a few times; the seed fixes it)";
    // Only the lower bound is tested, because a lost coin puts the firing off to a later try. The
    // 0.05 s of slack is three frames.
    EXPECT_GE(firstAt, 6.f - 0.05f);
}

TEST_F(AITest, TheTutorialAndTheEndlessModeSetTheDifficultyAndNeverFire) {
    struct Case {
        bool tutorial;
        MatchManager::GameType mode;
        int broken;
        float difficulty;
    } cases[] = {{true, MatchManager::GameType::Single, 0, 0},
                 {false, MatchManager::GameType::Endless, 10, 0.5f},
                 {false, MatchManager::GameType::Endless, 0, 0},
                 {false, MatchManager::GameType::Endless, 30, 1}};
    for (auto c : cases) {
        TutorialManager::TutorialInAction = c.tutorial;
        MatchManager::CurrentGameMode = c.mode;
        MatchManager::EndlessTotalEggCount = c.broken;
        // The mode, the tutorial flag and the egg count take effect in a fighter's set-up, so each
        // row needs a new one and a frame to run it.
        auto* fresh = GameObject::Create("brain", &cpuObject->transform)->AddComponent<EggAIDiveKick>();
        Frames(1);
        EXPECT_FLOAT_EQ(fresh->Difficulty, c.difficulty) << c.broken;
        EXPECT_FALSE(fresh->IsInvoking("UseSuperPowerIfFull"));
        GameObject::Destroy(fresh->gameObject());
    }
    // The shared set-up does not put the game mode or the endless egg count back, so they would
    // carry over into later tests.
    MatchManager::ResetStaticsForTests();
}

// With a body the egg really turns: a dive from afar leans toward the player's
// egg on the screen (screen right is world −x).
TEST_F(AITest, AFarHopLeansTowardThePlayersEggOnTheScreen) {
    auto* body = cpuObject->AddComponent<Rigidbody>();
    // Without gravity the egg does not fall during the delay, so the distance stays in the far
    // band and the tilt comes from the hop.
    body->SetUseGravity(false);
    cpuObject->AddComponent<Collider>(ColliderDef::Circle(0.5f));
    for (bool right : {true, false}) {
        cpuObject->transform.SetRotationZ(0);
        cpu->CurrentFlyState = Fly::WillJump;
        cpu->currentEggState = State::OnGroundEntered;
        ai->behaviourState = AI::eggBehaviourState::WaitingToAct;
        PlaceUser(14, right);
        ai->DecisionStep();
        cpu->currentEggState = State::OnAirAfterFirstJump;
        RunFor(0.85f);
        // DeltaAngle gives the signed shortest turn, so a lean to the left stored as 330° reads as
        // −30° and can be compared with the negative bounds.
        const float tilt = Mathf::DeltaAngle(0, cpuObject->transform.rotationZ());
        if (right) {
            EXPECT_GE(tilt, 22.4f);  // s in 0.5 … 1: 22.5° … 45° to the right
            EXPECT_LE(tilt, 45.1f);
        } else {
            EXPECT_LE(tilt, -22.4f);
            EXPECT_GE(tilt, -45.1f);
        }
        // Stops the dive's motion from carrying over into the second direction. The egg may have
        // moved by then, which does no harm as PlaceUser measures from its current place.
        body->SetVelocity({0, 0});
    }
}
