#pragma once
// Component: a piece of an object (renderer, rigid body, behaviour...). Owned
// by its GameObject; refer to it from elsewhere through Ref<T>.
//
// Lifecycle hooks called by the engine (never call them yourself):
//   Awake      once, when the component exists on an active object (or when
//              its object first becomes active);
//   OnEnable   each time it becomes enabled and active;
//   OnDisable  each time it stops being enabled and active (also before destruction);
//   OnDestroy  once, when destroyed at the end of a frame (only if Awake ran).

#include <memory>

#include "platform/engine/Ref.h"

namespace kav {

class Behaviour;
class GameObject;
class Transform;

namespace detail {
struct EngineAccess;
}

class Component {
    friend struct detail::EngineAccess;

public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component();

    GameObject* gameObject() const { return gameObject_; }
    Transform& transform() const;

    bool enabled() const { return enabled_; }
    /// Enables or disables; OnEnable/OnDisable run when the effective state changes.
    void SetEnabled(bool enabled);
    /// Enabled and its object active in the hierarchy.
    bool isActiveAndEnabled() const;
    /// True from Destroy() until the end of the frame, and after.
    bool isDestroying() const { return destroying_; }

    const std::shared_ptr<LifeToken>& GetLifeToken() const { return token_; }

    /// This component as a Behaviour, or null: the engine's hot paths (contact
    /// delivery every physics step) ask this instead of a dynamic_cast.
    virtual Behaviour* asBehaviour() { return nullptr; }

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    friend class GameObject;
    friend class Engine;
    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awakened_ = false;
    bool liveState_ = false;  // OnEnable has run without a matching OnDisable
    bool destroying_ = false;
    std::shared_ptr<LifeToken> token_ = std::make_shared<LifeToken>();
};

}  // namespace kav
