#pragma once
// Template: a named recipe that builds an object tree in the active scene
// (the prefab of a component engine). Found by name through Resources.

#include <functional>
#include <string>

namespace kav {

class GameObject;

struct Template {
    std::string name;
    /// Builds the tree and returns its root, active, at the origin.
    std::function<GameObject*()> build;

    /// Builds one instance (null and a log line when the recipe is missing).
    GameObject* Instantiate() const;
};

}  // namespace kav
