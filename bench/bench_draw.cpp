// Drawing the fight's busiest scene (BusyFight: both eggs in a round, 150
// broken-shell pieces, the effects, the HUD) with the SDL back end in a
// window of SDL's dummy video driver, next to the bare SDL calls that put the
// same vertex list on the screen.
//
// One frame drawn: clear, the world through the camera, the interface, the
// batches submitted, present. The floor: clear, one SDL_RenderGeometry per
// batch with the very vertices and indices the back end submitted in that
// frame (recorded), present. Goals:
//   BM_DrawBusiestScene   the frame <= 1.15 x the floor
//   BM_DrawCallsPerTexture at most one geometry call per texture per frame
//   BM_DrawAllocations    no heap allocation per drawn frame in steady state
//                         (counted by the binary's counting operator new)

#include "AllocationCounter.h"
#include "BenchGoal.h"
#include "BusyFight.h"

#include "app/GameContent.h"
#include "platform/render/SdlBackend.h"
#include "platform/render/WorldRenderer.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
#include <vector>

namespace {

using namespace kav;

constexpr int WARM_UP_TICKS = 120;
constexpr int WARM_UP_FRAMES = 30;
constexpr int ALLOCATION_FRAMES = 30;
constexpr int MEASURED_FRAMES = 30;
constexpr double RATIO_GOAL = 1.15;

using Clock = std::chrono::steady_clock;
double Us(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

// The SDL back end, keeping a copy of what it submits while asked to.
class RecordingSdl : public SdlBackend {
public:
    struct Batch {
        SDL_Texture* texture = nullptr;
        std::vector<SDL_Vertex> vertices;
        std::vector<int> indices;
    };
    bool recording = false;
    std::vector<Batch> batches;
    std::map<void*, int> callsPerTexture;

    void StartFrameRecord() {
        batches.clear();
        callsPerTexture.clear();
        recording = true;
    }

protected:
    void Submit(void* native, std::span<const BatchVertex> vertices, std::span<const int> indices) override {
        if (recording) {
            Batch b;
            b.texture = static_cast<SDL_Texture*>(native);
            b.vertices.assign(reinterpret_cast<const SDL_Vertex*>(vertices.data()),
                              reinterpret_cast<const SDL_Vertex*>(vertices.data()) + vertices.size());
            b.indices.assign(indices.begin(), indices.end());
            batches.push_back(std::move(b));
            ++callsPerTexture[native];
        }
        SdlBackend::Submit(native, vertices, indices);
    }
};

struct Measurement {
    bool ok = false;
    std::string error;
    double frameUs = 0, bareUs = 0;
    int maxCallsPerTexture = 0, textures = 0, batches = 0, vertices = 0;
    double allocationsPerFrame = 0;
    std::string renderer;
};

void DrawFrame(RecordingSdl& backend) {
    backend.BeginFrame(Color::Black());
    WorldRenderer::Draw(backend);
    GameContent::DrawInterface(backend);
    backend.EndFrame();
}

void DrawBare(SDL_Renderer* renderer, const std::vector<RecordingSdl::Batch>& batches) {
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    for (const RecordingSdl::Batch& b : batches)
        SDL_RenderGeometry(renderer, b.texture, b.vertices.data(), static_cast<int>(b.vertices.size()), b.indices.data(),
                           static_cast<int>(b.indices.size()));
    SDL_RenderPresent(renderer);
}

Measurement Measure() {
    Measurement m;
    RecordingSdl backend;
    BackendConfig config;
    config.videoDriver = "dummy";
    config.width = 1280;
    config.height = 720;
    if (!backend.Init(config)) {
        m.error = "no SDL window with the dummy video driver";
        return m;
    }
    m.renderer = backend.rendererName();
    {
        bench::BusyFight fight(41);
        if (!fight.Start(m.error)) {
            backend.Shutdown();
            return m;
        }
        for (int i = 0; i < WARM_UP_TICKS; ++i) {
            fight.Tick();
            if (i >= WARM_UP_TICKS - WARM_UP_FRAMES) DrawFrame(backend);  // textures, text and batches settle
        }
        // Allocations first, with nothing recorded (the record itself allocates).
        long allocations = 0;
        for (int i = 0; i < ALLOCATION_FRAMES; ++i) {
            fight.Tick();
            const long before = AllocationCount();
            DrawFrame(backend);
            allocations += AllocationCount() - before;
        }
        // Then the frame against the bare calls of its own recorded batches.
        double frames = 0, bare = 0;
        for (int i = 0; i < MEASURED_FRAMES; ++i) {
            fight.Tick();
            backend.StartFrameRecord();
            const auto t0 = Clock::now();
            DrawFrame(backend);
            frames += Us(Clock::now() - t0);
            backend.recording = false;
            for (const auto& [texture, calls] : backend.callsPerTexture) m.maxCallsPerTexture = std::max(m.maxCallsPerTexture, calls);
            const auto t1 = Clock::now();
            DrawBare(backend.sdlRenderer(), backend.batches);
            bare += Us(Clock::now() - t1);
        }
        m.frameUs = frames / MEASURED_FRAMES;
        m.bareUs = bare / MEASURED_FRAMES;
        m.allocationsPerFrame = static_cast<double>(allocations) / ALLOCATION_FRAMES;
        m.textures = static_cast<int>(backend.callsPerTexture.size());
        m.batches = static_cast<int>(backend.batches.size());
        for (const auto& b : backend.batches) m.vertices += static_cast<int>(b.vertices.size());
        m.ok = fight.RoundGoesOn();
        if (!m.ok) m.error = "the round ended during the measurement";
    }
    backend.Shutdown();
    return m;
}

const Measurement& TheMeasurement() {
    static const Measurement m = Measure();
    return m;
}

bool Usable(benchmark::State& state, const Measurement& m) {
    if (m.ok) return true;
    state.SkipWithError(m.error.c_str());
    return false;
}

void BM_DrawBusiestScene(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(TheMeasurement());
    const Measurement& m = TheMeasurement();
    if (!Usable(state, m)) return;
    const double ratio = m.bareUs > 0 ? m.frameUs / m.bareUs : 0;
    state.counters["batches"] = m.batches;
    state.counters["vertices"] = m.vertices;
    bench::ReportGoal(state, m.frameUs, m.bareUs, RATIO_GOAL * m.bareUs, ratio <= RATIO_GOAL,
                      "frame " + bench::Num(m.frameUs, 1) + " us vs bare SDL_RenderGeometry " + bench::Num(m.bareUs, 1) +
                          " us (" + bench::Num(ratio, 2) + "x, " + m.renderer + " renderer), goal <= 1.15x");
}
BENCHMARK(BM_DrawBusiestScene)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DrawCallsPerTexture(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(TheMeasurement());
    const Measurement& m = TheMeasurement();
    if (!Usable(state, m)) return;
    bench::ReportGoal(state, m.maxCallsPerTexture, 1, 1, m.maxCallsPerTexture <= 1,
                      "at most " + std::to_string(m.maxCallsPerTexture) + " geometry call(s) per texture per frame (" +
                          std::to_string(m.textures) + " textures, " + std::to_string(m.batches) +
                          " calls), goal <= 1");
}
BENCHMARK(BM_DrawCallsPerTexture)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DrawAllocations(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(TheMeasurement());
    const Measurement& m = TheMeasurement();
    if (!Usable(state, m)) return;
    bench::ReportGoal(state, m.allocationsPerFrame, 0, 0, m.allocationsPerFrame == 0,
                      bench::Num(m.allocationsPerFrame, 2) + " heap allocations per drawn frame, goal 0");
}
BENCHMARK(BM_DrawAllocations)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
