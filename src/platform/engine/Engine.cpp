/*
 * Runs the game frame by frame: time, input, starts, updates, fixed physics steps, timed calls,
 * routines, tweens, rendering and, last, destruction and scene changes. The lists behind this live
 * in one shared state that EngineAccess edits and Engine::Frame walks. Hooks may change those
 * lists while they are walked, so the code marks entries and removes them later, walks by index,
 * or finds its place again by creation order. Queued destruction and scene switches wait for the
 * end of the frame, when no update pass is running.
 */
#include "platform/engine/Engine.h"

#include <algorithm>

#include "platform/audio/Audio.h"
#include "platform/engine/Collider.h"
#include "platform/engine/EngineState.h"
#include "platform/base/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Time.h"
#include "platform/engine/Tween.h"
#include "platform/net/HttpClient.h"

namespace kav {

namespace detail {

EngineState& State() {
    static EngineState state;
    return state;
}

// The scene owns the object through its list; the pointer returned is only a view, valid until
// DestroyObjectNow erases the entry.
GameObject* EngineAccess::NewObject(Scene& scene, const std::string& name) {
    auto obj = std::unique_ptr<GameObject>(new GameObject(name));
    GameObject* raw = obj.get();
    raw->scene_ = &scene;
    scene.objects_.push_back(std::move(obj));
    return raw;
}

// The slot index lets UnregisterBehaviour find the entry without a search, and the creation order
// sorts the live lists. Waiting to start is kept as a Ref, since a behaviour may be gone before
// its turn.
void EngineAccess::RegisterBehaviour(Behaviour* b) {
    auto& st = State();
    b->dispatchIndex_ = static_cast<int>(st.behaviours.size());
    b->creationOrder_ = st.nextCreationOrder++;
    st.behaviours.push_back(b);
    st.pendingStart.push_back(Ref<Behaviour>(b));
}

void EngineAccess::UnregisterBehaviour(Behaviour* b) {
    auto& st = State();
    // The slot is used only if it still holds this behaviour, as Shutdown may have emptied the
    // list. It is nulled, not erased: erasing would shift the others away from their
    // dispatchIndex_ and upset a running PostAppEvent. FlushDestroys closes the gaps.
    if (b->dispatchIndex_ >= 0 && b->dispatchIndex_ < static_cast<int>(st.behaviours.size()) &&
        st.behaviours[static_cast<size_t>(b->dispatchIndex_)] == b) {
        st.behaviours[static_cast<size_t>(b->dispatchIndex_)] = nullptr;
        st.behavioursHaveGaps = true;
    }
    b->dispatchIndex_ = -1;
    if (b->listedLive_) SetLive(b, false);
}

namespace {

uint8_t BitOf(EngineAccess::Pass pass) { return static_cast<uint8_t>(1u << static_cast<unsigned>(pass)); }

}  // namespace

// Adds or removes a behaviour in one pass's list. A call that changes nothing leaves liveEdits
// alone, so RunPass searches for its place again only after a real change.
void EngineAccess::List(Behaviour* b, Pass pass, bool listed) {
    auto& list = State().live[static_cast<size_t>(pass)];
    // The list stays in creation order: newcomers go to the end, a behaviour
    // enabled again goes back to its place.
    auto at = std::lower_bound(list.begin(), list.end(), b->creationOrder_,
                               [](const Behaviour* x, uint64_t order) { return x->creationOrder_ < order; });
    const bool there = at != list.end() && *at == b;
    if (listed && !there) list.insert(at, b);
    else if (!listed && there) list.erase(at);
    else return;
    ++State().liveEdits;
}

// Records the live state of any component, but lists only behaviours. A creationOrder_ of 0 counts
// as not registered, and passes whose hook is marked unused are left out, so enabling the
// behaviour again does not bring them back.
void EngineAccess::SetLive(Component* c, bool live) {
    c->liveState_ = live;
    Behaviour* b = c->asBehaviour();
    if (!b || b->listedLive_ == live || b->creationOrder_ == 0) return;
    b->listedLive_ = live;
    for (Pass pass : {Pass::Update, Pass::FixedUpdate, Pass::LateUpdate})
        if (!(b->unusedHooks_ & BitOf(pass))) List(b, pass, live);
}

// Only marks the entries. RunRoutines destroys them after its loop, so a routine may stop itself
// while it is running.
void EngineAccess::StopRoutinesOf(const Behaviour* b) {
    for (auto& e : State().routines)
        if (e.ownerRaw == b) e.stopped = true;
}

// Only marks the entries, since RunInvokes holds indices into this list while the calls run.
void EngineAccess::CancelInvokesOf(const Behaviour* b) {
    for (auto& e : State().invokes)
        if (e.ownerRaw == b) e.cancelled = true;
}

namespace {

// Puts each parent before its children, so walking the result backwards reaches children first.
void CollectTree(GameObject* o, std::vector<GameObject*>& out) {
    out.push_back(o);
    for (Transform* c : o->transform.children()) CollectTree(c->gameObject(), out);
}

}  // namespace

// Takes down an object and everything below it in stages: mark all, disable all, OnDestroy on all,
// end the life tokens, then free. The hooks thus run while the whole tree is still in memory.
void EngineAccess::DestroyObjectNow(GameObject* object) {
    std::vector<GameObject*> tree;
    CollectTree(object, tree);
    for (GameObject* o : tree) o->destroying_ = true;
    // Every OnDisable before any OnDestroy, as the tree goes down together.
    for (GameObject* o : tree)
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component* c = o->components_[i].get();
            if (c->liveState_) {
                SetLive(c, false);
                c->OnDisable();
            }
        }
    for (GameObject* o : tree)
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component* c = o->components_[i].get();
            c->destroying_ = true;
            // Makes each ComponentCache look its component up again instead of returning a pointer
            // about to dangle.
            ++GameObject::structureVersion_;
            if (c->awakened_) {
                // Cleared before the call so that OnDestroy cannot run a second time for this
                // component.
                c->awakened_ = false;
                c->OnDestroy();
            }
        }
    for (GameObject* o : tree) o->token_->alive = false;
    Tweens::KillAllOf(tree);
    // Takes the root out of a parent that stays alive, which would otherwise keep a child that is
    // about to be freed.
    object->transform.SetParent(nullptr, true);
    // Free children first so that no object outlives its scene entry.
    for (auto it = tree.rbegin(); it != tree.rend(); ++it) {
        GameObject* o = *it;
        auto& objs = o->scene_->objects_;
        auto found = std::find_if(objs.begin(), objs.end(), [o](auto& p) { return p.get() == o; });
        if (found != objs.end()) objs.erase(found);
    }
}

// Removes one component while its object lives on. Erasing the list entry frees it, so the pointer
// must not be used afterwards.
void EngineAccess::DestroyComponentNow(Component* c) {
    GameObject* o = c->gameObject_;
    ++GameObject::structureVersion_;
    if (c->awakened_) {
        c->awakened_ = false;
        c->OnDestroy();
    }
    c->token_->alive = false;
    auto& comps = o->components_;
    auto found = std::find_if(comps.begin(), comps.end(), [c](auto& p) { return p.get() == c; });
    if (found != comps.end()) comps.erase(found);
}

void EngineAccess::DestroyAllObjects(Scene& scene) {
    // Roots first; each takes its children along.
    for (;;) {
        // Searches from the start each round, because DestroyObjectNow erases from this list and
        // its hooks may add to it. A root made by an OnDestroy is therefore taken down as well.
        GameObject* root = nullptr;
        for (auto& o : scene.objects_)
            if (!o->transform.parent()) { root = o.get(); break; }
        if (!root) break;
        DestroyObjectNow(root);
    }
    scene.objects_.clear();
}

// An unregistered name leaves the current scene running. Otherwise the old scene is emptied and
// freed before the new one exists, the persistent scene is untouched, and listeners hear of the
// load only after the build function has filled the scene.
void EngineAccess::SwitchScene(const std::string& name) {
    auto& st = State();
    auto it = st.registry.find(name);
    if (it == st.registry.end()) return;
    if (st.active) {
        DestroyAllObjects(*st.active);
        st.active.reset();
    }
    st.active = std::make_unique<Scene>(name, it->second.buildIndex, false);
    Log::Info("Scene \"{}\" loading", name);
    if (it->second.build) it->second.build(*st.active);
    SceneManager::sceneLoaded.Raise(name);
}

}  // namespace detail

using detail::State;

Engine& Engine::Get() {
    static Engine engine;
    return engine;
}

void Engine::Init(const EngineConfig& config) {
    // Initializing twice starts over: the old objects and queues go first, then time and random
    // numbers are reset.
    if (initialized_) Shutdown();
    Time::Reset();
    Time::fixedDeltaTime = config.fixedDeltaTime;
    Random::Seed(config.seed);
    auto& st = State();
    st.persistent = std::make_unique<Scene>("DontDestroyOnLoad", -1, true);
    st.active = std::make_unique<Scene>("Untitled", -1, false);
    physicsAccumulator_ = 0;
    // A step function set before Init is kept; the engine's own is only the default.
    if (!onPhysicsStep) onPhysicsStep = PhysicsSystem::StepScene;
    initialized_ = true;
}

// Objects go first, while the lists their hooks use still exist; the lists and queues are emptied
// next, and the scenes are freed after that. A second call does nothing.
void Engine::Shutdown() {
    if (!initialized_) return;
    auto& st = State();
    if (st.active) detail::EngineAccess::DestroyAllObjects(*st.active);
    if (st.persistent) detail::EngineAccess::DestroyAllObjects(*st.persistent);
    // Clearing the list alone would not free the suspended routines, so each handle is destroyed
    // by hand.
    for (auto& r : st.routines)
        if (r.handle) r.handle.destroy();
    st.routines.clear();
    st.invokes.clear();
    st.behaviours.clear();
    for (auto& list : st.live) {
        for (Behaviour* b : list) b->listedLive_ = false;
        list.clear();
    }
    st.pendingStart.clear();
    st.destroyQueue.clear();
    st.componentDestroyQueue.clear();
    st.delayedDestroys.clear();
    st.asyncLoads.clear();
    st.pendingScene.clear();
    Tweens::Clear();
    st.active.reset();
    st.persistent.reset();
    Audio::StopAll();  // one-shots of objects that are gone fall silent too
    initialized_ = false;
}

// Sets the bit that SetLive checks and drops the behaviour from the list at once. This is fine in
// the middle of a pass, as RunPass notices the edit.
void detail::EngineAccess::HookUnused(Behaviour* b, Pass pass) {
    b->unusedHooks_ = static_cast<uint8_t>(b->unusedHooks_ | BitOf(pass));
    List(b, pass, false);
}

void detail::EngineAccess::RunPass(Pass pass) {
    auto& st = State();
    const auto& list = st.live[static_cast<size_t>(pass)];
    const uint64_t newcomers = st.nextCreationOrder;  // made from now on: next frame
    uint64_t edits = st.liveEdits;
    uint64_t visited = 0;  // creation order of the last behaviour visited
    for (size_t i = 0;;) {
        // Example: with orders 3, 5, 8, the behaviour 5 disables 3, leaving 5, 8. The old index 2
        // would now skip 8; searching from order 6 gives index 1, which is 8.
        if (st.liveEdits != edits) {
            // A hook enabled or disabled behaviours: carry on after the last
            // one visited, so that each runs once and those still to come run.
            edits = st.liveEdits;
            auto next = std::lower_bound(list.begin(), list.end(), visited + 1,
                                         [](const Behaviour* x, uint64_t order) { return x->creationOrder_ < order; });
            i = static_cast<size_t>(next - list.begin());
        }
        if (i >= list.size()) break;
        Behaviour* b = list[i++];
        // The list is sorted by creation order, so everything after the first newcomer is new too.
        if (b->creationOrder_ >= newcomers) break;
        visited = b->creationOrder_;
        if (!b->started_) continue;
        switch (pass) {
            case Pass::Update: b->Update(); break;
            case Pass::FixedUpdate: b->FixedUpdate(); break;
            case Pass::LateUpdate: b->LateUpdate(); break;
        }
    }
}

void detail::EngineAccess::RunStarts() {
    auto& pending = State().pendingStart;
    // Behaviours of inactive objects wait here frame after frame (each starts
    // when it first becomes active), so the list is walked in place and only
    // those that start or are gone leave it. Those a Start() makes are
    // appended behind and start next frame.
    const size_t count = pending.size();
    // Those still waiting are moved down to the front, in order. With three entries of which the
    // second starts, the third moves to place 1, kept ends at 2, and the erase below removes place
    // 2 while keeping anything appended.
    size_t kept = 0;
    for (size_t i = 0; i < count; ++i) {
        if (pending.size() < count) return;  // a Start() shut the engine down
        Behaviour* b = pending[i].get();
        if (!b || b->started()) continue;
        if (!b->isActiveAndEnabled()) {
            if (kept != i) pending[kept] = std::move(pending[i]);
            ++kept;
            continue;
        }
        // Set before the call, so started() is already true inside Start() and the entry cannot
        // start twice.
        b->started_ = true;
        b->Start();
    }
    pending.erase(pending.begin() + static_cast<std::ptrdiff_t>(kept), pending.begin() + static_cast<std::ptrdiff_t>(count));
}

namespace {

void RunInvokes() {
    auto& st = State();
    if (st.invokes.empty()) return;
    // Due calls fire in order of due time; a call made now waits its turn.
    std::vector<size_t> due;
    for (size_t i = 0; i < st.invokes.size(); ++i) {
        auto& e = st.invokes[i];
        // The small tolerance lets a call fire on its intended frame despite rounding in the
        // summed time.
        if (!e.cancelled && e.due <= Time::time + 1e-6) due.push_back(i);
    }
    std::stable_sort(due.begin(), due.end(), [&](size_t a, size_t b) { return st.invokes[a].due < st.invokes[b].due; });
    // The functions are copied out first, since a call may add invokes and move the entries in
    // memory.
    std::vector<std::pair<std::function<void()>, size_t>> calls;
    for (size_t i : due) {
        auto& e = st.invokes[i];
        Behaviour* owner = e.owner.get();
        if (!owner || owner->isDestroying()) { e.cancelled = true; continue; }
        // Counts from the due time and not from now, so the rhythm does not drift: due at 1.0 with
        // period 0.5 and run at 1.2, it is next due at 1.5. After a long frame it catches up one
        // call per frame.
        if (e.period > 0) e.due += e.period;
        else e.cancelled = true;
        calls.emplace_back(e.fn, i);
    }
    const size_t before = st.invokes.size();
    for (auto& [fn, index] : calls) {
        // A call cancelled by an earlier call of this same pass does not run.
        if (index < before && st.invokes[index].cancelled && st.invokes[index].period > 0) continue;
        fn();
    }
    st.invokes.erase(std::remove_if(st.invokes.begin(), st.invokes.end(),
                                    [](const detail::InvokeEntry& e) { return e.cancelled || !e.owner; }),
                     st.invokes.end());
}

void RunRoutines() {
    auto& st = State();
    // Routines started during the loop lie beyond n and get their first turn here next frame.
    const size_t n = st.routines.size();
    for (size_t i = 0; i < n; ++i) {
        // Index access: a resumed routine may start others (appended).
        if (st.routines[i].stopped || !st.routines[i].owner) continue;
        // The handle is copied because Step may append routines and move the entries.
        Routine::Handle h = st.routines[i].handle;
        if (!Routine::IsReady(h)) continue;
        if (Routine::Step(h)) st.routines[i].stopped = true;
    }
    // Destroyed only now, when none of them is being resumed; this also clears routines whose
    // owner is gone.
    for (auto it = st.routines.begin(); it != st.routines.end();) {
        if (it->stopped || !it->owner) {
            if (it->handle) it->handle.destroy();
            it = st.routines.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace

void detail::EngineAccess::FlushDestroys() {
    auto& st = State();
    // Timed destroys come before the queues below, so that what Destroy queues goes in this same
    // flush. Entries whose object is already gone are dropped.
    for (auto it = st.delayedDestroys.begin(); it != st.delayedDestroys.end();) {
        if (!it->object) { it = st.delayedDestroys.erase(it); continue; }
        if (it->at <= Time::time + 1e-6) {
            GameObject::Destroy(it->object.get());
            it = st.delayedDestroys.erase(it);
        } else {
            ++it;
        }
    }
    // OnDestroy may destroy more; keep going until nothing is left.
    while (!st.destroyQueue.empty() || !st.componentDestroyQueue.empty()) {
        // The queue is moved out so that hooks can add to a fresh one during the walk. A Ref that
        // has become null is skipped, such as a child that went down with its parent.
        auto comps = std::move(st.componentDestroyQueue);
        st.componentDestroyQueue.clear();
        for (auto& c : comps)
            if (Component* raw = c.get()) detail::EngineAccess::DestroyComponentNow(raw);
        auto objs = std::move(st.destroyQueue);
        st.destroyQueue.clear();
        for (auto& o : objs)
            if (GameObject* raw = o.get()) detail::EngineAccess::DestroyObjectNow(raw);
    }
    // Closes the gaps without changing the order and renumbers what moves: from A, null, C, the
    // last gets index 1.
    if (st.behavioursHaveGaps) {
        auto& list = st.behaviours;
        size_t kept = 0;
        for (size_t i = 0; i < list.size(); ++i) {
            if (!list[i]) continue;
            list[kept] = list[i];
            list[kept]->dispatchIndex_ = static_cast<int>(kept);
            ++kept;
        }
        list.resize(kept);
        st.behavioursHaveGaps = false;
    }
}

namespace {

// Makes at most one switch per call. A directly requested scene goes before the asynchronous
// loads, and one that is ready then waits for a later frame. From 0, progress reaches 0.9 in three
// calls, so activation comes in the fourth at the earliest.
void AdvanceSceneLoads() {
    auto& st = State();
    std::string target = st.pendingScene;
    // Cleared before the switch, so a scene requested while the new one is being built is kept for
    // the next frame.
    st.pendingScene.clear();
    for (auto it = st.asyncLoads.begin(); it != st.asyncLoads.end();) {
        auto& op = *it;
        if (op->progress < 0.9f) {
            op->progress = std::min(0.9f, op->progress + 0.3f);
            ++it;
        } else if (op->allowSceneActivation && target.empty()) {
            target = op->sceneName;
            op->progress = 1;
            op->isDone = true;
            it = st.asyncLoads.erase(it);
        } else {
            ++it;
        }
    }
    if (!target.empty()) detail::EngineAccess::SwitchScene(target);
}

}  // namespace

void Engine::Frame(float realDeltaSeconds) {
    if (!initialized_) Init({});
    auto& st = State();
    realDeltaSeconds = std::max(0.f, realDeltaSeconds);

    Time::frameCount++;
    Time::unscaledDeltaTime = realDeltaSeconds;
    Time::unscaledTime += realDeltaSeconds;
    Time::realtimeSinceStartup += realDeltaSeconds;
    // The cap applies before the time scale, and only to game time: with a cap of 0.1 and a scale
    // of 2, a frame of 0.5 s advances the game by 0.2 s.
    Time::deltaTime = std::min(realDeltaSeconds, Time::maximumDeltaTime) * Time::timeScale;
    Time::time += Time::deltaTime;

    if (onPollInput) onPollInput();
    // Replies of the frame's requests arrive with the input, before anyone
    // starts or updates.
    HttpClient::PollShared();

    detail::EngineAccess::RunStarts();
    detail::EngineAccess::RunPass(detail::EngineAccess::Pass::Update);

    // Physics on a fixed step of game time.
    physicsAccumulator_ += Time::deltaTime;
    // Kept aside because deltaTime holds the step length during the fixed steps and must be
    // restored for the rest of the frame.
    const float frameDelta = Time::deltaTime;
    int steps = 0;
    // With a step of 0.02 and 0.05 in the accumulator, two steps run and 0.01 carries over to the
    // next frame.
    while (Time::fixedDeltaTime > 0 && physicsAccumulator_ + 1e-7 >= Time::fixedDeltaTime && steps < 16) {
        // Read once per step, so that a FixedUpdate that changes the setting does not alter what
        // is simulated and subtracted this time.
        const float step = Time::fixedDeltaTime;
        Time::inFixedStep = true;
        Time::deltaTime = step;
        detail::EngineAccess::RunPass(detail::EngineAccess::Pass::FixedUpdate);
        if (onPhysicsStep) {
            if (st.active) onPhysicsStep(*st.active, step);
            if (st.persistent) onPhysicsStep(*st.persistent, step);
        }
        Time::inFixedStep = false;
        physicsAccumulator_ -= step;
        ++steps;
    }
    if (steps == 16) physicsAccumulator_ = 0;  // fell behind: drop the debt rather than spiral
    Time::deltaTime = frameDelta;

    RunInvokes();
    RunRoutines();
    Resources::Update();
    Tweens::Update(Time::deltaTime, Time::unscaledDeltaTime);
    // Sounds play in real time, whatever the game speed.
    Audio::Update(Time::unscaledDeltaTime);

    // Runs after physics, routines and tweens, so these hooks see the frame's final movements
    // before rendering.
    detail::EngineAccess::RunPass(detail::EngineAccess::Pass::LateUpdate);

    if (onRender) onRender();

    // Flushed before the scene changes, and again after it for whatever the switch itself queued
    // for destruction.
    detail::EngineAccess::FlushDestroys();
    AdvanceSceneLoads();
    detail::EngineAccess::FlushDestroys();
    if (onEndOfFrame) onEndOfFrame();
}

void Engine::PostAppEvent(AppEvent e) {
    if (onAppEvent) onAppEvent(e);
    detail::EngineAccess::PostAppEvent(static_cast<int>(e));
}

// Walks all registered behaviours and not the live lists, so disabled ones on active objects hear
// the event too. Those registered by a handler lie beyond n and do not.
void detail::EngineAccess::PostAppEvent(int code) {
    const AppEvent e = static_cast<AppEvent>(code);
    auto& list = State().behaviours;
    const size_t n = list.size();
    for (size_t i = 0; i < n; ++i) {
        Behaviour* b = list[i];
        if (!b || b->isDestroying() || !b->gameObject() || !b->gameObject()->activeInHierarchy()) continue;
        switch (e) {
            case AppEvent::FocusLost: b->OnApplicationFocus(false); break;
            case AppEvent::FocusGained: b->OnApplicationFocus(true); break;
            case AppEvent::WillEnterBackground: b->OnApplicationPause(true); break;
            case AppEvent::DidEnterForeground: b->OnApplicationPause(false); break;
            case AppEvent::QuitRequested: b->OnApplicationQuit(); break;
            case AppEvent::LowMemory: break;
            case AppEvent::FileDropped: break;  // read from Input::droppedFiles() by who takes files
        }
    }
}

size_t Engine::behaviourCount() const {
    auto& list = State().behaviours;
    // Null slots are gaps awaiting FlushDestroys and do not count.
    return static_cast<size_t>(std::count_if(list.begin(), list.end(), [](Behaviour* b) { return b != nullptr; }));
}
size_t Engine::pendingRoutineCount() const { return State().routines.size(); }
size_t Engine::pendingInvokeCount() const { return State().invokes.size(); }

}  // namespace kav
