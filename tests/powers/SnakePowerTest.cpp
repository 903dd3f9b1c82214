// The snake's dive under the floor, its strikes through the floor and its
// return, on a bare arena floor with no fight around it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "PowerArena.h"
#include "platform/engine/Collider.h"
#include "platform/engine/Pool.h"
#include "platform/engine/Rigidbody.h"

using namespace kav;

namespace {

class SnakePowerTest : public test::PowerArena {
protected:
    EggSuperPowerController* snake = nullptr;
    Rigidbody* body = nullptr;

    void SetUp() override {
        PowerArena::SetUp();
        snake = Egg("Snake", 2);
        RunFor(0.5f);  // settles on the floor
        body = snake->rigidbody.get();
        ASSERT_NE(body, nullptr);
    }
    float Y() const { return snake->transform().position().y; }
    /// Runs until the strike under way has landed below the floor, in
    /// frames of `dt`; returns the highest y reached.
    float RunStrike(float dt = 0.02f) {
        float top = Y();
        for (int i = 0; i < 2000 && snake->SnakeHitting; ++i) {
            Engine::Get().Frame(dt);
            top = std::max(top, Y());
        }
        return top;
    }
};

TEST_F(SnakePowerTest, TheSnakeSinksBelowTheFloorHeldAndImmune) {
    snake->StartCoroutine(snake->PlaySnakePower());
    EXPECT_TRUE(EggSuperPowerController::PowerActive);
    EXPECT_TRUE(snake->PowerImmunityOn);
    EXPECT_TRUE(snake->FrozenFromPower);
    EXPECT_TRUE(body->isKinematic());
    EXPECT_FLOAT_EQ(body->mass(), EggSuperPowerController::SnakeHitMass);
    EXPECT_EQ(snake->gameObject()->GetComponent<Collider>()->layer(), EggSuperPowerController::SNAKE_UNDERGROUND_LAYER);
    EXPECT_FALSE(snake->SnakePowerActive);
    RunFor(1.05f);
    EXPECT_TRUE(snake->SnakePowerActive);
    EXPECT_NEAR(Y(), -10.5f, 0.01f);
    EXPECT_NEAR(snake->transform().position().x, 2, 0.01f);
}

TEST_F(SnakePowerTest, AStrikeRisesThroughTheFloorAndLandsBackBelowIt) {
    snake->StartCoroutine(snake->PlaySnakePower());
    RunFor(1.05f);
    snake->DoSnakeJump(-4, 99);
    EXPECT_TRUE(snake->SnakeHitting);
    EXPECT_FALSE(body->isKinematic());
    EXPECT_NEAR(snake->transform().position().x, -4, 0.01f);
    RunFor(0.1f);  // the body rises where the strike put it, not where it waited
    EXPECT_NEAR(snake->transform().position().x, -4, 0.01f);
    const float top = RunStrike();
    EXPECT_GT(top, -7.0f);  // came out above the floor's top
    EXPECT_FALSE(snake->SnakeHitting);
    EXPECT_LT(Y(), -11.0f);
    EXPECT_TRUE(body->isKinematic());
    EXPECT_EQ(Pool::CountSpawned("SnakePicture") + Pool::CountAvailable("SnakePicture"), 1);
}

/// The highest y its object reaches at any physics step (a frame's end may
/// fall between the rise's top and the fall).
class StepTop : public Behaviour {
public:
    float top = -1e9f;

protected:
    void FixedUpdate() override { top = std::max(top, transform().position().y); }
};

// Regression: the rise ended at the first frame after 0.25 s, so a low frame
// rate gave a higher strike.
TEST_F(SnakePowerTest, AStrikeRisesAsHighAtEveryFrameRate) {
    snake->StartCoroutine(snake->PlaySnakePower());
    RunFor(1.05f);
    auto* watch = snake->gameObject()->AddComponent<StepTop>();
    std::vector<float> tops;
    for (float dt : {1.f / 144, 1.f / 60, 1.f / 30, 1.f / 20}) {
        watch->top = -1e9f;
        snake->DoSnakeJump(0, 0);
        RunStrike(dt);
        ASSERT_FALSE(snake->SnakeHitting) << dt;
        tops.push_back(watch->top);
    }
    EXPECT_GT(tops[0], -7.0f);
    for (size_t i = 1; i < tops.size(); ++i) EXPECT_NEAR(tops[i], tops[0], 0.05f) << "strike " << i;
}

TEST_F(SnakePowerTest, StrikeSoundsCycleThroughTheWholeList) {
    snake->SnakePowerSounds = {"a", "b", "c"};
    snake->StartCoroutine(snake->PlaySnakePower());
    RunFor(1.05f);
    std::vector<int> next;
    for (int i = 0; i < 4; ++i) {
        snake->DoSnakeJump(0, 0);
        next.push_back(snake->LastSnakeSoundPlayed);
        RunStrike();
    }
    EXPECT_EQ(next, (std::vector<int>{1, 2, 0, 1}));
}

TEST_F(SnakePowerTest, WithoutAStrikeTheSnakeReturnsAfterSixSecondsAndEverythingIsClear) {
    snake->StartCoroutine(snake->PlaySnakePower());
    RunFor(6.0f + 0.1f);
    EXPECT_FALSE(snake->SnakePowerActive);
    EXPECT_TRUE(EggSuperPowerController::PowerActive);  // still rising
    RunFor(0.5f);
    EXPECT_NEAR(Y(), -6.0f, 0.3f);
    EXPECT_FALSE(EggSuperPowerController::PowerActive);
    EXPECT_FALSE(snake->PowerImmunityOn);
    EXPECT_FALSE(snake->FrozenFromPower);
    EXPECT_FALSE(snake->SnakeHitting);
    EXPECT_FALSE(body->isKinematic());
    EXPECT_FLOAT_EQ(body->mass(), 2.5f);
    EXPECT_EQ(snake->gameObject()->GetComponent<Collider>()->layer(), EggSuperPowerController::EGG_LAYER);
    RunFor(1.0f);
    EXPECT_GT(Y(), -7.5f);  // stands on the floor again, not through it
}

TEST_F(SnakePowerTest, AStrikeUnderWayWhenTimeIsUpLandsBeforeTheReturnAndNoNewStrikeStarts) {
    snake->StartCoroutine(snake->PlaySnakePower());
    RunFor(1.0f + 4.9f);
    ASSERT_TRUE(snake->SnakePowerActive);
    snake->DoSnakeJump(1, 0);
    RunFor(0.14f);  // the time runs out while the snake is in the air
    EXPECT_TRUE(snake->SnakeHitting);
    EXPECT_TRUE(snake->SnakePowerIsEnding);
    EXPECT_TRUE(snake->SnakePowerActive);
    RunStrike();
    // The frame it fell below the floor it turned for the surface.
    EXPECT_FALSE(snake->SnakePowerActive);
    snake->SnakePowerUpdate();
    EXPECT_FALSE(snake->SnakeHitting);
    RunFor(0.6f);
    EXPECT_FALSE(EggSuperPowerController::PowerActive);
    EXPECT_FALSE(snake->FrozenFromPower);
    EXPECT_FALSE(body->isKinematic());
}

TEST_F(SnakePowerTest, TheComputersSnakeAimsNearerThePlayerTheHigherItsDifficulty) {
    // The player's egg is held out of the strikes' reach, so none of them
    // knocks it away from where the snake aims.
    EggSuperPowerController* player = Egg("Player", -6);
    RunFor(0.1f);
    player->rigidbody->SetKinematic(true);
    player->transform().SetPosition({-6, 6, 0});
    RunFor(0.1f);
    const float px = player->transform().position().x;
    for (float difficulty : {0.f, 1.f}) {
        SCOPED_TRACE(difficulty);
        snake->AIDiff = difficulty;
        float widest = 0;
        int strikes = 0;
        for (int power = 0; power < 5; ++power) {
            snake->StartCoroutine(snake->PlaySnakePower());
            for (int i = 0; i < 400 && !EggSuperPowerController::PowerActive; ++i) RunFor(0.02f);
            bool wasHitting = false;
            while (EggSuperPowerController::PowerActive) {
                if (snake->SnakeHitting && !wasHitting) {
                    ++strikes;
                    widest = std::max(widest, std::fabs(snake->transform().position().x - px));
                }
                wasHitting = snake->SnakeHitting;
                RunFor(0.02f);
            }
        }
        EXPECT_GT(strikes, 8);
        EXPECT_LE(widest, 3 - difficulty + 0.01f);
    }
}

}  // namespace
