#pragma once
// ComponentCache<T>: an object's component of type T (GetComponent), kept
// between calls until the object tree changes (GameObject::structureVersion),
// for a behaviour that needs one of its object's components every frame.
// Main thread only.

#include <cstdint>

#include "platform/engine/GameObject.h"

namespace kav {

template <typename T>
class ComponentCache {
public:
    /// object.GetComponent<T>(), or null.
    T* Of(const GameObject& object) const {
        if (structure_ != GameObject::structureVersion() || object_ != &object) {
            found_ = object.GetComponent<T>();
            object_ = &object;
            structure_ = GameObject::structureVersion();
        }
        return found_;
    }

private:
    mutable const GameObject* object_ = nullptr;
    mutable T* found_ = nullptr;
    mutable uint64_t structure_ = 0;
};

}  // namespace kav
