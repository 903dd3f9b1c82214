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
// same bodies, shapes, masses, poses and layer filter (RecordedWorld),
// recorded from the fight's world at the moment the measurement starts,
// with the same throws and jumps: what the physics alone costs.
//
// BM_EndScreenFrame: the same arena with the end-of-match screen up over the
// fight — the board, its rows counting up with the total and the gold
// counter, 16 coins flying to the counter — drawn as the fight frame is, from
// the moment the panel shows until the last coin lands, a few times over.
// Its median and worst frame beside the fight frame's median.
//
// BM_MenuCarouselFrame: after the fight's measurements, the main menu on its
// race stage, drawn as the fight frame is, while its spring carries
// the row from the first card to the last and back without rest (every card
// scaled by the focus effect on every frame). Its median and worst frame
// beside the fight frame's median; the goal is no more than the fight frame.
//
// Both fight measurements come from one measurement: MEASURED_FRAMES frames of the fight, each
// followed by one step of the recorded world, so that both meet the same
// load of the machine and start from the same bodies. Each prints its median
// beside the other's, and the bodies of both worlds at the start and the end.

#include "BenchGoal.h"
#include "RecordedWorld.h"

#include "app/GameContent.h"
#include "fight/EggController.h"
#include "fight/EggTemplates.h"
#include "fight/GameManager.h"
#include "fight/MatchManager.h"
#include "menus/CharacterSelectionPanel.h"
#include "menus/CoinFlight.h"
#include "menus/EndGameGuiHandler.h"
#include "menus/MainMenuHandler.h"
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
#include "platform/ui/UiSpringMover.h"

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace kav;

constexpr float FRAME = 1.0f / 60.0f;
constexpr int BROKEN_SHELLS = 13;  // × SHELL_PIECES = 104 pieces
constexpr int FRAMES_PER_ATTACK = 60;
constexpr int FRAMES_PER_THROW = 120;
constexpr int WARM_UP_FRAMES = 120;
constexpr int MEASURED_FRAMES = 3000;
constexpr int END_SCREEN_SHOWINGS = 4;
constexpr int END_SCREEN_MAX_FRAMES = 900;
constexpr int MENU_TITLE_FRAMES = 60;
constexpr int CAROUSEL_FRAMES = 1800;
constexpr int CAROUSEL_FRAMES_PER_SWEEP = 150;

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

    int LivePieces() const {
        int n = 0;
        for (const Ref<Rigidbody>& p : pieces) n += p.get() ? 1 : 0;
        return n;
    }
};

Fight& TheFight() {
    static Fight fight;
    return fight;
}

// A Box2D world with the same bodies as the arena's physics world: the
// eggs (heavier than half a unit) and the pieces. It draws nothing from the
// game's random generator, so that the fight beside it goes as it would.
struct Bare {
    bench::RecordedWorld recorded;
    std::unique_ptr<b2World>& world = recorded.world;
    std::vector<b2Body*>& pieces = recorded.light;
    std::vector<b2Body*>& eggs = recorded.heavy;

    Bare() : recorded(SceneManager::GetActiveScene()->physics(), 0.5f) {}

    void Step(int frame) {
        if (frame % FRAMES_PER_ATTACK == 0)
            for (b2Body* egg : eggs) egg->SetLinearVelocity(b2Vec2((frame / FRAMES_PER_ATTACK) % 2 ? 6.f : -6.f, 14.f));
        if (frame % FRAMES_PER_THROW == 0)
            for (size_t i = 0; i < pieces.size(); ++i)
                pieces[i]->SetLinearVelocity(b2Vec2(static_cast<float>(i % 7) - 3.f, 9.f));
        world->Step(Time::fixedDeltaTime, PhysicsWorld::VELOCITY_ITERATIONS, PhysicsWorld::POSITION_ITERATIONS);
    }
};

struct Measurement {
    double frameUs = 0, bareUs = 0;  // medians
    int bodiesAtStart = 0, bodiesAtEnd = 0, bareBodies = 0;
    int piecesAtStart = 0, piecesAtEnd = 0;
    int drawn = 0;
};

using Clock = std::chrono::steady_clock;
double Us(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

Measurement Measure() {
    Fight& fight = TheFight();
    int frame = 0;
    for (; frame < WARM_UP_FRAMES; ++frame) fight.Step(frame);
    Measurement m;
    const PhysicsWorld& ours = SceneManager::GetActiveScene()->physics();
    Bare bare;
    m.bodiesAtStart = ours.BodyCount();
    m.bareBodies = bare.world->GetBodyCount();
    m.piecesAtStart = fight.LivePieces();
    std::vector<double> frames, steps;
    frames.reserve(MEASURED_FRAMES);
    steps.reserve(MEASURED_FRAMES);
    for (int i = 0; i < MEASURED_FRAMES; ++i, ++frame) {
        const auto t0 = Clock::now();
        fight.Step(frame);
        const auto t1 = Clock::now();
        bare.Step(frame);
        const auto t2 = Clock::now();
        frames.push_back(Us(t1 - t0));
        steps.push_back(Us(t2 - t1));
    }
    m.bodiesAtEnd = SceneManager::GetActiveScene()->physics().BodyCount();
    m.piecesAtEnd = fight.LivePieces();
    m.drawn = fight.backend.lastFrameStats().drawCalls;
    m.frameUs = bench::Percentile(frames, 50);
    m.bareUs = bench::Percentile(steps, 50);
    return m;
}

const Measurement& TheMeasurement() {
    static const Measurement m = Measure();
    return m;
}

std::string Bodies(const Measurement& m) {
    return std::to_string(m.bodiesAtStart) + " bodies at the start (bare " + std::to_string(m.bareBodies) + "), " +
           std::to_string(m.bodiesAtEnd) + " at the end";
}

void BM_FightFrame(benchmark::State& state) {
    const Measurement& m = TheMeasurement();
    for (auto _ : state) state.SetIterationTime(m.frameUs * 1e-6);
    state.counters["floorUs"] = m.bareUs;
    state.counters["bodies"] = m.bodiesAtStart;
    state.counters["pieces"] = m.piecesAtEnd;
    state.counters["drawn"] = m.drawn;
    state.SetLabel("frame " + bench::Num(m.frameUs, 1) + " us beside the bare step " + bench::Num(m.bareUs, 1) +
                   " us (" + bench::Num(m.bareUs > 0 ? m.frameUs / m.bareUs : 0, 2) + "x), medians; " + Bodies(m));
}

void BM_FightBareStep(benchmark::State& state) {
    const Measurement& m = TheMeasurement();
    for (auto _ : state) state.SetIterationTime(m.bareUs * 1e-6);
    state.counters["frameUs"] = m.frameUs;
    state.counters["bodies"] = m.bareBodies;
    state.counters["pieces"] = m.piecesAtStart;
    state.SetLabel("bare b2World::Step " + bench::Num(m.bareUs, 1) + " us, the floor of the frame's " +
                   bench::Num(m.frameUs, 1) + " us, medians; " + Bodies(m));
}

struct EndScreenMeasurement {
    double frameUs = 0, worstUs = 0;
    int frames = 0, mostCoinsFlying = 0, drawn = 0;
};

EndScreenMeasurement MeasureEndScreen() {
    Fight& fight = TheFight();
    auto screenTemplate = Resources::Load<Template>(EndGameGuiHandler::TEMPLATE_NAME);
    EndScreenMeasurement m;
    std::vector<double> frames;
    for (int shown = 0; shown < END_SCREEN_SHOWINGS; ++shown) {
        if (auto* old = Singleton<EndGameGuiHandler>::TryInstance()) GameObject::Destroy(old->gameObject());
        Engine::Get().Frame(FRAME);
        // Every row pays, so the rows, the total and the counter all count.
        MatchManager::MaxCombo = 9;
        MatchManager::FirstHitCount = 2;
        MatchManager::PerfectHitCount = 3;
        MatchManager::CollectedGold = 12;
        auto* screen = screenTemplate->Instantiate()->GetComponent<EndGameGuiHandler>();
        screen->ShowEndGameScreen();
        for (int frame = 0; frame < END_SCREEN_MAX_FRAMES && !screen->Coins->done(); ++frame) {
            const auto t0 = Clock::now();
            fight.Step(frame);
            frames.push_back(Us(Clock::now() - t0));
            m.mostCoinsFlying = std::max(m.mostCoinsFlying, screen->Coins->flyingCount());
        }
    }
    m.frames = static_cast<int>(frames.size());
    m.frameUs = bench::Percentile(frames, 50);
    m.worstUs = bench::Percentile(frames, 100);
    m.drawn = fight.backend.lastFrameStats().drawCalls;
    return m;
}

void BM_EndScreenFrame(benchmark::State& state) {
    const Measurement& fightFrame = TheMeasurement();
    static const EndScreenMeasurement m = MeasureEndScreen();
    for (auto _ : state) state.SetIterationTime(m.frameUs * 1e-6);
    state.counters["worstUs"] = m.worstUs;
    state.counters["fightFrameUs"] = fightFrame.frameUs;
    state.counters["coinsFlying"] = m.mostCoinsFlying;
    state.counters["frames"] = m.frames;
    state.counters["drawn"] = m.drawn;
    state.SetLabel("end screen frame " + bench::Num(m.frameUs, 1) + " us (worst " + bench::Num(m.worstUs, 1) +
                   ") beside the fight frame " + bench::Num(fightFrame.frameUs, 1) + " us, medians; up to " +
                   std::to_string(m.mostCoinsFlying) + " coins in the air");
}

struct CarouselMeasurement {
    double frameUs = 0, worstUs = 0;
    int cards = 0, drawn = 0;
};

CarouselMeasurement MeasureCarousel() {
    Fight& fight = TheFight();
    CarouselMeasurement m;
    SceneManager::LoadScene(MainMenuHandler::SCENE_NAME);
    // A second on the title screen, as a player takes to press play.
    for (int i = 0; i < MENU_TITLE_FRAMES; ++i) Engine::Get().Frame(FRAME);
    MainMenuHandler* menu = Singleton<MainMenuHandler>::TryInstance();
    if (!menu) return m;
    menu->GoToState(MainMenuHandler::MenuStages::RaceSelect);
    CharacterSelectionPanel* carousel = menu->CharacterSelectionRef.get();
    if (!carousel) return m;
    m.cards = carousel->CardCount();
    std::vector<double> frames;
    frames.reserve(CAROUSEL_FRAMES);
    for (int frame = 0; frame < CAROUSEL_FRAMES; ++frame) {
        // The spring never settles: every sweep it is sent to the other end.
        if (frame % CAROUSEL_FRAMES_PER_SWEEP == 0) {
            const int cell = (frame / CAROUSEL_FRAMES_PER_SWEEP) % 2 ? 0 : m.cards - 1;
            UiSpringMover::Begin(carousel->gameObject(),
                                 {CharacterSelectionPanel::CELL_OFFSET - CharacterSelectionPanel::CellWidth * cell, 0, 0},
                                 2);
        }
        const auto t0 = Clock::now();
        Engine::Get().Frame(FRAME);
        frames.push_back(Us(Clock::now() - t0));
    }
    m.frameUs = bench::Percentile(frames, 50);
    m.worstUs = bench::Percentile(frames, 100);
    m.drawn = fight.backend.lastFrameStats().drawCalls;
    return m;
}

void BM_MenuCarouselFrame(benchmark::State& state) {
    const Measurement& fightFrame = TheMeasurement();
    static const CarouselMeasurement m = MeasureCarousel();
    for (auto _ : state) state.SetIterationTime(m.frameUs * 1e-6);
    state.counters["worstUs"] = m.worstUs;
    state.counters["fightFrameUs"] = fightFrame.frameUs;
    state.counters["cards"] = m.cards;
    state.counters["drawn"] = m.drawn;
    state.SetLabel("carousel frame " + bench::Num(m.frameUs, 1) + " us (worst " + bench::Num(m.worstUs, 1) +
                   ") beside the fight frame " + bench::Num(fightFrame.frameUs, 1) + " us, medians; " +
                   std::to_string(m.cards) + " race cards scrolling");
}

BENCHMARK(BM_FightFrame)->Iterations(1)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FightBareStep)->Iterations(1)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EndScreenFrame)->Iterations(1)->UseManualTime()->Unit(benchmark::kMicrosecond);
// Last: it leaves the arena for the menu.
BENCHMARK(BM_MenuCarouselFrame)->Iterations(1)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
