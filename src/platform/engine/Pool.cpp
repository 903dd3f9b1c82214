/*
 * Reuses game objects by parking them inactive instead of destroying them. CreatePool stores a
 * template under its name, MakeMember builds an instance and tags it with that name, and Recycle
 * reads the tag to find the same pool again. Spawn moves an instance from the available list to
 * the spawned one, and Recycle reverses that. Both lists hold Ref handles, which own nothing, so
 * Forget has to clear out the entries of objects destroyed elsewhere.
 */
#include "platform/engine/Pool.h"

#include <algorithm>
#include <map>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/base/Log.h"
#include "platform/engine/Template.h"

namespace kav {

namespace {

/// Marks an instance with the pool it belongs to.
class PoolMember : public Component {
public:
    explicit PoolMember(std::string key) : poolKey(std::move(key)) {}
    std::string poolKey;
};

struct PoolData {
    Template tmpl;
    std::vector<Ref<GameObject>> available;
    std::vector<Ref<GameObject>> spawned;
};

std::map<std::string, PoolData>& Pools() {
    static std::map<std::string, PoolData> pools;
    return pools;
}

void Forget(std::vector<Ref<GameObject>>& list) {
    list.erase(std::remove_if(list.begin(), list.end(), [](const Ref<GameObject>& r) { return !r; }), list.end());
}

GameObject* MakeMember(PoolData& pool) {
    GameObject* o = pool.tmpl.Instantiate();
    if (!o) return nullptr;
    o->AddComponent<PoolMember>(pool.tmpl.name);
    return o;
}

}  // namespace

GameObject* Template::Instantiate() const {
    if (!build) {
        Log::Error("Template \"{}\" has no recipe", name);
        return nullptr;
    }
    GameObject* o = build();
    if (!o) Log::Error("Template \"{}\" built nothing", name);
    return o;
}

namespace Pool {

void CreatePool(const Template& tmpl, int initialCount) {
    auto& pools = Pools();
    // The first template under a name wins: a later call neither replaces the recipe nor adds
    // instances.
    if (pools.count(tmpl.name)) return;
    PoolData& pool = pools[tmpl.name];
    pool.tmpl = tmpl;
    for (int i = 0; i < initialCount; ++i) {
        GameObject* o = MakeMember(pool);
        if (!o) break;
        o->SetActive(false);
        pool.available.push_back(Ref<GameObject>(o));
    }
}

bool HasPool(const std::string& name) { return Pools().count(name) > 0; }

GameObject* Spawn(const Template& tmpl, Vector3 position, float rotationZ, Transform* parent) {
    auto& pools = Pools();
    auto it = pools.find(tmpl.name);
    GameObject* o = nullptr;
    if (it == pools.end()) {
        // Without a pool the instance gets no PoolMember from here, so Recycle has no pool to
        // return it to.
        o = tmpl.Instantiate();
    } else {
        PoolData& pool = it->second;
        Forget(pool.available);
        while (!pool.available.empty() && !o) {
            o = pool.available.back().get();
            pool.available.pop_back();
            // An object marked for destruction still reads as alive through its Ref until the
            // frame ends; handing it out would give the caller something about to vanish.
            if (o && o->isDestroying()) o = nullptr;
        }
        if (!o) o = MakeMember(pool);
        if (o) {
            Forget(pool.spawned);
            pool.spawned.push_back(Ref<GameObject>(o));
        }
    }
    if (!o) return nullptr;
    if (parent) o->transform.SetParent(parent, false);
    o->transform.SetPosition(position);
    o->transform.SetRotationZ(rotationZ);
    // Activated last, so that OnEnable code such as Rigidbody's, which copies the transform into
    // the body, already sees the new place.
    o->SetActive(true);
    return o;
}

void Recycle(GameObject* instance) {
    if (!instance) return;
    auto* member = instance->GetComponent<PoolMember>();
    auto it = member ? Pools().find(member->poolKey) : Pools().end();
    if (it == Pools().end()) {
        GameObject::Destroy(instance);
        return;
    }
    PoolData& pool = it->second;
    // Were an instance listed twice, two later spawns could hand out the same object.
    for (auto& r : pool.available)
        if (r.get() == instance) return;  // already back
    instance->SetActive(false);
    // Spawn sets a parent only when given one, so an old parent left here would stay on for the
    // next use.
    instance->transform.SetParent(nullptr, true);
    auto& sp = pool.spawned;
    sp.erase(std::remove_if(sp.begin(), sp.end(), [instance](const Ref<GameObject>& r) { return r.get() == instance; }),
             sp.end());
    pool.available.push_back(Ref<GameObject>(instance));
}

int CountAvailable(const std::string& name) {
    auto it = Pools().find(name);
    if (it == Pools().end()) return 0;
    Forget(it->second.available);
    return static_cast<int>(it->second.available.size());
}

int CountSpawned(const std::string& name) {
    auto it = Pools().find(name);
    if (it == Pools().end()) return 0;
    Forget(it->second.spawned);
    return static_cast<int>(it->second.spawned.size());
}

// Instances are not destroyed here; one recycled afterwards finds no pool and is destroyed then.
void ClearForTests() { Pools().clear(); }

}  // namespace Pool
}  // namespace kav
