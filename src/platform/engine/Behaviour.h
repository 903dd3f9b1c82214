#pragma once
// Behaviour: a component the engine calls back. One frame runs, in order:
//   input → Start (newcomers) → Update → physics steps (each: FixedUpdate, step,
//   collision callbacks) → due invokes, routines and tweens → LateUpdate →
//   render → destruction of what was destroyed this frame.
// Dispatch goes through the live behaviours (enabled, on an active object) in
// creation order: a behaviour destroyed or disabled mid-pass is skipped, one
// enabled mid-pass runs when its turn is still to come, one created mid-pass
// starts next frame.
// No hook but Awake/OnEnable/OnDisable/OnDestroy runs before Start.

#include <cstdint>
#include <functional>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"

namespace kav {

struct Collision;
class Collider;

namespace detail {
struct EngineAccess;
}

class Behaviour : public Component {
    friend struct detail::EngineAccess;

public:
    Behaviour* asBehaviour() override { return this; }
    ~Behaviour() override;

    /// Calls `fn` after `delay` seconds of game time, unless cancelled by name.
    void Invoke(const std::string& name, float delay, std::function<void()> fn);
    /// Calls `fn` after `delay`, then every `period` seconds, until cancelled.
    void InvokeRepeating(const std::string& name, float delay, float period, std::function<void()> fn);
    /// Cancels every pending call of that name made by this behaviour.
    void CancelInvoke(const std::string& name);
    /// Cancels every pending call of this behaviour.
    void CancelInvoke();
    bool IsInvoking(const std::string& name) const;

    /// Starts a routine now (it runs up to its first wait); returns its id.
    int StartCoroutine(Routine routine);
    void StopCoroutine(int id);
    void StopAllCoroutines();

    bool started() const { return started_; }

protected:
    friend class Engine;
    friend class GameObject;
    virtual void Start() {}
    // The base Update, FixedUpdate and LateUpdate do nothing, and the engine
    // stops calling a hook that a behaviour leaves to them (the first call
    // tells it): an override must not call the base hook.
    virtual void Update();
    virtual void FixedUpdate();
    virtual void LateUpdate();

public:
    // Called by the physics step and the host; public so that tests can feed
    // a behaviour a contact directly.
    /// Contacts of a rigid body of this object, delivered after the physics step.
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionStay(const Collision&) {}
    virtual void OnCollisionExit(const Collision&) {}
    /// Sensor colliders.
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    /// The application went to the background (true) or came back (false).
    virtual void OnApplicationPause(bool) {}
    /// The window lost (false) or gained (true) focus.
    virtual void OnApplicationFocus(bool) {}
    virtual void OnApplicationQuit() {}

private:
    bool started_ = false;
    bool listedLive_ = false;       // in the engine's list of live behaviours
    uint8_t unusedHooks_ = 0;       // a bit per pass whose hook is the base one
    int dispatchIndex_ = -1;        // place among all behaviours
    uint64_t creationOrder_ = 0;    // grows with every behaviour made
};

}  // namespace kav
