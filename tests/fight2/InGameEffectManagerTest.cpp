/*
 * Runs the fight's timed effects frame by frame: game speed and slow motion, shaking versus bars,
 * full-bar effects and speed lines. The fixture puts one manager into an otherwise small scene and
 * runs a frame so that it has started. The tests then call static functions, which act on the
 * manager without being handed it, let time pass, and read the results from the manager's public
 * fields, the scene objects and the global Time values. Scene objects an effect needs have to be
 * assigned to the manager before the effect is asked for.
 */
#include <cmath>

#include "FightTestSupport.h"
#include "fight/InGameEffectManager.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/render/MeshRenderer.h"

using namespace kav;

namespace {
struct StepCounter : Behaviour {
    int steps = 0;
    void FixedUpdate() override { ++steps; }
};

class EffectTest : public FightTest {
protected:
    void SetUp() override {
        FightTest::SetUp();
        fx = GameObject::Create("InGameEffectManager")->AddComponent<InGameEffectManager>();
        Frames(1);
    }
    // Two tests destroy the manager's object; this plain pointer must not be used after that.
    InGameEffectManager* fx = nullptr;
};
}  // namespace

TEST_F(EffectTest, TheFightRunsAtOnePointTwo) {
    EXPECT_FLOAT_EQ(Time::timeScale, 1.2f);
    EXPECT_FLOAT_EQ(InGameEffectManager::InitialFixedDeltaTime, 0.02f);
    RunFor(1.0f);
    EXPECT_NEAR(Time::time, 1.2f * 1.02f, 0.03f);
}

TEST_F(EffectTest, AfterAKnockOutTheSpeedSinksToAFifthAndClimbsBackWithThePhysicsStep) {
    auto* counter = GameObject::Create("counter")->AddComponent<StepCounter>();
    Frames(1);
    // Drops the steps from the frame just run, so that the count covers the slow motion and its
    // recovery alone.
    counter->steps = 0;
    InGameEffectManager::startSlowMotionEffect();
    float lowest = 10, reachedLowestAt = -1, backAt = -1, real = 0;
    const float dt = 1.f / 60.f;
    for (int i = 0; i < 60 * 4; ++i) {
        Frames(1, dt);
        real += dt;
        // The physics step always follows the game speed.
        EXPECT_NEAR(Time::fixedDeltaTime, 0.02f * Time::timeScale / 1.2f, 1e-6) << real;
        // The strict comparison keeps the time of the first frame at the lowest speed; later
        // frames that stay there do not move it.
        if (Time::timeScale < lowest) {
            lowest = Time::timeScale;
            reachedLowestAt = real;
        }
        if (backAt < 0 && reachedLowestAt > 0 && Time::timeScale >= 1.2f) backAt = real;
    }
    EXPECT_FLOAT_EQ(lowest, 0.2f);
    // Falling by 2.8 per game second from 1.2 takes ln 6 / 2.8 ≈ 0.64 s of real
    // time; climbing back by 1 per game second takes ln 6 ≈ 1.79 s more.
    EXPECT_NEAR(reachedLowestAt, 0.64f, 0.05f);
    // The rates are per game second, which itself stretches as the speed sinks, so both curves are
    // exponential. The climb from 0.2 follows 0.2 · e^t and reaches 1.2 at t = ln 6, about 2.43 s
    // after the start and well inside the 4 s loop.
    EXPECT_NEAR(backAt, 0.64f + 1.79f, 0.08f);
    EXPECT_FLOAT_EQ(Time::timeScale, 1.2f);
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime, 0.02f);
    EXPECT_FALSE(fx->isSlowMotionEffect);
    EXPECT_FALSE(fx->isSlowMotionEffectFinished);
    // As many physics steps per real second as at full speed (1.2 / 0.02 = 60).
    EXPECT_NEAR(counter->steps, 4 * 60, 3);
}

TEST_F(EffectTest, LeavingTheArenaInSlowMotionRestoresThePhysicsStep) {
    InGameEffectManager::startSlowMotionEffect();
    // The low point comes at about 0.64 s, so the manager is destroyed while the speed is still
    // falling. The physics step is global and would stay shortened after the arena is gone.
    RunFor(0.3f);
    ASSERT_LT(Time::fixedDeltaTime, 0.02f);
    GameObject::Destroy(fx->gameObject());
    Frames(1);
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime, 0.02f);
}

TEST_F(EffectTest, OverlappingShakesLeaveTheVersusBarWhereItWas) {
    GameObject* left = GameObject::Create("left");
    GameObject* all = GameObject::Create("all");
    // A resting place other than zero tells a bar put back where it was from one merely reset to
    // the origin.
    all->transform.SetLocalPosition({0, 5, 0});
    fx->versusBarLeft = left;
    fx->versusBarAll = all;
    InGameEffectManager::shakeVersusBarUser();
    InGameEffectManager::shakeHardVersusBar();
    RunFor(0.2f);
    EXPECT_NE(left->transform.localEulerAngles().z, 0.f);
    // The second pair starts while the bars are still displaced. A shake that took the current
    // pose as its resting pose would leave them crooked for good, hence the exact comparisons
    // below.
    InGameEffectManager::shakeVersusBarUser();
    InGameEffectManager::shakeHardVersusBar();
    RunFor(1.0f);
    EXPECT_EQ(left->transform.localEulerAngles().z, 0.f);
    EXPECT_EQ(all->transform.localPosition(), (Vector3{0, 5, 0}));
    InGameEffectManager::shakeVersusBarOpponent();  // no right half: nothing happens
}

TEST_F(EffectTest, BarFullEffectsStartHiddenAndFollowTheBars) {
    GameObject* user = GameObject::Create("fullUser");
    // The effect object has to be assigned before the manager's first frame, which is when it gets
    // hidden. The fixture's manager has already had that frame, so a fresh one takes its place.
    auto* fx2 = GameObject::Create("fx2")->AddComponent<InGameEffectManager>();
    fx2->effectSuperBarFullUser = user;
    GameObject::Destroy(fx->gameObject());
    Frames(1);
    EXPECT_FALSE(user->activeSelf());
    InGameEffectManager::setActiveSuperBarFullEffectUser(true);
    EXPECT_TRUE(user->activeSelf());
    InGameEffectManager::setActiveSuperBarFullEffectOpponent(true);  // none set: ignored
}

TEST(SpeedLines, AngleMapping) {
    Log::StartCapture();
    // From 0 down to −90 the result is 90 minus the angle; at −91 and −180 it is 450 minus the
    // angle, a full turn more, so −91 gives 541. Angles outside 0 to −180, such as 30 and −200,
    // come back unchanged with an error in the log.
    struct Case {
        float in, out;
    } cases[] = {{0, 90}, {-45, 135}, {-90, 180}, {-91, 541}, {-180, 630}, {30, 30}, {-200, -200}};
    for (auto c : cases) EXPECT_FLOAT_EQ(InGameEffectManager::MapSuperBonusLineAngle(c.in), c.out) << c.in;
    EXPECT_TRUE(Log::CapturedContains("Error on angle 30"));
    EXPECT_TRUE(Log::CapturedContains("Error on angle -200"));
    Log::StopCapture();
}

TEST_F(EffectTest, SpeedLinesGrowThenFadeAndGo) {
    GameObject* proto = GameObject::Create("line");
    proto->transform.SetLocalPosition({0, 2, 1});
    auto* r = proto->AddComponent<MeshRenderer>();
    r->size = {1, 1};
    fx->lineObject = proto;
    Frames(1);
    InGameEffectManager::makeSuperBonusLineEffect(-45, 0.5f);
    ASSERT_EQ(fx->lineOnjectList.size(), 40u);
    GameObject* first = fx->lineOnjectList[0].get();
    GameObject* second = fx->lineOnjectList[1].get();
    EXPECT_FLOAT_EQ(first->transform.rotationZ(), 135);
    EXPECT_EQ(first->transform.localScale().y, 0.f);
    EXPECT_LT(second->transform.localPosition().x, 0.f);  // odd lines to the screen's right
    EXPECT_NEAR(first->GetComponent<MeshRenderer>()->material().color.a, 0.3f, 1e-6);
    // The lines start with no length; after these 3.8 s all 40 must have grown to their full 6.
    RunFor(0.5f + 2.0f + 1.2f + 0.1f);
    for (auto& line : fx->lineOnjectList) EXPECT_FLOAT_EQ(line->transform.localScale().y, 6.f);

    InGameEffectManager::makeSuperBonusLineEffectStop();
    RunFor(0.5f);
    ASSERT_EQ(fx->lineOnjectList.size(), 40u);
    // Half a second into the fade the lines are paler but still listed. After the next half second
    // the list is empty, so the plain pointers to its lines are not used from there on.
    EXPECT_LT(first->GetComponent<MeshRenderer>()->material().color.a, 0.3f);
    RunFor(0.5f);
    EXPECT_TRUE(fx->lineOnjectList.empty());
    EXPECT_EQ(fx->materialSuperBonusLine.color.a, 0.f);
}
