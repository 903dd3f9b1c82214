// Cost of one engine frame with 200 behaviours: each moves its object every
// frame and every physics step, a quarter keep a repeating call, a quarter run
// a routine that waits and loops, and a tenth tween their scale back and
// forth. Frames are 1/60 s with the 0.02 s physics step, so most frames run
// one step and some none, as in the game.

#include "platform/engine/Behaviour.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/engine/Tween.h"

#include <benchmark/benchmark.h>

namespace {

using namespace kav;

struct Busy : Behaviour {
    int index = 0;
    int ticks = 0;
    float phase = 0;

    void Start() override {
        if (index % 4 == 1) InvokeRepeating("tick", 0.1f, 0.25f, [this] { ++ticks; });
        if (index % 4 == 2) StartCoroutine(Loop());
        if (index % 10 == 3) Tweens::Scale(gameObject(), {1.2f, 1.2f, 1}, 0.5f).SetLoops(-1, true);
    }
    void Update() override {
        phase += Time::deltaTime;
        transform().SetLocalPosition({phase, static_cast<float>(index), 0});
    }
    void FixedUpdate() override { transform().SetLocalEulerAngles({0, 0, phase * 10}); }

    Routine Loop() {
        for (;;) {
            co_await Wait(0.3f);
            ++ticks;
        }
    }
};

void BM_EngineFrame200Behaviours(benchmark::State& state) {
    Engine::Get().Init({});
    for (int i = 0; i < 200; ++i) {
        GameObject* o = GameObject::Create("busy");
        o->AddComponent<Busy>()->index = i;
    }
    Engine::Get().Frame(1.0f / 60);  // Start runs here, outside the measurement
    for (auto _ : state) Engine::Get().Frame(1.0f / 60);
    state.counters["behaviours"] = static_cast<double>(Engine::Get().behaviourCount());
    Engine::Get().Shutdown();
}

BENCHMARK(BM_EngineFrame200Behaviours)->Unit(benchmark::kMicrosecond);

}  // namespace
