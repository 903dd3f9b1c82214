// Cost of particle effects per frame: simulating and drawing (through the
// headless back end's batching) 10 or 40 looping effects of about 100
// particles each — a busy fight has a handful alive at once.

#include <benchmark/benchmark.h>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Pool.h"
#include "platform/render/Camera.h"
#include "platform/render/HeadlessBackend.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/WorldRenderer.h"

namespace {

using namespace kav;

// Each run builds the shared engine, its scene and the back end from scratch and tears them down
// at the end, so the run with 40 effects doesn't inherit the 10 of the run before.
void BM_ParticleFrame(benchmark::State& state) {
    const int systems = static_cast<int>(state.range(0));
    Engine::Get().Init({});
    HeadlessBackend backend;
    BackendConfig config;
    config.width = 1280;
    config.height = 720;
    backend.Init(config);
    GameObject::Create("Camera")->AddComponent<Camera>()->orthographicSize = 10;
    for (int i = 0; i < systems; ++i) {
        ParticleSettings s;
        s.looping = true;
        // At 200 particles a second living 0.5 s on average, about 100 are alive at once; even if
        // each lived the full 0.6 s that makes 120, under the cap of 128.
        s.rateOverTime = 200;
        s.lifetime = FloatRange(0.4f, 0.6f);
        s.speed = FloatRange(1, 4);
        s.gravity = {0, -5};
        s.maxParticles = 128;
        s.sizeOverLife.Add(0, 1);
        s.sizeOverLife.Add(1, 0);
        auto* ps = GameObject::Create("Effect")->AddComponent<ParticleSystem>(s);
        // Lays the effects out in rows of eight, 2 units apart; integer division picks the row, so
        // effect 39 lands in column 7 of row 4, at (6, 4).
        ps->transform().SetPosition({static_cast<float>(i % 8) * 2 - 8, static_cast<float>(i / 8) * 2 - 4, 0});
        ps->Play();
    }
    // One simulated second of warm-up outlasts the longest lifetime of 0.6 s, so the timed frames
    // start with births and deaths already in balance.
    for (int i = 0; i < 60; ++i) Engine::Get().Frame(1.f / 60);
    long particles = 0;
    for (auto _ : state) {
        Engine::Get().Frame(1.f / 60);
        backend.BeginFrame(Color::Black());
        WorldRenderer::Draw(backend);
        backend.EndFrame();
        particles += backend.lastFrameStats().drawCalls;
    }
    state.counters["particles"] = benchmark::Counter(static_cast<double>(particles) / static_cast<double>(state.iterations()));
    backend.Shutdown();
    Engine::Get().Shutdown();
    Pool::ClearForTests();
}
BENCHMARK(BM_ParticleFrame)->Arg(10)->Arg(40)->Unit(benchmark::kMicrosecond);

}  // namespace
