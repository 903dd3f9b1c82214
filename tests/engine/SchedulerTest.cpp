/*
 * Checks delayed calls and coroutines against game time, real time and the life of their owner. A
 * host behaviour provides the routines and records what fired and when it resumed, while the tests
 * advance the clock with RunFor and compare. Run lengths stop just short of a due time and then
 * step just past it, so both an early and a late call would show.
 */
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Routine.h"

using namespace kav;

namespace {
struct Host : Behaviour {
    std::vector<std::string> fired;
    std::vector<float> resumedAt;

    Routine WaitGame(float s) {
        co_await Wait(s);
        // Both waits record real time, so their results can be compared whatever the time scale
        // is.
        resumedAt.push_back(Time::unscaledTime);
    }
    Routine WaitReal(float s) {
        co_await WaitRealtime(s);
        resumedAt.push_back(Time::unscaledTime);
    }
    Routine Chain() {
        fired.push_back("chain:start");
        co_await NextFrame();
        fired.push_back("chain:frame");
        // The outer routine stays suspended until the inner one has finished, so "inner" is logged
        // before "chain:after-inner".
        co_await Inner();
        fired.push_back("chain:after-inner");
        bool flag = false;
        // The reference to the local stays valid because the routine is suspended in the WaitUntil
        // below, and its frame holds the flag until the call has set it.
        Invoke("flag", 0.1f, [&flag] { flag = true; });
        co_await WaitUntil([&flag] { return flag; });
        fired.push_back("chain:until");
    }
    Routine Inner() {
        co_await Wait(0.1f);
        fired.push_back("inner");
    }
};
}  // namespace

TEST_F(EngineTest, InvokeFiresOnItsTimeAndCancelsByName) {
    auto* h = GameObject::Create("h")->AddComponent<Host>();
    h->Invoke("A", 1.0f, [h] { h->fired.push_back("A"); });
    h->Invoke("B", 1.0f, [h] { h->fired.push_back("B"); });
    h->Invoke("A", 0.5f, [h] { h->fired.push_back("A2"); });
    // Removes both calls named "A", the one due at 1.0 s and the one due at 0.5 s.
    h->CancelInvoke("A");
    EXPECT_FALSE(h->IsInvoking("A"));
    EXPECT_TRUE(h->IsInvoking("B"));
    RunFor(0.98f);
    EXPECT_TRUE(h->fired.empty());
    // 0.98 + 0.04 = 1.02 s, just past the due time of "B".
    RunFor(0.04f);
    EXPECT_EQ(h->fired, (std::vector<std::string>{"B"}));
}

TEST_F(EngineTest, InvokeRepeatingRunsUntilCancelledAndDiesWithItsOwner) {
    GameObject* o = GameObject::Create("h");
    auto* h = o->AddComponent<Host>();
    int count = 0;
    h->InvokeRepeating("tick", 0.1f, 0.25f, [&count] { ++count; });
    RunFor(0.62f);  // 0.1, 0.35, 0.6
    EXPECT_EQ(count, 3);
    GameObject::Destroy(o);
    // Long enough for several more ticks, the next being due at 0.85 s, had the call outlived its
    // owner.
    RunFor(1.0f);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(Engine::Get().pendingInvokeCount(), 0u);
}

TEST_F(EngineTest, InvokeFollowsTimeScale) {
    auto* h = GameObject::Create("h")->AddComponent<Host>();
    Time::timeScale = 0.5f;
    h->Invoke("late", 1.0f, [h] { h->fired.push_back("late"); });
    // RunFor counts real seconds: 1.9 s at half speed is 0.95 s of game time, and the next 0.14 s
    // bring it to 1.02 s.
    RunFor(1.9f);
    EXPECT_TRUE(h->fired.empty());
    RunFor(0.14f);
    EXPECT_EQ(h->fired.size(), 1u);
}

struct ScaleCase {
    float scale;
    float expectedRealSeconds;
};

class RoutineScale : public EngineTest, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(RoutineScale, WaitFollowsGameTimeAndWaitRealtimeDoesNot) {
    auto* h = GameObject::Create("h")->AddComponent<Host>();
    Time::timeScale = GetParam().scale;
    h->StartCoroutine(h->WaitGame(1.0f));
    h->StartCoroutine(h->WaitReal(1.0f));
    // Six seconds cover the slowest case, where one game second takes five real ones.
    RunFor(6.0f, 0.01f);
    ASSERT_EQ(h->resumedAt.size(), 2u);
    // Sorted by resume time: which one comes first depends on the scale.
    float game = GetParam().scale < 1 ? h->resumedAt[1] : h->resumedAt[0];
    // At scale 0.2 the real wait ends first, at 1 s against 5 s. At 1.2 the game wait does, at
    // about 0.83 s.
    float real = GetParam().scale < 1 ? h->resumedAt[0] : h->resumedAt[1];
    // A wait can only end on a frame, so the tolerance is slightly more than one 0.01 s frame.
    EXPECT_NEAR(game, GetParam().expectedRealSeconds, 0.011f);
    EXPECT_NEAR(real, 1.0f, 0.011f);
}

INSTANTIATE_TEST_SUITE_P(Scales, RoutineScale,
                         ::testing::Values(ScaleCase{0.2f, 5.0f}, ScaleCase{1.2f, 1.0f / 1.2f}));

TEST_F(EngineTest, RoutinesNestAndWaitForFramesAndConditions) {
    auto* h = GameObject::Create("h")->AddComponent<Host>();
    h->StartCoroutine(h->Chain());
    EXPECT_EQ(h->fired, (std::vector<std::string>{"chain:start"}));  // ran at once up to its first wait
    Frames(1);
    EXPECT_EQ(h->fired.back(), "chain:frame");
    RunFor(0.12f);
    EXPECT_EQ(h->fired.back(), "chain:after-inner");
    // Covers the 0.1 s delayed call that sets the flag and the check that then lets the routine go
    // on.
    RunFor(0.2f);
    EXPECT_EQ(h->fired.back(), "chain:until");
    EXPECT_EQ(Engine::Get().pendingRoutineCount(), 0u);
}

TEST_F(EngineTest, RoutinesStopWithTheirObject) {
    GameObject* o = GameObject::Create("h");
    auto* h = o->AddComponent<Host>();
    h->StartCoroutine(h->WaitGame(0.5f));
    // Deactivating stops the waiting routine for good, so a new one is started after the object is
    // active again.
    o->SetActive(false);
    RunFor(1.0f);
    EXPECT_TRUE(h->resumedAt.empty());
    o->SetActive(true);
    h->StartCoroutine(h->WaitGame(0.5f));
    GameObject::Destroy(o);
    RunFor(1.0f);  // destroyed under ASan: a resumed frame would touch freed memory
    EXPECT_EQ(Engine::Get().pendingRoutineCount(), 0u);
}
