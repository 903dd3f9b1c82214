/*
 * Keeps the scene registry and records load requests in the shared engine state; no scene is built
 * or switched here. Both load paths check the registry before they record anything, so a refused
 * request leaves the state as it was.
 */
#include "platform/engine/SceneManager.h"

#include "platform/engine/EngineState.h"
#include "platform/base/Log.h"

namespace kav {

using detail::State;

Event<std::string> SceneManager::sceneLoaded;

void SceneManager::Register(const std::string& name, int buildIndex, Builder build) {
    // Registering a name again replaces its earlier entry.
    State().registry[name] = detail::SceneDef{name, buildIndex, std::move(build)};
}

bool SceneManager::Exists(const std::string& name) { return State().registry.count(name) > 0; }

std::string SceneManager::NameOfIndex(int buildIndex) {
    for (auto& [name, def] : State().registry)
        if (def.buildIndex == buildIndex) return name;
    // An empty name means no match, which is what LoadScene(int) tests for.
    return {};
}

bool SceneManager::LoadScene(const std::string& name) {
    if (!Exists(name)) {
        Log::Error("Scene \"{}\" is not registered; load skipped", name);
        return false;
    }
    // There is one slot, so a later request overwrites an earlier pending one.
    State().pendingScene = name;
    return true;
}

bool SceneManager::LoadScene(int buildIndex) {
    std::string name = NameOfIndex(buildIndex);
    if (name.empty()) {
        Log::Error("No scene has build index {}; load skipped", buildIndex);
        return false;
    }
    return LoadScene(name);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
    if (!Exists(name)) {
        Log::Error("Scene \"{}\" is not registered; background load skipped", name);
        return nullptr;
    }
    auto op = std::make_shared<AsyncOperation>();
    op->sceneName = name;
    // The queue and the caller share the operation, so the caller can still change
    // allowSceneActivation afterwards.
    State().asyncLoads.push_back(op);
    return op;
}

Scene* SceneManager::GetActiveScene() { return State().active.get(); }
Scene* SceneManager::GetPersistentScene() { return State().persistent.get(); }

void SceneManager::ClearRegistryForTests() { State().registry.clear(); }

}  // namespace kav
