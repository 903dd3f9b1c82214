#pragma once
// A bare arena for the power tests: a floor whose top is y = -7, walls at
// x = ±21 and two eggs with a rigid body, a round collider and a power
// controller each — no fight scene around them. The fight harness tests
// cover the powers inside a real fight.

#include <gtest/gtest.h>

#include "platform/engine/Collider.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/base/Log.h"
#include "platform/engine/Pool.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Rigidbody.h"
#include "platform/engine/SceneManager.h"
#include "powers/EggSuperPowerController.h"

namespace kav::test {

class PowerArena : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Get().Init({});
        Log::StartCapture();
        EggSuperPowerController::PowerActive.SetWithoutEvent(false);
        Static("Floor", "Ground", {0, -7.5f, 0}, {25, 0.5f});
        Static("WallLeft", "Border", {-21.5f, 0, 0}, {0.5f, 20});
        Static("WallRight", "Border", {21.5f, 0, 0}, {0.5f, 20});
    }
    void TearDown() override {
        Engine::Get().Shutdown();
        Pool::ClearForTests();
        Resources::ClearAllForTests();
        SceneManager::ClearRegistryForTests();
        Log::StopCapture();
    }
    void RunFor(float seconds, float dt = 0.02f) {
        const int n = static_cast<int>(seconds / dt + 0.5f);
        for (int i = 0; i < n; ++i) Engine::Get().Frame(dt);
    }
    static void Static(const char* name, const char* tag, Vector3 at, Vector2 halfExtents) {
        GameObject* o = GameObject::Create(name);
        o->tag = tag;
        o->transform.SetPosition(at);
        o->AddComponent<Collider>(ColliderDef::Box(halfExtents));
    }
    /// An egg standing at x: root with rigid body and collider, "Models/Full/Shell" for the look.
    static EggSuperPowerController* Egg(const char* name, float x, float mass = 2.5f) {
        GameObject* egg = GameObject::Create(name);
        egg->tag = "Egg";
        egg->transform.SetPosition({x, -6.1f, 0});
        GameObject* models = GameObject::Create("Models", &egg->transform);
        GameObject* full = GameObject::Create("Full", &models->transform);
        GameObject::Create("Shell", &full->transform);
        auto* body = egg->AddComponent<Rigidbody>();
        body->SetMass(mass);
        egg->AddComponent<Collider>(ColliderDef::Circle(0.9f));
        return egg->AddComponent<EggSuperPowerController>();
    }
};

}  // namespace kav::test
