#pragma once
// DuckTargetObject: one diving duck of the duck power. Sent at a point, it
// starts 15 units above it, a target marker (shared by all ducks) shows
// where it will land, and it dives spinning with a cry. The first egg it
// meets other than its sender's loses `Damage` (only the first MaxDamage
// damaging ducks of one duck power deal any), shakes and counts as a combo
// hit for the sender's side; the duck explodes on it, on the ground or on a
// wall, and destroys a penguin fighter it passes on its way.
//
// The duck's collider is a trigger: it falls through its sender's egg and
// through the penguins it destroys. Pooled: exploding sends it back.

#include <string>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"

namespace kav {

class AudioSource;
class GameObject;
class Rigidbody;

class DuckTargetObject : public Behaviour {
public:
    static constexpr int MaxDamage = 15;
    /// The duck starts this far above its target.
    static constexpr float DROP_HEIGHT = 15;
    static constexpr float DIVE_TORQUE = 5;
    static constexpr float DIVE_FORCE = 50;

    /// One target marker and one explosion for all ducks, made on first use.
    static Ref<GameObject> TargetEffectInstance;
    static Ref<GameObject> ExplodeEffectInstance;
    /// Ducks that have dealt damage in the current duck power.
    static int NumberOfEggsHit;

    /// The body of the egg that sent the duck.
    Ref<Rigidbody> AllMighty;
    // ---- set on the duck template ----
    float Damage = 2;
    std::string ExplodeEffect;
    std::string TargetEffect;
    std::string ExplodeSound;
    std::vector<std::string> FlySound;
    Ref<Rigidbody> rigidBody;
    Ref<AudioSource> audioSource;

    /// Sends the duck at `target` for the egg whose body is `creator`.
    void PlayAnimationOnTouch(Vector3 target, Rigidbody* creator);
    /// Explodes: sound, the shared explosion, back to the pool.
    void DestroyMe();

    void OnTriggerEnter(Collider& other) override;

protected:
    void Awake() override;
    void OnEnable() override;

private:
    bool exploded_ = false;
    bool senderIsUser_ = true;
};

}  // namespace kav
