// Cost of one fight frame next to the bare physics step of the same world.
//
// BM_FightFrame: the farm arena in a round: both eggs (diving and kicking
// every second), the HUD when the arena has one, 100+ broken-shell pieces
// thrown about every two seconds, and the frame drawn by the headless back
// end — input, behaviours, the physics step with its contacts, invokes,
// tweens and the drawing, as the game runs it (frames of 1/60 s of real
// time at the fight's game speed).
//
// BM_FightBareStep: b2World::Step of a Box2D world built directly with the
// same bodies, shapes, masses, poses and layer filter (RecordedWorld), taken from the arena
// once it is set up, with the same throws: what the physics alone costs.

#include "RecordedWorld.h"

#include "app/GameContent.h"
#include "fight/EggController.h"
#include "fight/EggTemplates.h"
#include "fight/GameManager.h"
#include "fight/MatchManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Pool.h"
#include "platform/engine/Random.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Rigidbody.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Singleton.h"
#include "platform/engine/Template.h"
#include "platform/engine/Time.h"
#include "platform/input/Input.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/render/HeadlessBackend.h"
#include "platform/render/WorldRenderer.h"

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <memory>
#include <vector>

namespace {

using namespace kav;

constexpr float FRAME = 1.0f / 60.0f;
constexpr int BROKEN_SHELLS = 13;  // × SHELL_PIECES = 104 pieces
constexpr int FRAMES_PER_ATTACK = 60;
constexpr int FRAMES_PER_THROW = 120;

// The fight, set up once and kept for every benchmark of this file.
struct Fight {
    HeadlessBackend backend;
    std::vector<Ref<Rigidbody>> pieces;

    Fight() {
        BackendConfig config;
        backend.Init(config);
        Input::SetScreenSize(backend.PixelWidth(), backend.PixelHeight());
        Camera::screenWidth = backend.PixelWidth();
        Camera::screenHeight = backend.PixelHeight();
        EngineConfig ec;
        ec.seed = 7;
        Engine& engine = Engine::Get();
        engine.Init(ec);
        engine.onRender = [this] {
            backend.BeginFrame(Color::Black());
            WorldRenderer::Draw(backend);
            GameContent::DrawInterface(backend);
            backend.EndFrame();
        };
        GameContent::RegisterScenes();
        GameContent::CreateLongLivedManagers();
        SceneManager::LoadScene("GameScene01");
        for (int i = 0; i < 400 && !GameManager::GameInProgress; ++i) engine.Frame(FRAME);
        auto shell = Resources::Load<Template>(EggTemplates::MODEL_BREAKING);
        for (int i = 0; i < BROKEN_SHELLS; ++i) {
            GameObject* broken = shell->Instantiate();
            broken->transform.SetPosition({-15.f + 2.5f * static_cast<float>(i), -3.f, 0});
            for (Rigidbody* rb : broken->GetComponentsInChildren<Rigidbody>()) pieces.push_back(Ref<Rigidbody>(rb));
        }
        for (int i = 0; i < 120; ++i) Step(i);  // let them land
    }

    void Step(int frame) {
        GameManager* gm = Singleton<GameManager>::TryInstance();
        if (gm) gm->timeRemainig = GameManager::TIME_ROUND;  // the round never ends here
        for (EggController* egg : {gm ? gm->EggControllerUser.get() : nullptr, gm ? gm->EggControllerOpponent.get() : nullptr}) {
            if (!egg) continue;
            // Nobody breaks either: the same fight goes on for every frame measured.
            if (egg->Health() < egg->MaxHealth) egg->SetHealth(egg->MaxHealth);
            if (frame % FRAMES_PER_ATTACK == 0) egg->makeJumpForDiveKick(Random::Range(-1.f, 1.f));
        }
        if (frame % FRAMES_PER_THROW == 0) Throw();
        Engine::Get().Frame(FRAME);
    }

    void Throw() {
        for (size_t i = 0; i < pieces.size(); ++i)
            if (Rigidbody* rb = pieces[i].get()) rb->SetVelocity({static_cast<float>(i % 7) - 3.f, 9.f});
    }
};

Fight& TheFight() {
    static Fight fight;
    return fight;
}

// A Box2D world with the same bodies as the arena's physics world: the
// eggs (heavier than half a unit) and the pieces.
struct Bare {
    bench::RecordedWorld recorded;
    std::unique_ptr<b2World>& world = recorded.world;
    std::vector<b2Body*>& pieces = recorded.light;
    std::vector<b2Body*>& eggs = recorded.heavy;

    explicit Bare(Fight&) : recorded(SceneManager::GetActiveScene()->physics(), 0.5f) {}

    void Step(int frame) {
        if (frame % FRAMES_PER_ATTACK == 0)
            for (b2Body* egg : eggs) egg->SetLinearVelocity(b2Vec2(Random::Range(-8.f, 8.f), 14.f));
        if (frame % FRAMES_PER_THROW == 0)
            for (size_t i = 0; i < pieces.size(); ++i)
                pieces[i]->SetLinearVelocity(b2Vec2(static_cast<float>(i % 7) - 3.f, 9.f));
        world->Step(Time::fixedDeltaTime, PhysicsWorld::VELOCITY_ITERATIONS, PhysicsWorld::POSITION_ITERATIONS);
    }
};

void BM_FightFrame(benchmark::State& state) {
    Fight& fight = TheFight();
    int frame = 0;
    for (auto _ : state) fight.Step(frame++);
    state.counters["pieces"] = static_cast<double>(fight.pieces.size());
    state.counters["drawn"] = static_cast<double>(fight.backend.lastFrameStats().drawCalls);
}

void BM_FightBareStep(benchmark::State& state) {
    Bare bare(TheFight());
    int frame = 0;
    for (auto _ : state) bare.Step(frame++);
    state.counters["bodies"] = static_cast<double>(bare.world->GetBodyCount());
    state.counters["pieces"] = static_cast<double>(bare.pieces.size());
}

BENCHMARK(BM_FightFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FightBareStep)->Unit(benchmark::kMicrosecond);

}  // namespace
