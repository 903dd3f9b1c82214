#pragma once
// EggSuperPowerController: the super power side of an egg. One sits beside
// every EggController on the egg's root object, the player's and the
// computer's. When the egg fires its full super bar, PlaySuperPowerHelper
// starts the power of the egg's race; while a power runs the controller keeps
// the flags the rest of the fight reads (frozen, immune, shielded, opponent
// confused), makes eggs dizzy, and cleans up when the power ends.
//
// The flags and hooks the rest of the fight reads are those of
// EggSuperPowerState, which this controller implements. The controller lives
// one round (the arena is reloaded for every round), so its delayed calls and
// routines never outlive the round.
//
// Delayed calls are named per controller and cancellable by these names:
// "EndDizzy", "EndEaglePower", "StopOwlPower", "StopPenguenPower",
// "StopDuckPower", "StopCharmelionPower", "SetPowerActiveOff",
// "stopChickenPower", "SuperBonusEffectStart".
//
// Main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/GameEventManager.h"
#include "core/RaceTypes.h"
#include "fight/EggSuperPowerState.h"
#include "fight/EggTemplates.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Template.h"
#include "platform/render/Material.h"
#include "powers/content/PowerTemplates.h"

namespace kav {

class AudioSource;
class EggController;
class GameObject;
class MeshRenderer;
class PriteShipHandler;
class Rigidbody;
class Transform;

class EggSuperPowerController : public EggSuperPowerState {
public:
    // The fight-wide flags (PowerActive, PowerActivation, LastPowerType,
    // LastPowerWasUser) and the per-egg flags the fight reads (frozen,
    // immune, shielded, confused, …, SuperPowerUseCount) are EggSuperPowerState's.

    // ---------------------------------------------------------------------
    // Per controller.
    // ---------------------------------------------------------------------

    /// The opponent egg's computer-fighter difficulty (0..1), read on first
    /// need; −7 means "not read yet".
    float AIDiff = -7.0f;
    Template DizzyPref;               ///< the dizzy marker over a dizzy egg
    Ref<GameObject> DizzyTrasform;    ///< the marker while dizzy
    Template ShielfPref;              ///< the shield bubble
    Ref<GameObject> ShielfPrefInstance;
    Ref<EggController> eggController;
    Ref<GameObject> lastActivePower;  ///< the effect started last by PlayEffect…
    Ref<EggSuperPowerController> opponentSuperController;  ///< looked up on first need
    Material tempMaterialHolder;      ///< the egg's own first material while a power swaps it
    Ref<MeshRenderer> tempMeshHolder; ///< the shell renderer a power recolours or hides
    Ref<Rigidbody> rigidbody;
    Ref<AudioSource> audioSource;
    /// The pending asynchronous load of the race's power object, or none.
    std::shared_ptr<ResourceRequest> loadedResource;

    // Durations of the powers, seconds.
    static constexpr float EagleDuration = 7.0f;
    float OwlPowerDuration = 10;
    float ParrotPowerDuration = 10;  ///< set on the component
    float DuckPowerDuration = 7;     ///< set on the component
    float CharmelionPowerDuration = 5;

    // Names of the power objects loaded ahead (PreLoadEffects) and the duck
    // target whose pool the controller makes when it is created.
    std::string OwlHandlerResourceName = "OwlSuperPowerHandler";
    std::string PenguenKamikazeResourceName = "PenguenKamikaze";
    std::string ParrotShipResourceName = "PriteShip";
    Template DuckTargetPref = PowerTemplates::DuckTarget();

    // ---- derived values ----
    /// True when no load is pending or the pending load has finished.
    bool ResourceLoaded() const override { return !loadedResource || loadedResource->isDone; }
    /// This controller's egg fired the last power.
    bool IsOwnerOfSuper() const;

    // ---- operations ----

    /// Starts the asynchronous load of the race's power object (owl handler,
    /// penguin fighter, pirate ship); other races load nothing.
    void PreLoadEffects();
    /// Starts the egg's race power at once. The egg body runs it when the
    /// super bar is fired; it has already checked that no power runs, the egg
    /// is not frozen and the power object has loaded.
    void PlaySuperPowerHelper() override;
    /// Runs PlaySuperPowerHelper.
    void StartSuperPower();
    /// Makes the egg dizzy for `duration` seconds of game time. Already dizzy:
    /// the time left is replaced by `duration` and no second marker appears.
    void GetDizzy(float duration) override;
    /// Ends the dizziness and recycles the marker.
    void EndDizzy();
    /// The egg body calls it on the struck egg when damage lands while a
    /// power runs.
    void GetHitByOpponent(float damage) override;
    /// Holds the body where it is (kinematic) or lets physics take it again.
    void FreezeInAir(bool isFrozen);
    /// Clears PowerImmunityOn only (a delayed call after some powers).
    void SetPowerActiveOff();
    /// Destroys the effect started last, if it still exists.
    void CleanAfterPower();
    /// After a round is decided the egg takes no more damage.
    void HandleRoundEnded();
    /// The fight camera stops following the eggs.
    void SuperBonusEffectStart();
    /// The fight camera follows again and the super-bonus lines stop.
    void SuperBonusEffectStop();
    /// After `delay` seconds spawns `effect` from its pool, attached to this
    /// egg at local zero, and plays it; remembered in lastActivePower.
    Routine PlayEffectLocal(Template effect, float delay);
    /// As PlayEffectLocal, at a world position, not attached.
    Routine PlayEffectAtPos(Template effect, float delay, Vector3 position);

    // ---------------------------------------------------------------------
    // Chicken, eagle and snake powers (EggSuperPowerControllerChicken.cpp,
    // …Eagle.cpp, …Snake.cpp).
    // ---------------------------------------------------------------------

    Template ChickenPowerEffect;  ///< the burst on the firing egg (parrot, penguin and duck use it too)
    std::string ChickenSoundFXDrill = "powers/chicken_drill";  ///< on the own source, at the dive
    std::string ChickenSoundFXHalo = "powers/chicken_halo";    ///< on the announcer's source, at the start
    std::string ChickenPowerEffectSound = "powers/chicken_burst";  ///< with each ChickenPowerEffect burst
    std::string EaglePowerSound = "powers/eagle_power";        ///< on the own source, as the eagle's time starts
    /// The wings spread on the eagle egg for the length of its power, so that
    /// it shows who has it and when it ends (attached to the visible body).
    Template EagleWingsPref = PowerTemplates::EagleWings();
    Ref<GameObject> EagleWingsInstance;

    Template SnakePowerImagePref;  ///< the snake picture shown at each strike
    static constexpr float SnakeHitKick = 1800.0f;
    static constexpr float FlyDuration = 0.25f;
    static constexpr float SnakeDownTime = 0.25f;
    static constexpr float SnakeDownPullForce = 700.0f;
    static constexpr float SnakeHitMass = 0.3f;
    float SnakeStartMass = 1;
    bool SnakePowerIsEnding = false;
    std::vector<std::string> SnakePowerSounds{"powers/snake_strike1", "powers/snake_strike2",
                                              "powers/snake_strike3"};
    int LastSnakeSoundPlayed = 0;
    bool SnakeHitting = false;
    /// A strike is rising, for SnakeRiseLeft more seconds of physics time
    /// (FlyDuration at the kick): the turn to the fall comes after
    /// FlyDuration of simulated time whatever the frame rate, so every
    /// strike rises as high.
    bool SnakeRising = false;
    float SnakeRiseLeft = 0;

    /// Collision layers of the egg's shell: normal, and under the floor.
    static constexpr int EGG_LAYER = EggTemplates::EGG_LAYER;
    static constexpr int SNAKE_UNDERGROUND_LAYER = 16;

    void PlayChickenPower();
    Routine ChickenSuperJump(Ref<GameObject> otherEgg, float delayTime);
    void stopChickenPower();
    void PlayEaglePower();
    void EndEaglePower();
    Routine PlaySnakePower();
    void SnakePowerUpdate();
    void HitWithSnake(float x);
    /// The strike's turn from rising to falling (a physics step's work).
    void EndSnakeRise();
    Routine EndSnakePower();
    /// Starts a strike at x; y is ignored.
    void DoSnakeJump(float x, float y);

    // ---------------------------------------------------------------------
    // Owl, parrot, penguin, duck and chameleon powers (their own files,
    // EggSuperPowerControllerOwl.cpp, …Parrot.cpp, …Penguin.cpp, …Duck.cpp,
    // …Chameleon.cpp; the looks they share in …Looks.cpp).
    // ---------------------------------------------------------------------

    // ---- owl ----
    /// The look of the eggs the player sees during the night.
    Material OwlMaterial = PowerTemplates::OwlNightMaterial();
    /// The night look draws over the owl's darkness.
    int OwlMaterialSortingOrder = PowerTemplates::OWL_NIGHT_EGG_ORDER;
    void PlayOwlPower();
    /// On the opponent's controller: confused, and dressed for the night.
    void PlayOwlPowerForOpponent();
    /// Ends the night on the owl's side (reached twice at its end: by the
    /// scheduled call and by the handler; the second run changes nothing).
    void StopOwlPower();
    void StopOwlForOpponent();

    // ---- parrot ----
    /// The ship of the running parrot power.
    Ref<PriteShipHandler> PriteHandler;
    Template EyePatchPref = PowerTemplates::EyePatch();
    Ref<GameObject> EyePatchPrefInstance;
    void PlayParrotPower();
    /// On the ship's PowerFinished.
    void StopParrotPower();

    // ---- penguin ----
    static constexpr int NumberOfKamikazeFighters = 6;
    /// Seconds the penguin power holds its egg.
    static constexpr float PENGUIN_POWER_TIME = 2.1f;
    void PlayPenguenPower();
    void StopPenguenPower();

    // ---- duck ----
    /// Game time before which no duck may be sent.
    float AIShootTime = 0;
    /// The flock's cry at the start.
    std::string DuckSoundFloak = "powers/duck_flock";
    /// The computer's next aim point base.
    Vector3 LastPos;
    void PlayDuckPower();
    /// Each frame while DuckPowerActive.
    void DuckUpdate();
    void StopDuckPower();
    /// Sends a duck at (−x, y) at the egg's depth.
    void ReceiveRemoteDuckTouch(float x, float y);

    // ---- chameleon ----
    /// The look of the player's egg while blended.
    Material CharmelionMaterial = PowerTemplates::ChameleonMaterial();
    Template CharmelionPowerEffect = PowerTemplates::ChameleonPuff();
    std::string CharmelionSoundAppear = "powers/chameleon_appear";
    std::string CharmelionSoundBlend = "powers/chameleon_blend";
    void PlayCharmelionPower();
    void StopCharmelionPower();
    /// Run on the struck egg's controller when the chameleon's power runs:
    /// a blow of more than 1 point ends the power and leaves this egg dizzy.
    void HandleHitByOpponentCharmelion(float parameter1);
    /// Run on the chameleon's controller: the power ends at once.
    void HandleOtherSideCharmelion();
    void PlayCharmalionPowerForOpponent();
    void StopCharmalionForOpponent();

    /// Seconds the chameleon's victim stays dizzy (and the chameleon immune).
    static constexpr float CHAMELEON_DIZZY_TIME = 4;
    /// Ground settling of the penguin and duck powers: the ray, its layers
    /// (mask 13: layers 0, 2 and 3) and the tweens to the ground.
    static constexpr float GROUND_RAY_LENGTH = 100;
    static constexpr uint32_t GROUND_RAY_MASK = 13;
    static constexpr float SETTLE_MOVE_TIME = 0.8f;
    static constexpr float SETTLE_TURN_TIME = 0.6f;

    // ---- end of the owl, parrot, penguin, duck and chameleon section ----

    // ---------------------------------------------------------------------
    // Links to the rest of the fight (EggSuperPowerControllerLinks.cpp).
    // ---------------------------------------------------------------------

    /// This egg is the player's.
    bool IsUserEgg() const;
    /// This egg's race.
    RaceTypes EggRace() const;
    /// The other egg's controller (looked up once and kept), or null.
    EggSuperPowerController* OpponentController();
    /// The other egg's root object, or null.
    GameObject* OpponentEggObject() const;
    /// The node that carries the egg's look ("Models/Full"), or the egg itself.
    Transform& VisibleBody() const;
    /// The shell under the visible body (its first child), or null.
    GameObject* EggShell() const;
    /// Plays a clip once on the controller's own sound source.
    void PlayOwnSound(const std::string& clip);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnDestroy() override;

private:
    /// Reads AIDiff from the opponent egg's computer fighter.
    void ReadAIDifficulty();
    /// The announcer's caption and voice for this egg's race.
    void ShowPowerCaption();
    void SetCameraFollow(bool follow);
    /// Lets the fight camera frame both eggs while this power runs, except
    /// where the power hides the computer's egg (its owl and chameleon): a
    /// camera drifting toward it would give it away.
    void FrameBothEggsForPower(RaceTypes race);
    /// Spreads (or folds away) the eagle's wings on the egg.
    void ShowEagleWings(bool show);
    void StartSuperBonusLines(float angle, float strength);
    void StopSuperBonusLines();
    void SubscribeRoundEnded();
    void UnsubscribeRoundEnded();
    void PlayAnnouncerSound(const std::string& clip);
    /// The egg body's super jump (JumpThird), fly start and kick sound.
    void EggSuperJump();
    void EggSetFlyLocation(Vector3 startPos);
    void EggPlayJumpSound();
    /// Switches an egg's fly trail or spin effect on or off.
    static void SetFlyTrail(GameObject* egg, bool on);
    static void SetSpin(GameObject* egg, bool on);
    /// The world x under the first finger on the screen, if any.
    static bool FirstTouchWorldX(float& x);
    /// A person steers this egg (the player's, or either of a two-player match).
    bool SteeredByPerson() const;
    /// The egg's person acted this frame, aiming at `screen` (window pixels):
    /// a finger that touched down, or in a two-player match that player's
    /// own action (MultiInputEggController).
    bool OwnerTapped(Vector2& screen) const;
    /// Where the person's snake strikes this frame, if it does: the world x
    /// under the first finger, or under a two-player match's player's aim.
    bool OwnerStrikeWorldX(float& x) const;
    /// Puts every collider of the egg (and its shell object) on `layer`.
    void SetEggLayer(int layer);
    void DispatchPower(RaceTypes race);
    /// The layer matrix of the egg's physics world for the snake's layer.
    void SetUpSnakeLayers();
    bool roundEndedSubscribed_ = false;

    // ---- shared by the owl, parrot, penguin, duck and chameleon powers
    // (EggSuperPowerControllerLooks.cpp) ----
    /// The egg body this controller belongs to, or null.
    EggController* MyEgg() const;
    /// The other egg's body, or null.
    EggController* OpponentEgg() const;
    /// Keeps the shell renderer of the visible body in tempMeshHolder.
    MeshRenderer* HoldShellRenderer();
    /// Saves the shell's material in tempMaterialHolder and puts `look` on;
    /// with a `sortingOrder` the shell also draws at that order until
    /// RestoreMaterial (the night look shows over the darkness).
    void WearMaterial(const Material& look, int sortingOrder = KEEP_SORTING_ORDER);
    /// Puts the saved material (and drawing order) back.
    void RestoreMaterial();
    static constexpr int KEEP_SORTING_ORDER = -1000000;
    void SetShellVisible(bool visible);
    /// Shows or hides the whole fight HUD.
    static void SetFightHudVisible(bool visible);
    /// The computer's egg vanishing (or coming back): its shell, its jump
    /// effects and the whole HUD, so that nothing gives away where it is.
    void HideFromPlayer(bool hidden);
    void SetBodyKinematic(bool kinematic);
    /// The small nudge a held egg gets when it is let go.
    void NudgeUp();
    /// Settles the egg on the ground under it; `groundPoint` is where the ray
    /// met the floor (zero when it met nothing, and the egg is not moved).
    bool SettleOnGround(Vector3& groundPoint);
    /// The shield bubble on and off.
    void ShowShield(bool show);
    /// Sends one duck at `target`.
    void SendDuck(Vector3 target);
    bool owlPowerRunning_ = false;
    bool charmelionPowerRunning_ = false;
    int tempSortingOrder_ = KEEP_SORTING_ORDER;
    /// The egg's own colour for its hit flash, while a worn look stands in.
    Color tempColorInitial_ = Color::White();
    bool wearing_ = false;
};

}  // namespace kav
