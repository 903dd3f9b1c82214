/*
 * Creates a scene's physics world with the scene, tears both down in a fixed order and finds the
 * root objects by scanning the whole object list.
 */
#include "platform/engine/Scene.h"

#include "platform/engine/GameObject.h"
#include "platform/physics/PhysicsWorld.h"

namespace kav {

Scene::Scene(std::string name, int buildIndex, bool persistent)
    : name_(std::move(name)), buildIndex_(buildIndex), persistent_(persistent),
      physics_(std::make_unique<PhysicsWorld>()) {}

Scene::~Scene() {
    // Objects go before the world their bodies live in.
    objects_.clear();
    physics_.reset();
}

std::vector<GameObject*> Scene::rootObjects() const {
    // Rebuilt on each call from borrowed pointers; the scene keeps ownership.
    std::vector<GameObject*> out;
    for (auto& o : objects_)
        if (!o->transform.parent()) out.push_back(o.get());
    return out;
}

}  // namespace kav
