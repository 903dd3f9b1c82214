/*
 * Builds a walled floor with a row of falling bodies and lets touches knock them about.
 * BuildSandbox creates the camera, the static blocks and the bodies, then one SandboxPusher. On
 * each update the pusher turns new touches into world points, asks the physics world what lies
 * there and pushes the rigid bodies it finds.
 */
#include "app/SandboxScene.h"

#include "platform/engine/Behaviour.h"
#include "platform/engine/Collider.h"
#include "platform/engine/GameObject.h"
#include "platform/base/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/Rigidbody.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/input/Input.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"

namespace kav {

namespace {

constexpr int SANDBOX_BODIES = 12;

/// Pushes the body under a finger that touches down.
class SandboxPusher : public Behaviour {
    void Update() override {
        Camera* cam = Camera::main();
        if (!cam) return;
        for (const Touch& t : Input::touches()) {
            // A finger that stays down is skipped after its first frame; otherwise it would push
            // the body again on every update.
            if (t.phase != TouchPhase::Began) continue;
            Vector3 p = cam->ScreenToWorldPoint(t.position);
            auto hits = gameObject()->scene()->physics().OverlapPoint(p.xy());
            for (ColliderId id : hits) {
                // The physics world knows colliders by id, so the owner token is turned back into
                // an engine object. The cast gives null for an owner that is not a Collider.
                auto* c = dynamic_cast<Collider*>(PhysicsSystem::FromToken(gameObject()->scene()->physics().GetOwner(id)));
                Rigidbody* rb = c ? c->attachedRigidbody() : nullptr;
                // The floor and walls are built without a Rigidbody, so a tap on them does
                // nothing.
                if (!rb) continue;
                rb->AddForce({Random::Range(-3.f, 3.f), 12.f}, ForceMode::VelocityChange);
                rb->AddTorque(Random::Range(-2.f, 2.f), ForceMode::Impulse);
                Log::Info("Sandbox: pushed {}", rb->gameObject()->name);
            }
        }
    }
};

// Makes a fixed piece of scenery: something drawn and a collider, but no Rigidbody.
GameObject* Block(const std::string& name, Vector2 pos, Vector2 size, Color color) {
    GameObject* o = GameObject::Create(name);
    o->transform.SetPosition(pos);
    auto* r = o->AddComponent<MeshRenderer>();
    r->shape = MeshRenderer::Shape::Quad;
    r->size = size;
    r->material().color = color;
    // The box collider takes half extents, hence the factor 0.5. The floor, 2 high and centred at
    // y = -1, has its top at y = 0.
    o->AddComponent<Collider>(ColliderDef::Box(size * 0.5f));
    return o;
}

void BuildSandbox(Scene& scene) {
    scene.physics().SetGravity({0, -20});
    GameObject* camObj = GameObject::Create("Main Camera");
    camObj->transform.SetPosition({0, 5, -10});
    auto* cam = camObj->AddComponent<Camera>();
    cam->orthographicSize = 8;
    cam->backgroundColor = Color::Bytes(140, 190, 235);

    Block("Floor", {0, -1}, {40, 2}, Color::Bytes(96, 160, 70))->tag = "Ground";
    Block("Left Wall", {13, 6}, {1, 16}, Color::Bytes(120, 90, 60))->tag = "Border";
    Block("Right Wall", {-13, 6}, {1, 16}, Color::Bytes(120, 90, 60))->tag = "Border";

    for (int i = 0; i < SANDBOX_BODIES; ++i) {
        GameObject* o = GameObject::Create("Body " + std::to_string(i));
        // Spreads the bodies from x = -9 to x = 8.6, inside the walls' inner faces at 12.5 either
        // way. Start heights cycle through 3, 5 and 7.
        o->transform.SetPosition({-9.f + 1.6f * static_cast<float>(i), 3.f + static_cast<float>(i % 3) * 2.f});
        auto* rb = o->AddComponent<Rigidbody>();
        rb->SetMass(1 + 0.2f * static_cast<float>(i % 4));
        auto* r = o->AddComponent<MeshRenderer>();
        // Varies the colour by index without random numbers, so it is the same on each run. Body 1
        // gets red 0.6 + 0.4 * 0.7 = 0.88 and blue 0.37.
        r->material().color = Color(0.6f + 0.4f * static_cast<float>((i * 37) % 10) / 10.f, 0.5f,
                                    0.3f + 0.07f * static_cast<float>(i % 7));
        // Shapes take turns, so 12 bodies make four of each. In each case the drawn size and the
        // collider are given separately and have to be changed together: a circle of size 1 has
        // radius 0.5.
        switch (i % 3) {
            case 0:
                r->shape = MeshRenderer::Shape::Egg;
                r->size = {1.2f, 1.6f};
                // Replaces the colour computed above; eggs all look alike.
                r->material().color = Color::Bytes(250, 240, 220);
                o->AddComponent<Collider>(ColliderDef::Egg(1.2f, 1.6f));
                break;
            case 1:
                r->shape = MeshRenderer::Shape::Circle;
                r->size = {1, 1};
                o->AddComponent<Collider>(ColliderDef::Circle(0.5f));
                break;
            default:
                r->shape = MeshRenderer::Shape::Quad;
                r->size = {1, 1};
                o->AddComponent<Collider>(ColliderDef::Box({0.5f, 0.5f}));
                break;
        }
    }
    GameObject::Create("Pusher")->AddComponent<SandboxPusher>();
}

}  // namespace

void RegisterSandboxScene() { SceneManager::Register("Sandbox", 100, BuildSandbox); }

}  // namespace kav
