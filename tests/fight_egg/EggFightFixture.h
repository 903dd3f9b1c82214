#pragma once
// A small arena for one or two eggs: a fresh engine driven by hand at a fixed
// frame time, a floor tagged "Ground" and walls tagged "Border", the mirrored
// fight camera, scripted input, recorded haptics and eggs built from the
// "EggBase" template and dressed the way the fight scene dresses them.

#include <gtest/gtest.h>

#include <string>

#include "core/EggGuyData.h"
#include "core/EggRaceData.h"
#include "core/HapticManager.h"
#include "fight/EggController.h"
#include "fight/EggTemplates.h"
#include "fight/GameManager.h"
#include "fight/MatchManager.h"
#include "menus/TutorialManager.h"
#include "platform/base/Log.h"
#include "platform/engine/Collider.h"
#include "platform/engine/Collision.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Pool.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Rigidbody.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Template.h"
#include "platform/engine/Time.h"
#include "platform/engine/Tween.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/sdk/Haptics.h"
#include "powers/content/PowerTemplates.h"

namespace kav::test {

class EggFight : public ::testing::Test {
protected:
    static constexpr float FRAME = 1.f / 60.f;
    static constexpr int SCREEN_W = 1000, SCREEN_H = 600;
    static constexpr float FLOOR_TOP = 0;

    void SetUp() override {
        Engine::Get().Init({0.02f, 7});
        Log::StartCapture();
        Prefs::Close();
        Input::Reset();
        Input::SetScreenSize(SCREEN_W, SCREEN_H);
        Camera::screenWidth = SCREEN_W;
        Camera::screenHeight = SCREEN_H;
        Engine::Get().onPollInput = [this] { Input::BeginFrame(&script, Time::time); };
        Haptics::SetDevice(&haptics);
        HapticManager::ResetForTests();
        GameManager::GameInProgress = false;
        TutorialManager::TutorialInAction = false;
        EggController::BrokenEggPieces.clear();
        EggController::LastHeadBlockTime = 0;
        EggTemplates::Register();
        PowerTemplates::RegisterPowerTemplates();

        Scene* scene = SceneManager::GetActiveScene();
        scene->physics().SetGravity({0, -20});
        EggTemplates::ConfigureLayers(scene->physics());
        GameObject* cam = GameObject::Create("Main Camera");
        cam->transform.SetPosition({0, 4, 10});
        camera = cam->AddComponent<Camera>();
        camera->orthographicSize = 8;
        Block("Floor", "Ground", {0, FLOOR_TOP - 1}, {60, 2});
        Block("Wall Left", "Border", {16, 8}, {1, 20});
        Block("Wall Right", "Border", {-16, 8}, {1, 20});

        race.Weight = 1.2f;
        race.SoundList = {"Attack/Test1"};
        player.Race = &race;
        player.Jump = 50;
        player.Damage = 40;
        player.Armor = 45;
        opponent = player;
    }

    void TearDown() override {
        Engine::Get().onPollInput = nullptr;
        Engine::Get().Shutdown();
        Haptics::SetDevice(nullptr);
        Pool::ClearForTests();
        Resources::ClearAllForTests();
        EggController::BrokenEggPieces.clear();
        GameManager::GameInProgress = false;
        TutorialManager::TutorialInAction = false;
        MatchManager::CurrentGameMode = MatchManager::GameType::Single;
        Input::Reset();
        Log::StopCapture();
    }

    GameObject* Block(const std::string& name, const std::string& tag, Vector2 pos, Vector2 size) {
        GameObject* o = GameObject::Create(name);
        o->tag = tag;  // a collider takes its object's tag when it is made
        o->transform.SetPosition(pos);
        o->AddComponent<Collider>(ColliderDef::Box(size * 0.5f));
        return o;
    }

    /// An egg from "EggBase", dressed with `character` as the fight scene
    /// does it, standing on the floor at x (or placed at `pos` when given),
    /// after its first frame (set-up done).
    EggController* MakeEgg(bool isUser, EggGuyData& character, Vector2 pos) {
        auto tmpl = Resources::Load<Template>(EggTemplates::EGG_BASE);
        GameObject* egg = tmpl->Instantiate();
        egg->name = isUser ? "Egg Player" : "Egg Opponent";
        egg->transform.SetPosition(pos);
        auto* c = egg->GetComponent<EggController>();
        c->isUserEgg = isUser;
        c->SelectedEgg = &character;
        Transform* full = egg->transform.Find("Full");
        Transform* broken = egg->transform.Find("Broken");
        GameObject* model = Resources::Load<Template>(EggTemplates::MODEL_FULL)->Instantiate();
        model->transform.SetParent(full, false);
        GameObject* pieces = Resources::Load<Template>(EggTemplates::MODEL_BREAKING)->Instantiate();
        pieces->transform.SetParent(broken, false);
        c->transformEggForMaterial = Ref<MeshRenderer>(model->GetComponent<MeshRenderer>());
        egg->GetComponent<Rigidbody>()->SetMass(character.Race ? character.Race->Weight : 1);
        Frames(1);
        return c;
    }
    /// Standing upright on the floor.
    EggController* MakeEggOnFloor(bool isUser, EggGuyData& character, float x) {
        // Settles as in a round: out of one, a contact makes the egg hop about.
        const bool inRound = GameManager::GameInProgress;
        GameManager::GameInProgress = true;
        EggController* c = MakeEgg(isUser, character, {x, FLOOR_TOP + EggTemplates::EGG_HEIGHT / 2 + 0.02f});
        RunFor(0.5f);
        GameManager::GameInProgress = inRound;
        return c;
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) Engine::Get().Frame(FRAME);
    }
    /// Frames until `seconds` of game time have passed (time scale 1).
    void RunFor(float seconds) { Frames(static_cast<int>(seconds / FRAME + 0.5f)); }

    /// Where the world point shows on screen.
    Vector2 OnScreen(Vector3 world) const { return camera->WorldToScreenPoint(world); }
    /// Where the egg's head points on screen (unit vector, pixels y up).
    Vector2 HeadOnScreen(const EggController& egg) const {
        Vector3 c = egg.transform().position();
        Vector2 up = egg.transform().up();
        return (OnScreen(c + Vector3(up.x, up.y, 0)) - OnScreen(c)).Normalized();
    }

    ScriptedInput script;
    RecordingHaptics haptics;
    Camera* camera = nullptr;
    EggRaceData race;
    EggGuyData player, opponent;
};

}  // namespace kav::test
