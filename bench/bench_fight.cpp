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
// same bodies, shapes, masses, poses and layer filter, taken from the arena
// once it is set up, with the same throws: what the physics alone costs.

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

#include <map>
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

// A Box2D world with the same bodies as the arena's physics world.
struct Bare {
    std::unique_ptr<b2World> world;
    std::vector<b2Body*> pieces;
    std::vector<b2Body*> eggs;

    explicit Bare(Fight& fight) {
        Scene* scene = SceneManager::GetActiveScene();
        PhysicsWorld& ours = scene->physics();
        world = std::make_unique<b2World>(b2Vec2(ours.GetGravity().x, ours.GetGravity().y));
        std::map<uint64_t, b2Body*> bodies;  // by our body id
        std::vector<BodyId> ids;
        ours.ForEachShape([&](const DebugShape& d) {
            const BodyId id = ours.GetBody(d.collider);
            const uint64_t key = (static_cast<uint64_t>(id.index) << 32) | id.generation;
            b2Body*& body = bodies[key];
            if (!body) {
                b2BodyDef def;
                switch (ours.GetType(id)) {
                    case BodyDef::Type::Static: def.type = b2_staticBody; break;
                    case BodyDef::Type::Kinematic: def.type = b2_kinematicBody; break;
                    case BodyDef::Type::Dynamic: def.type = b2_dynamicBody; break;
                }
                const Vector2 p = ours.GetPosition(id);
                def.position.Set(p.x, p.y);
                def.angle = ours.GetAngle(id) * DEG2RAD;
                body = world->CreateBody(&def);
                ids.push_back(id);
            }
            b2FixtureDef fd;
            fd.density = 1;
            fd.friction = 0.5f;
            fd.filter.categoryBits = static_cast<uint16>(1u << (d.layer % 16));
            uint16 mask = 0;
            for (int other = 0; other < 16; ++other)
                if (ours.GetLayerCollision(d.layer, other)) mask = static_cast<uint16>(mask | (1u << other));
            fd.filter.maskBits = mask;
            const b2Transform xf = body->GetTransform();
            if (d.kind == DebugShape::Kind::Circle) {
                b2CircleShape circle;
                circle.m_p = b2MulT(xf, b2Vec2(d.center.x, d.center.y));
                circle.m_radius = d.radius;
                fd.shape = &circle;
                body->CreateFixture(&fd);
            } else {
                b2Vec2 v[b2_maxPolygonVertices];
                for (int i = 0; i < d.vertexCount; ++i)
                    v[i] = b2MulT(xf, b2Vec2(d.vertices[static_cast<size_t>(i)].x, d.vertices[static_cast<size_t>(i)].y));
                b2PolygonShape polygon;
                polygon.Set(v, d.vertexCount);
                fd.shape = &polygon;
                body->CreateFixture(&fd);
            }
        });
        for (size_t i = 0; i < ids.size(); ++i) {
            b2Body* body = bodies[(static_cast<uint64_t>(ids[i].index) << 32) | ids[i].generation];
            if (body->GetType() != b2_dynamicBody) continue;
            b2MassData mass;
            body->GetMassData(&mass);
            const float wanted = ours.GetMass(ids[i]);
            mass.I *= wanted / mass.mass;
            mass.mass = wanted;
            body->SetMassData(&mass);
            (wanted > 0.5f ? eggs : pieces).push_back(body);
        }
        (void)fight;
    }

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
