#pragma once
// Scene: owns a set of objects and one physics world. Two scenes are loaded
// at a time: the active scene (an arena, a menu...) and the persistent scene
// that holds the objects moved there with DontDestroyOnLoad.

#include <memory>
#include <string>
#include <vector>

namespace kav {

class GameObject;
class PhysicsWorld;

namespace detail {
struct EngineAccess;
}

class Scene {
    friend struct detail::EngineAccess;

public:
    Scene(std::string name, int buildIndex, bool persistent);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }
    bool isPersistent() const { return persistent_; }
    /// The scene's physics world (gravity and materials are content).
    PhysicsWorld& physics() { return *physics_; }
    /// Objects with no parent, in creation order.
    std::vector<GameObject*> rootObjects() const;
    size_t objectCount() const { return objects_.size(); }
    /// Every object of the scene, in creation order.
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }

private:
    friend class GameObject;
    friend class Engine;
    friend class SceneManager;
    std::string name_;
    int buildIndex_;
    bool persistent_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::unique_ptr<PhysicsWorld> physics_;
};

}  // namespace kav
