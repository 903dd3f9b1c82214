/*
 * Creates objects, keeps their components' Awake, OnEnable and OnDisable calls in step with the
 * active state, and queues destruction. SetActive and OnParentChanged both raise the shared
 * hierarchy version before they call RefreshActiveState, because the refresh reads a cache that is
 * checked against that version. Destroy marks and queues, so pointers stay usable until the queues
 * are worked off. The searches at the end skip whatever is marked or inactive.
 */
#include "platform/engine/GameObject.h"

#include <algorithm>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineState.h"
#include "platform/base/Log.h"
#include "platform/engine/Time.h"

namespace kav {

using detail::State;

GameObject::~GameObject() {
    token_->alive = false;
    ++structureVersion_;
}

GameObject* GameObject::Create(const std::string& name, Scene* scene) {
    if (!Engine::Get().initialized()) {
        Log::Error("GameObject {} made before the engine started; starting it with defaults", name);
        Engine::Get().Init({});
    }
    if (!scene) scene = State().active.get();
    return detail::EngineAccess::NewObject(*scene, name);
}

// A parent without an object gives a null scene, which the other Create turns into the active
// scene.
GameObject* GameObject::Create(const std::string& name, Transform* parent) {
    Scene* scene = parent && parent->gameObject() ? parent->gameObject()->scene_ : nullptr;
    GameObject* o = Create(name, scene);
    if (parent) o->transform.SetParent(parent, false);
    return o;
}

uint64_t GameObject::hierarchyVersion_ = 1;
uint64_t GameObject::structureVersion_ = 1;

// The cached answer holds while hierarchyVersion_ stands still; otherwise the walk climbs the
// parents and stops at the first inactive one. activeVersion_ starts at 0 and the shared version
// at 1, so a new object's first call walks. When a change anywhere moves the version from 5 to 6,
// an object stamped 5 walks again on its next call.
bool GameObject::activeInHierarchy() const {
    if (activeVersion_ == hierarchyVersion_) return activeCached_;
    bool active = true;
    for (const GameObject* o = this; o; o = o->transform.parent() ? o->transform.parent()->gameObject() : nullptr)
        if (!o->activeSelf_) {
            active = false;
            break;
        }
    activeVersion_ = hierarchyVersion_;
    activeCached_ = active;
    return active;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    ++hierarchyVersion_;
    RefreshActiveState();
}

void GameObject::OnParentChanged() {
    ++hierarchyVersion_;
    ++structureVersion_;
    RefreshActiveState();
}

void GameObject::RefreshActiveState() {
    const bool objectActive = activeInHierarchy() && !destroying_;
    // Index loop: a hook may add components to this object.
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (c->destroying_) continue;
        if (objectActive && !c->awakened_) {
            c->awakened_ = true;
            c->Awake();
        }
        // Read after Awake, which may have disabled or destroyed the component.
        const bool live = objectActive && c->enabled_ && !c->destroying_;
        if (live && !c->liveState_) {
            // Set before the hook runs, so a nested refresh started from OnEnable finds the
            // component live and does not enable it twice.
            detail::EngineAccess::SetLive(c, true);
            c->OnEnable();
        } else if (!live && c->liveState_) {
            detail::EngineAccess::SetLive(c, false);
            c->OnDisable();
            // Routines stop with their object, not with a disabled behaviour.
            if (!objectActive)
                if (auto* b = dynamic_cast<Behaviour*>(c)) b->StopAllCoroutines();
        }
    }
    for (size_t i = 0; i < transform.children().size(); ++i)
        transform.children()[i]->gameObject()->RefreshActiveState();
}

void GameObject::Attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->gameObject_ = this;
    components_.push_back(std::move(c));
    ++structureVersion_;
    if (auto* b = dynamic_cast<Behaviour*>(raw)) detail::EngineAccess::RegisterBehaviour(b);
    const bool objectActive = activeInHierarchy() && !destroying_;
    if (objectActive) {
        raw->awakened_ = true;
        raw->Awake();
        // Awake may have toggled the object, and that nested refresh may already have enabled this
        // component; liveState_ prevents a second OnEnable.
        if (raw->enabled_ && !raw->destroying_ && !raw->liveState_) {
            detail::EngineAccess::SetLive(raw, true);
            raw->OnEnable();
        }
    }
}

void GameObject::Destroy(GameObject* object, float delay) {
    if (!object) return;
    // A delayed call leaves the object unmarked, so it stays active and can be found until it is
    // due. At time 12 with a delay of 3, the entry is due at 15.
    if (delay > 0) {
        State().delayedDestroys.push_back({Ref<GameObject>(object), Time::time + delay});
        return;
    }
    if (object->destroying_) return;
    object->destroying_ = true;
    State().destroyQueue.push_back(Ref<GameObject>(object));
}

void GameObject::Destroy(Component* component) {
    if (!component || component->destroying_) return;
    component->destroying_ = true;
    ++structureVersion_;
    // OnDisable runs at once, not when the queue is worked off. destroying_ is already set, so a
    // second Destroy from inside the hook returns early.
    if (component->liveState_) {
        detail::EngineAccess::SetLive(component, false);
        component->OnDisable();
    }
    State().componentDestroyQueue.push_back(Ref<Component>(component));
}

void GameObject::DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    if (object->transform.parent()) {
        Log::Warn("DontDestroyOnLoad needs a root object; {} has a parent", object->name);
        return;
    }
    auto& st = State();
    Scene* from = object->scene_;
    Scene* to = st.persistent.get();
    if (!from || from == to) return;
    ++structureVersion_;  // objects change scenes
    // Move the whole tree, keeping creation order.
    std::vector<GameObject*> tree;
    // The stack visits the tree out of creation order, so the result serves only to test
    // membership; the scan of the source list decides the order. If A has children C and D, tree
    // is A, D, C, yet a source of A, B, C, D moves A, C, D and keeps B.
    std::vector<GameObject*> stack{object};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        tree.push_back(o);
        for (Transform* c : o->transform.children()) stack.push_back(c->gameObject());
    }
    auto& src = from->objects_;
    for (auto it = src.begin(); it != src.end();) {
        if (std::find(tree.begin(), tree.end(), it->get()) != tree.end()) {
            (*it)->scene_ = to;
            to->objects_.push_back(std::move(*it));
            it = src.erase(it);
        } else {
            ++it;
        }
    }
}

namespace {
// The active scene is searched first, so its object wins over one of the same name in the
// persistent scene.
template <typename Pred>
std::vector<GameObject*> FindAll(Pred pred, bool firstOnly) {
    std::vector<GameObject*> out;
    auto& st = State();
    for (Scene* s : {st.active.get(), st.persistent.get()}) {
        if (!s) continue;
        for (auto& o : s->objects()) {
            if (o->isDestroying() || !o->activeInHierarchy() || !pred(*o)) continue;
            out.push_back(o.get());
            if (firstOnly) return out;
        }
    }
    return out;
}
}  // namespace

GameObject* GameObject::Find(const std::string& name) {
    auto r = FindAll([&](const GameObject& o) { return o.name == name; }, true);
    return r.empty() ? nullptr : r.front();
}

GameObject* GameObject::FindWithTag(const std::string& tag) {
    auto r = FindAll([&](const GameObject& o) { return o.tag == tag; }, true);
    return r.empty() ? nullptr : r.front();
}

std::vector<GameObject*> GameObject::FindAllWithTag(const std::string& tag) {
    return FindAll([&](const GameObject& o) { return o.tag == tag; }, false);
}

}  // namespace kav
