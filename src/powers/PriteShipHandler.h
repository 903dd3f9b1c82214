#pragma once
// PriteShipHandler: the parrot's pirate ship, one per use of the power. It
// fades in beside the arena, carries the parrot egg (kinematic) from cannon to
// cannon and fires three bombs, the player's by tapping (not in the first
// StartDelayTime seconds), the computer's on a random schedule; after the
// third shot or when the power's time is up it sails away: PowerFinished is
// raised, the ship fades out and is destroyed a second later.
//
// The cannons fire in the order Cannon3, Cannon2, Cannon1, toward −x as the
// template stands. Init sets the ship down `OpponentDistance` from the
// parrot's opponent, on the parrot's side of it, with its bow toward it: that
// is where the bombs come down, so the ship is seen firing at the opponent
// rather than over or past it. When the opponent stands at higher x than the
// parrot the ship is mirrored (its scale), and with it the cannons' offsets
// and the bombs' flight. A ship that would stand farther out than `MaxShipX`
// (past the arena's wall) comes in on the opponent's other side instead, or,
// with no room on either, at the edge with more room. Transparency is
// one alpha for the whole ship (every renderer under it, over its own
// colour), which is what PriteMaterial's alpha stands for.
//
// Main thread only; the owner subscribes to PowerFinished right after Init.

#include <string>
#include <vector>

#include "core/GameEventManager.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"

namespace kav {

class AudioSource;
class MeshRenderer;
class PirateCanonHandler;
class Rigidbody;

class MultiInputEggController;

class PriteShipHandler : public Behaviour {
public:
    static constexpr float StartDelayTime = 1.5f;
    static constexpr float FadeDuration = 1.0f;
    /// The parrot stands this far from the cannon's centre (x, then y).
    static constexpr float CAPTAIN_OFFSET_X = -0.16f;
    static constexpr float CAPTAIN_OFFSET_Y = 1.95f;
    /// Longest hop between two cannons, seconds.
    static constexpr float CAPTAIN_MAX_HOP = 1.5f;
    /// The muzzle effect stands this far along x from the cannon.
    static constexpr float MUZZLE_OFFSET_X = -3.2f;
    /// The barrel recoils to this local x in this many seconds.
    static constexpr float BARREL_RECOIL_X = 27;
    static constexpr float BARREL_RECOIL_TIME = 0.5f;

    bool AI = false;  ///< not used
    Ref<Rigidbody> AllMighty;
    /// World units per second of the parrot's hops (set on the ship).
    float AllMightyFlightSpeed = 8;
    /// How far along x from the opponent the ship stands: about where its
    /// bombs come down (set on the ship).
    float OpponentDistance = 11;
    /// The farthest along x the ship may stand and still be in the arena.
    float MaxShipX = 16;
    Ref<PirateCanonHandler> Cannon1, Cannon2, Cannon3;
    bool CannonShot1 = false, CannonShot2 = false, CannonShot3 = false;
    float FadeStartTime = 0;
    bool OpponentMode = false;
    /// In a two-player match, the input of the parrot's player: its actions
    /// fire the cannons (otherwise every finger touching down does).
    Ref<MultiInputEggController> ownerInput;
    /// Template name of the bomb (pooled).
    std::string ParrotBombPref;
    GameEvent PowerFinished;
    /// Template name of the muzzle effect.
    std::string ShootEffectPref;
    /// The shot sound's source on the ship.
    Ref<AudioSource> ShootSoundFX;
    /// Clip played as the ship fades in.
    std::string ArriveSound = "powers/parrot_ship";
    float ShootStartTime = 0;
    bool isFadeIn = true;

    /// Starts the ship for the parrot whose body is `mighty`; it sails away
    /// after `duration` seconds unless the third shot comes first. `isAI`:
    /// the computer owns it and shoots by itself.
    void Init(Rigidbody* mighty, float duration, bool isAI);
    /// Fires the next cannon; the third shot sails away.
    void Shoot();
    void ShootCannon(PirateCanonHandler& canonHandle);
    /// Carries the parrot to the next cannon not yet fired.
    void MoveCaptianToACannon();
    /// Schedules the computer's three shots within `duration`.
    void DoAIShooting(float duration);
    void SailAway();
    void DestroyMe();
    /// 0 invisible … 1 opaque, over every renderer of the ship.
    void SetTransparency(float alpha);

    int ShotsFired() const;
    /// −1 when the ship was mirrored to fire toward +x, else +1.
    float facing() const { return facing_; }
    bool sailedAway() const { return sailedAway_; }
    float transparency() const { return alpha_; }

protected:
    void Awake() override;
    void Update() override;

private:
    /// The next cannon in firing order that has not fired, with its flag.
    PirateCanonHandler* NextCannon(bool** shotFlag);

    struct Tinted {
        Ref<MeshRenderer> renderer;
        Color base;
    };
    std::vector<Tinted> renderers_;
    void PlaceBeforeTheOpponent();

    float alpha_ = 1;
    float facing_ = 1;
    bool sailedAway_ = false;
};

}  // namespace kav
