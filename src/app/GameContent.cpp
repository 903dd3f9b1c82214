#include "app/GameContent.h"

#include "app/SandboxScene.h"
#include "core/EggTypeManager.h"
#include "core/UserManager.h"
#include "store/StoreManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"
#include "powers/content/PowerTemplates.h"

namespace kav::GameContent {

void RegisterScenes() {
    RegisterSandboxScene();
    PowerTemplates::RegisterPowerTemplates();
}

void CreateLongLivedManagers() {
    // Once per process: a second call (a tool, a test) finds them alive.
    if (EggTypeManager::TryInstance()) return;
    GameObject* managers = GameObject::Create("LongLivedManagers");
    GameObject::DontDestroyOnLoad(managers);
    managers->AddComponent<EggTypeManager>();
    managers->AddComponent<UserManager>();
    managers->AddComponent<StoreManager>();
}

std::string StartScene() { return "Sandbox"; }

void BeforeUpdate() {}

void DrawInterface(RenderBackend&) {}

nlohmann::json Report() {
    nlohmann::json j;
    Scene* s = SceneManager::GetActiveScene();
    j["scene"] = s ? s->name() : "";
    j["gameTime"] = Time::time;
    return j;
}

}  // namespace kav::GameContent
