#pragma once
// GameObject: a named node of a scene with a tag, a layer (0..31), an active
// flag, a Transform and components. Scenes own their objects; everyone else
// holds Ref<GameObject>. Destroy() takes effect at the end of the frame.

#include <cstdint>
#include <memory>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Transform.h"

namespace kav {

class Scene;

namespace detail {
struct EngineAccess;
}

class GameObject {
    friend struct detail::EngineAccess;

public:
    std::string name;
    std::string tag = "Untagged";
    int layer = 0;
    Transform transform{this};

    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject();

    /// Makes an object in the active scene (or the given one), at the origin.
    static GameObject* Create(const std::string& name, Scene* scene = nullptr);
    /// Makes an object under `parent`, in the parent's scene, at local origin.
    static GameObject* Create(const std::string& name, Transform* parent);
    /// Marks the object, its children and their components for destruction at
    /// the end of this frame (after `delay` seconds of game time when given).
    static void Destroy(GameObject* object, float delay = 0);
    static void Destroy(Component* component);
    /// Moves a root object (and its tree) to the scene that survives scene loads.
    static void DontDestroyOnLoad(GameObject* object);
    /// First active object with that name / tag in any loaded scene, or null.
    static GameObject* Find(const std::string& name);
    static GameObject* FindWithTag(const std::string& tag);
    static std::vector<GameObject*> FindAllWithTag(const std::string& tag);

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void SetActive(bool active);
    bool isDestroying() const { return destroying_; }
    Scene* scene() const { return scene_; }
    /// Grows each time an object anywhere gets another parent, a component is
    /// added or marked for destruction, or an object goes. What a component
    /// finds above itself by type (GetComponentInParent and the like) stays
    /// true while this number stays the same, so a cache of it can be checked
    /// with one comparison.
    static uint64_t structureVersion() { return structureVersion_; }
    bool CompareTag(const std::string& t) const { return tag == t; }

    template <typename T, typename... Args>
    T* AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }
    template <typename T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroying_) return t;
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroying_) out.push_back(t);
        return out;
    }
    /// Self first, then descendants depth first.
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (Transform* child : transform.children())
            if (T* t = child->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren(out, includeInactive);
        return out;
    }
    template <typename T>
    T* GetComponentInParent() const {
        for (const GameObject* o = this; o; o = o->transform.parent() ? o->transform.parent()->gameObject() : nullptr)
            if (T* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    const std::shared_ptr<LifeToken>& GetLifeToken() const { return token_; }

private:
    friend class Scene;
    friend class Transform;
    friend class Engine;
    friend class Component;
    explicit GameObject(std::string n) : name(std::move(n)) {}

    void Attach(std::unique_ptr<Component> c);
    void OnParentChanged();
    /// Brings every component's OnEnable/OnDisable in line with the current
    /// active state, for this object and its descendants.
    void RefreshActiveState();
    template <typename T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy()) return;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroying_) out.push_back(t);
        for (Transform* child : transform.children()) child->gameObject()->CollectInChildren(out, includeInactive);
    }

    Scene* scene_ = nullptr;
    bool activeSelf_ = true;
    // activeInHierarchy is asked for every behaviour in every pass of every
    // frame: it is kept until an active flag or a parent changes anywhere.
    static uint64_t hierarchyVersion_;
    static uint64_t structureVersion_;
    mutable uint64_t activeVersion_ = 0;
    mutable bool activeCached_ = false;
    bool destroying_ = false;
    std::vector<std::unique_ptr<Component>> components_;
    std::shared_ptr<LifeToken> token_ = std::make_shared<LifeToken>();
};

}  // namespace kav
