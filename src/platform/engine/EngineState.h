#pragma once
// The engine's private registries. Only engine .cpp files include this.

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"

namespace kav::detail {

struct InvokeEntry {
    Ref<Behaviour> owner;
    const Behaviour* ownerRaw = nullptr;
    std::string name;
    double due = 0;
    float period = -1;  // < 0: one shot
    std::function<void()> fn;
    bool cancelled = false;
};

struct RoutineEntry {
    int id = 0;
    Ref<Behaviour> owner;
    const Behaviour* ownerRaw = nullptr;
    Routine::Handle handle;
    bool stopped = false;
};

struct DelayedDestroy {
    Ref<GameObject> object;
    double at = 0;
};

struct SceneDef {
    std::string name;
    int buildIndex = -1;
    SceneManager::Builder build;
};

struct EngineState {
    std::vector<Behaviour*> behaviours;  // creation order; null where removed
    bool behavioursHaveGaps = false;
    // For each pass (Update, FixedUpdate, LateUpdate): the behaviours enabled
    // on an active object (Component's live state) whose hook for that pass
    // is their own, in creation order. `liveEdits` counts the changes, so
    // that a pass under way finds its place again after one.
    std::array<std::vector<Behaviour*>, 3> live;
    uint64_t liveEdits = 0;
    uint64_t nextCreationOrder = 1;
    std::vector<Ref<Behaviour>> pendingStart;
    std::vector<InvokeEntry> invokes;
    std::vector<RoutineEntry> routines;
    int nextRoutineId = 1;
    std::vector<Ref<GameObject>> destroyQueue;
    std::vector<Ref<Component>> componentDestroyQueue;
    std::vector<DelayedDestroy> delayedDestroys;

    std::unique_ptr<Scene> active;
    std::unique_ptr<Scene> persistent;
    std::map<std::string, SceneDef> registry;
    std::string pendingScene;  // switch at the end of the frame
    std::vector<std::shared_ptr<AsyncOperation>> asyncLoads;
};

EngineState& State();

/// The engine's hands on the private parts of objects, components and
/// behaviours. Friends of those classes; nobody else uses it.
struct EngineAccess {
    /// Makes an object owned by `scene`.
    static GameObject* NewObject(Scene& scene, const std::string& name);
    /// Runs OnDisable/OnDestroy for the object's tree and frees it now.
    static void DestroyObjectNow(GameObject* object);
    static void DestroyComponentNow(Component* c);
    static void DestroyAllObjects(Scene& scene);
    static void RegisterBehaviour(Behaviour* b);
    static void UnregisterBehaviour(Behaviour* b);
    /// Sets a component's live state (OnEnable has run without a matching
    /// OnDisable) and keeps the list of live behaviours in step with it.
    static void SetLive(Component* c, bool live);
    static void StopRoutinesOf(const Behaviour* b);
    static void CancelInvokesOf(const Behaviour* b);
    static void SwitchScene(const std::string& name);
    static void RunStarts();
    enum class Pass { Update, FixedUpdate, LateUpdate };
    static void RunPass(Pass pass);
    /// Puts a live behaviour on the list of one pass, or takes it off.
    static void List(Behaviour* b, Pass pass, bool listed);
    /// A base hook ran: `b` does not override it, and the pass stops calling it.
    static void HookUnused(Behaviour* b, Pass pass);
    static void FlushDestroys();
    static void PostAppEvent(int e);
};

}  // namespace kav::detail
