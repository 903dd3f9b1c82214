/*
 * Queues a behaviour's delayed calls and routines in the engine's shared State, tagged with their
 * owner. Cancelling by name or id sets a flag on the entry and leaves it in the list, while the
 * destructor withdraws everything the behaviour still has there.
 */
#include "platform/engine/Behaviour.h"

#include <algorithm>

#include "platform/engine/EngineState.h"
#include "platform/base/Log.h"
#include "platform/engine/Time.h"

namespace kav {

using detail::State;

Behaviour::~Behaviour() {
    detail::EngineAccess::UnregisterBehaviour(this);
    detail::EngineAccess::CancelInvokesOf(this);
    detail::EngineAccess::StopRoutinesOf(this);
}

// Reaching a base hook tells the engine that this pass is not overridden, so it can stop calling
// it.
void Behaviour::Update() { detail::EngineAccess::HookUnused(this, detail::EngineAccess::Pass::Update); }
void Behaviour::FixedUpdate() { detail::EngineAccess::HookUnused(this, detail::EngineAccess::Pass::FixedUpdate); }
void Behaviour::LateUpdate() { detail::EngineAccess::HookUnused(this, detail::EngineAccess::Pass::LateUpdate); }

void Behaviour::Invoke(const std::string& name, float delay, std::function<void()> fn) {
    // The negative period marks a single call; 0 would be refused by InvokeRepeating.
    InvokeRepeating(name, delay, -1, std::move(fn));
}

void Behaviour::InvokeRepeating(const std::string& name, float delay, float period, std::function<void()> fn) {
    if (isDestroying()) return;
    if (period == 0) {
        Log::Warn("InvokeRepeating {} with a period of 0 on {}: ignored", name,
                  gameObject() ? gameObject()->name : std::string("?"));
        return;
    }
    detail::InvokeEntry e;
    e.owner = Ref<Behaviour>(this);
    e.ownerRaw = this;
    e.name = name;
    // A negative delay counts as 0, so the call is due at the current game time.
    e.due = Time::time + std::max(0.f, delay);
    e.period = period;
    e.fn = std::move(fn);
    State().invokes.push_back(std::move(e));
}

void Behaviour::CancelInvoke(const std::string& name) {
    for (auto& e : State().invokes)
        if (e.ownerRaw == this && e.name == name) e.cancelled = true;
}

void Behaviour::CancelInvoke() { detail::EngineAccess::CancelInvokesOf(this); }

bool Behaviour::IsInvoking(const std::string& name) const {
    for (auto& e : State().invokes)
        if (e.ownerRaw == this && !e.cancelled && e.name == name) return true;
    return false;
}

int Behaviour::StartCoroutine(Routine routine) {
    if (!routine.valid()) return 0;
    if (isDestroying() || !gameObject() || !gameObject()->activeInHierarchy()) {
        Log::Warn("A routine cannot start on inactive object {}", gameObject() ? gameObject()->name : std::string("?"));
        return 0;
    }
    // From here this function owns the handle: it is destroyed below if the routine ends in its
    // first step, else it passes to the entry.
    Routine::Handle h = routine.Release();
    int id = State().nextRoutineId++;
    // Runs at once up to its first wait.
    if (Routine::Step(h)) {
        h.destroy();
        return id;
    }
    detail::RoutineEntry e;
    e.id = id;
    e.owner = Ref<Behaviour>(this);
    e.ownerRaw = this;
    e.handle = h;
    State().routines.push_back(std::move(e));
    return id;
}

void Behaviour::StopCoroutine(int id) {
    for (auto& e : State().routines)
        if (e.ownerRaw == this && e.id == id) e.stopped = true;
}

void Behaviour::StopAllCoroutines() { detail::EngineAccess::StopRoutinesOf(this); }

}  // namespace kav
