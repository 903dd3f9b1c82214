/*
 * Registers a scene that, once loaded, creates a camera with a plain blue background and then
 * opens a fresh versus screen.
 */
#include "app/VersusGalleryScene.h"

#include "menus/VersusLayout.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/render/Camera.h"

namespace kav {

void RegisterVersusGalleryScene() {
    SceneManager::Register("VersusGallery", 106, [](Scene&) {
        GameObject::Create("Main Camera")->AddComponent<Camera>()->backgroundColor = Color::Bytes(40, 60, 110);
        VersusLayout::OpenFresh();
    });
}

}  // namespace kav
