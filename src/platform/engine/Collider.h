#pragma once
// Collider: a shape of an object for physics. Set `def` (shape, material,
// trigger) before the component is added, via the constructor. It attaches
// to the nearest Rigidbody on its object or above it; without one it makes a
// static body of its own (floors, walls). Its tag is its object's tag and its
// layer its object's layer, read when it attaches.

#include <cstdint>

#include "platform/engine/Component.h"
#include "platform/physics/ColliderDef.h"
#include "platform/physics/ColliderId.h"
#include "platform/physics/BodyId.h"

namespace kav {

class PhysicsWorld;
class Rigidbody;
class Scene;

class Collider : public Component {
public:
    explicit Collider(ColliderDef def) : def_(std::move(def)) {}
    ~Collider() override;

    const ColliderDef& def() const { return def_; }
    bool isTrigger() const { return def_.isTrigger; }
    void SetTrigger(bool trigger);
    /// Moves the collider to another layer (0..31).
    void SetLayer(int layer);
    int layer() const { return def_.layer; }
    void SetFriction(float friction);
    void SetRestitution(float restitution);
    /// The rigid body it is attached to (null for a static collider).
    Rigidbody* attachedRigidbody() const;

    ColliderId colliderId() const { return collider_; }
    uint64_t ownerToken() const { return token_; }

    /// Engine use: (re)attaches to the nearest Rigidbody, or to a static body.
    void Attach();
    void Detach();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    ColliderDef def_;
    PhysicsWorld* world_ = nullptr;
    ColliderId collider_;
    BodyId staticBody_;  // own static body when no Rigidbody is above
    Ref<Rigidbody> rigidbody_;
    uint64_t token_ = 0;
};

/// Maps physics owner tokens back to components and steps scenes (engine use).
namespace PhysicsSystem {
uint64_t NewToken(Component* c);
void ForgetToken(uint64_t token);
Component* FromToken(uint64_t token);
/// The next place in the order in which steps sync the rigid bodies.
uint64_t NewStepOrder();
/// A rigid body enabled on an active object is synced around every step of
/// its world; Rigidbody puts itself on and off that list.
void SetStepped(Rigidbody* body, bool stepped);
/// One physics step of a scene: transforms to bodies, Step, bodies to
/// transforms, contact callbacks.
void StepScene(Scene& scene, float dt);
}  // namespace PhysicsSystem

}  // namespace kav
