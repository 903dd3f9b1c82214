#pragma once
// ParrotBombHandler: one cannon ball of the parrot's pirate ship. Fired from
// a cannon with `ShootingVelocity`, it flies through the parrot's own egg and
// explodes on the first other thing it meets: an egg (which loses `Damage`
// through the ordinary damage path and is dizzy for `DizzyDuration`, even
// when immune), a penguin fighter (which explodes too), or anything else.
//
// The ball's collider is a trigger, so it is never deflected: it passes the
// parrot's egg untouched and bursts where it meets anything else. Pooled:
// exploding sends it back to its pool.

#include <string>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"

namespace kav {

class Rigidbody;

class ParrotBombHandler : public Behaviour {
public:
    /// The parrot egg's body; the bomb passes it by.
    Ref<Rigidbody> AllMighty;
    // ---- set on the bomb template ----
    float Damage = 9;
    float DizzyDuration = 1.5f;
    /// Particle effect shown where the bomb bursts.
    std::string ExplodeEffect;
    /// Clip played as an interface sound when the bomb bursts.
    std::string ExplodeSound;
    /// World units per second when fired.
    Vector3 ShootingVelocity{-18, 2, 0};

    /// Arms the bomb for the parrot whose body is `mighty` and fires it.
    void Init(Rigidbody* mighty);
    /// Bursts: sound, effect, back to the pool.
    void DestroyMe();

    void OnTriggerEnter(Collider& other) override;

protected:
    void OnEnable() override;

private:
    bool exploded_ = false;
};

}  // namespace kav
