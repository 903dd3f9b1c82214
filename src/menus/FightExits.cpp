#include "menus/FightExits.h"

#include "fight/MatchManager.h"
#include "menus/VersusLayout.h"
#include "platform/base/Log.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"

namespace kav::FightExits {

namespace {

void LeaveTheMatch() {
    MatchManager* match = MatchManager::Instance.get();
    if (match && !match->toReset) match->AbandonMatch();
}

void ReloadArena() {
    const Scene* scene = SceneManager::GetActiveScene();
    if (!scene) {
        Log::Warn("FightExits: no scene is loaded; nothing to start");
        return;
    }
    SceneManager::LoadScene(scene->name());
}

}  // namespace

void StartNextMatch() {
    LeaveTheMatch();
    // A fresh versus screen in this scene rolls the next opponent and loads
    // the arena of the next match.
    VersusLayout::OpenFresh();
}

void GoToMainMenu() {
    LeaveTheMatch();
    if (SceneManager::Exists(MENU_SCENE)) {
        SceneManager::LoadScene(MENU_SCENE);
        return;
    }
    const Scene* scene = SceneManager::GetActiveScene();
    Log::Info("Main menu: there is no {} yet; the next match starts in {}", MENU_SCENE, scene ? scene->name() : "?");
    ReloadArena();
}

}  // namespace kav::FightExits
