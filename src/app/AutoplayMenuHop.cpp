/*
 * Scene-load handler that remembers the latest scene named "GameScene…" and reloads it when the
 * main menu scene loads.
 */
#include "app/AutoplayMenuHop.h"

#include <string>

#include "menus/MainMenuHandler.h"
#include "platform/base/Log.h"
#include "platform/engine/SceneManager.h"

namespace kav::AutoplayMenuHop {

namespace {

std::string lastArena;

void OnSceneLoaded(std::string name) {
    if (name.rfind("GameScene", 0) == 0) {
        lastArena = name;
        return;
    }
    // With no arena loaded yet, the menu stays up.
    if (name != MainMenuHandler::SCENE_NAME || lastArena.empty()) return;
    Log::Info("Autoplay: the main menu leads straight back to {}", lastArena);
    SceneManager::LoadScene(lastArena);
}

}  // namespace

void Start() {
    // Unsubscribing first keeps repeated calls from stacking handlers, which would request the
    // arena twice.
    SceneManager::sceneLoaded.Unsubscribe(&OnSceneLoaded);
    SceneManager::sceneLoaded.Subscribe(&OnSceneLoaded);
}

}  // namespace kav::AutoplayMenuHop
