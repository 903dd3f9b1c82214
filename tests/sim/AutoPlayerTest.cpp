// The automatic player: its skill levels, and in a real fight that it plays
// the player's egg through taps alone — with the touch input paused its
// taps move nothing — and that it waits for the round.

#include <gtest/gtest.h>

#include "fight/AutoPlayer.h"
#include "fight/FightHarness.h"
#include "fight/InputEggController.h"

using namespace kav;
using namespace kav::test;

namespace {

TEST(AutoPlayerSkill, LevelsRunFromBeginnerToExpertAndClamp) {
    struct Case {
        float level;
        AutoPlayer::Skill expected;
    } const cases[] = {
        {0.f, {0.45f, 0.14f, 0.30f}},  {0.5f, {0.25f, 0.06f, 0.12f}}, {1.f, {0.12f, 0.015f, 0.02f}},
        {-3.f, {0.45f, 0.14f, 0.30f}}, {7.f, {0.12f, 0.015f, 0.02f}}, {0.25f, {0.35f, 0.10f, 0.21f}},
    };
    for (const Case& c : cases) {
        const AutoPlayer::Skill s = AutoPlayer::Skill::ForLevel(c.level);
        EXPECT_NEAR(s.reactionDelay, c.expected.reactionDelay, 1e-5f) << c.level;
        EXPECT_NEAR(s.aimNoise, c.expected.aimNoise, 1e-5f) << c.level;
        EXPECT_NEAR(s.misjudgeChance, c.expected.misjudgeChance, 1e-5f) << c.level;
    }
    // Every step up in level is at least as quick, as accurate and as sound.
    AutoPlayer::Skill previous = AutoPlayer::Skill::ForLevel(0);
    for (float k = 0.05f; k <= 1.0001f; k += 0.05f) {
        const AutoPlayer::Skill s = AutoPlayer::Skill::ForLevel(k);
        EXPECT_LE(s.reactionDelay, previous.reactionDelay + 1e-6f);
        EXPECT_LE(s.aimNoise, previous.aimNoise + 1e-6f);
        EXPECT_LE(s.misjudgeChance, previous.misjudgeChance + 1e-6f);
        previous = s;
    }
}

class AutoPlayerFight : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(harness.Load("GameScene01"));
        GameObject* holder = GameObject::Create("AutoPlayer");
        GameObject::DontDestroyOnLoad(holder);
        player = holder->AddComponent<AutoPlayer>();
        player->input = &harness.input();
        player->skill = AutoPlayer::Skill::ForLevel(0.5f);
        player->seed = 3;
    }
    void TearDown() override { InputEggController::ControllerIsPaused = false; }

    /// Runs `seconds` of the round; true when the player's egg dove meanwhile.
    bool RunWatchingForDives(float seconds) {
        bool dove = false;
        harness.RunUntil(
            [&] {
                if (EggController* egg = harness.player())
                    dove = dove || egg->currentEggState == EggController::EggState::OnAirAfterFirstJump;
                return false;
            },
            seconds);
        return dove;
    }

    FightHarness harness;
    AutoPlayer* player = nullptr;
};

TEST_F(AutoPlayerFight, WaitsForTheRoundThenDivesAndKicksByTapping) {
    harness.RunFor(2.0f);  // the eggs are still rising
    EXPECT_EQ(player->divesTapped, 0);
    ASSERT_TRUE(harness.RunUntilRoundStarted());
    EXPECT_TRUE(RunWatchingForDives(8));
    EXPECT_GT(player->divesTapped, 0);
    EXPECT_GT(player->kicksTapped, 0);
    EXPECT_GT(harness.player()->MaxAirTime, 0);
}

TEST_F(AutoPlayerFight, ItsTapsMoveNothingWhileTouchInputIsPaused) {
    ASSERT_TRUE(harness.RunUntilRoundStarted());
    InputEggController::ControllerIsPaused = true;
    EXPECT_FALSE(RunWatchingForDives(6));
    EXPECT_GT(player->divesTapped, 0);  // it kept tapping; the taps were lost
    EXPECT_EQ(harness.player()->CurrentFlyState, EggController::FlyState::WillJump);
}

}  // namespace
