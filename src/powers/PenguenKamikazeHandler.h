#pragma once
// PenguenKamikazeHandler: one kamikaze penguin of the penguin power. It rises
// out of the earth (kinematic, tweened up 4 units), pops out spinning, and
// from then on is a physics body of its own that keeps itself upright on the
// ground, hops when it leans toward its owner from farther than
// MinDistToJump, and explodes when it touches the enemy egg (which loses
// `Damage` through the ordinary damage path) or a penguin of the other side.
// It never explodes on its owner's egg.
//
// The penguin's collider carries the tag "SuperPowerEgg": eggs bounce off it
// as off a wall, and a parrot bomb or a duck that touches it destroys it.
// Main thread only; the righting and hopping run in physics steps.

#include <string>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"

namespace kav {

class AudioSource;
class GameObject;
class Rigidbody;

class PenguenKamikazeHandler : public Behaviour {
public:
    static constexpr float TurnPowerGround = 3.5f;
    /// Blend toward a new righting command each step: the springy curve
    /// (sin(π·v·(0.2 + 2.5·v³))·(1 − v)^2.2 + v)·(1 + 1.2·(1 − v)) at v = 0.1.
    static constexpr float ROTATION_COMMAND_BLEND = 0.3128766f;
    /// A penguin rises this far from below its raised position, in this long.
    static constexpr float RISE_DEPTH = 4;
    static constexpr float RISE_TIME = 0.8f;
    /// The pop when it comes out: torque about z and upward force.
    static constexpr float POP_TORQUE = 2;
    static constexpr float POP_FORCE = 50;
    /// Fastest spin of a penguin, degrees per second: the springy righting
    /// command then rocks it back upright instead of flinging it over.
    static constexpr float MAX_SPIN = 400;

    /// One explosion shared by all penguins, made on first use.
    static Ref<GameObject> ExplodeEffectInstance;

    Vector3 torqueVector{0, 0, 1};
    /// The body of the penguin egg that raised this penguin.
    Ref<Rigidbody> AllMighty;
    // ---- set on the fighter template ----
    float AngleToJump = 30;
    float Damage = 6;
    /// Texture of the computer's penguins.
    std::string EnemyTexture;
    /// Particle effect (template name) of the explosion, and its clip.
    std::string ExplodeEffect;
    std::string ExplodeSound = "powers/penguin_explode";
    float JumpSpeedMax = 420;
    float JumpSpeedMin = 260;
    float MinDistToJump = 5;
    bool OnGround = false;
    float RecoverPower = 3;
    float currentRotationTorqueValue = 0;
    Ref<Rigidbody> rigidBody;
    Ref<AudioSource> audioSource;
    bool runUpdate = false;

    /// Brings the penguin out at `RaisedPos` after `delay` seconds, for the
    /// egg whose body is `Mighty`; `isUser`: the player's penguin.
    void RaiseFromEarth(Rigidbody* Mighty, Vector3 RaisedPos, float delay, bool isUser);
    /// Releases the penguin into physics with a spinning pop.
    void HandleOverGround();
    /// Explodes: the shared explosion plays here and the penguin is removed.
    void DestroyMe();

    /// The righting command toward `rotationDegreeInZ`, blended and applied.
    void ControlOnTheGroundRotation(float rotationDegreeInZ);
    /// Applies the righting torque for a command in −1 … 1.
    void ControlOnTheGround(float rotationDegreeInZ);

    /// Whether this penguin was raised by the player's egg.
    bool isUserPenguin() const { return isUser_; }
    bool exploded() const { return exploded_; }

    void OnCollisionEnter(const Collision& collision) override;
    void OnCollisionExit(const Collision& collision) override;

protected:
    void Awake() override;
    void FixedUpdate() override;

private:
    bool isUser_ = true;
    bool exploded_ = false;
};

}  // namespace kav
