#include "menus/MainMenuScene.h"

#include "menus/MainMenuHandler.h"
#include "menus/PopUpWidgets.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/ui/UiPanel.h"
#include "platform/ui/UiRoot.h"

namespace kav::MainMenuScene {

using namespace PopUpWidgets;

MainMenuHandler* Build() {
    GameObject* menu = GameObject::Create("MainMenu");
    GameObject* root = Child(menu, "MainMenuRoot");
    root->AddComponent<UiRoot>();
    GameObject* panel = Child(root, "MainMenuPanel");
    panel->AddComponent<UiPanel>()->depth = 10;
    auto* handler = menu->AddComponent<MainMenuHandler>();
    handler->CharacterSelectionPanelObject = Child(panel, "CharacterSelectionPanel");
    handler->EggSelectionPanel = Child(panel, "EggSelectionPanel");
    return handler;
}

void Register() {
    if (SceneManager::Exists(NAME)) return;
    SceneManager::Register(NAME, BUILD_INDEX, [](Scene&) { Build(); });
}

}  // namespace kav::MainMenuScene
