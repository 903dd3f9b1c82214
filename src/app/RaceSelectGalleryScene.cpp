/*
 * Builds a small scene holding the race carousel and the egg panel without the main menu around
 * them. Build makes the camera, the UI root and the panel, lets RaceSelectionLayout fill two
 * mounts, and gives the resulting carousel to a behaviour that resets it at start.
 */
#include "app/RaceSelectGalleryScene.h"

#include "menus/CharacterSelectionPanel.h"
#include "menus/RaceSelectionLayout.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/render/Camera.h"
#include "platform/ui/UiBuild.h"
#include "platform/ui/UiPanel.h"
#include "platform/ui/UiRoot.h"

namespace kav {

namespace {

constexpr const char* NAME = "RaceSelectGallery";
constexpr int BUILD_INDEX = 103;

/// Rebuilds the carousel once everything has woken, as the menu does on entering its race stage.
class RaceSelectGallery : public Behaviour {
public:
    Ref<CharacterSelectionPanel> carousel;

protected:
    void Start() override {
        if (CharacterSelectionPanel* c = carousel.get()) c->Reset();
    }
};

void Build(Scene&) {
    GameObject* camObj = GameObject::Create("Main Camera");
    camObj->AddComponent<Camera>()->backgroundColor = Color::Bytes(92, 160, 214);
    GameObject* menu = GameObject::Create("Gallery");
    GameObject* root = UiBuild::Child(menu, "GalleryRoot");
    root->AddComponent<UiRoot>();
    GameObject* panel = UiBuild::Child(root, "GalleryPanel");
    panel->AddComponent<UiPanel>()->depth = 10;
    GameObject* carouselMount = UiBuild::Child(panel, "CharacterSelectionPanel");
    GameObject* eggMount = UiBuild::Child(panel, "EggSelectionPanel");
    auto* gallery = menu->AddComponent<RaceSelectGallery>();
    // The reference is stored while the scene is being built, so it is in place when Start asks
    // for it.
    gallery->carousel = RaceSelectionLayout::Build(carouselMount, eggMount);
    // Hidden after the layout has filled it, so the scene opens on the carousel alone.
    eggMount->SetActive(false);
}

}  // namespace

void RegisterRaceSelectGalleryScene() {
    // Makes a repeated call harmless: the name is registered once.
    if (SceneManager::Exists(NAME)) return;
    SceneManager::Register(NAME, BUILD_INDEX, Build);
}

}  // namespace kav
