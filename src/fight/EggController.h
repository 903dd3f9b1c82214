#pragma once
// EggController: one fighting egg — a rigid body that dives, kicks, rights
// itself on the ground, strikes with its head and breaks when its health is
// gone. The player's egg and the computer's egg use the same controller and
// differ only in `isUserEgg` and in who calls makeJumpForDiveKick (touch
// input, the computer fighter, the tutorial).
//
// Directions are told as seen on screen. An egg's tilt is its rotation in
// the screen plane: 0 upright, 90 head to the right, 180 head down, 270 head
// to the left. The fight camera is mirrored (screen right is world −x), so a
// tilt is the world rotation about z as it stands, and the egg's up (where
// its head points) is (−sin tilt, cos tilt) in the world.
//
// The object this sits on (built from the "EggBase" template, dressed by the
// fight scene) carries the Rigidbody and the egg-shaped Collider tagged
// "Egg"; the shell model under "Models/Full" carries the EggRotateController
// and the shell renderer (`transformEggForMaterial`); "Models/Broken" holds
// the broken shell. The fight scene sets `isUserEgg`, `SelectedEgg`, the
// mass and the shell renderer before the egg starts.
//
// Timing: taps and the righting torque run in frame callbacks, the speed cap
// and the reading of the strike speed in physics steps, jump impulses at the
// end of the turning tweens, contacts after each physics step. Main thread
// only.
//
// The movement lives in EggController.cpp, contacts and damage in
// EggControllerContacts.cpp, health and breaking in EggControllerHealth.cpp,
// and the links to the rest of the fight (power flags, combo counter, match,
// effects) in EggControllerLinks.cpp.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/GameEventManager.h"
#include "fight/HealthReductionMessage.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"

namespace kav {

struct EggGuyData;
class EggRotateController;
class EggSuperPowerState;
class FlyEffectHelper;
class MeshRenderer;
class ProfileBarController;
class Rigidbody;
class AudioSource;

class EggController : public Behaviour {
public:
    enum class EggState : std::int32_t {
        OnGroundEntered = 0,       ///< touched the ground
        OnBorderEntered = 1,       ///< touched a wall or a power object
        OnAirAfterFirstJump = 2,   ///< a dive jump began
        OnAirAfterSecondJump = 3,  ///< a kick or a super jump began
        CrashedWithOtherEgg = 4,   ///< touched the other egg
        EggOnDizzy = 5,            ///< never entered
        OnAirAfterSuperJump = 6,   ///< never entered (the computer fighter still tests for it)
        NaN = 7,                   ///< before any of the above
    };
    /// What the next tap does.
    enum class FlyState : std::int32_t {
        WillJump = 0,   ///< a dive jump
        WillDash = 1,   ///< a kick
        AfterDash = 2,  ///< nothing, until a contact
    };
    /// How strong a vibration a blow asks for (the haptic levels of the fight).
    enum class HapticLevel { Light, Medium, Heavy };

    // ---- movement constants ----
    static constexpr float angleForDiveKickLimit = 45;  ///< largest dive tilt, at the screen's edge
    static constexpr float jumpMultiplier = 1.0f;       ///< a normal dive jump
    static constexpr float SecondJumpMultiplier = 2.0f; ///< a kick
    static constexpr float forceSuperPowerJump = 75;    ///< the super jump's speed
    static constexpr float TurnPowerGround = 300;       ///< gain of the righting torque
    static constexpr float MAX_SPEED_LIMIT = 30;        ///< units per second
    /// Dive jump strength after touching the other egg, or outside a round.
    static constexpr float REDUCED_JUMP_MULTIPLIER = 0.4f;
    /// Seconds (real time) a turn of 180 degrees before a jump takes.
    static constexpr float TURN_SECONDS_PER_180 = 0.2f;
    /// After a dive jump, a contact within this many seconds keeps the kick.
    static constexpr float FLY_STATE_WINDOW = 0.5f;
    /// The kick's aim noise is r³ degrees, r uniform in ±this.
    static constexpr float AIM_NOISE_ROOT = 4.4f;

    // ---- contact and damage constants ----
    static constexpr float ANGLE_FOR_EGG_HEAD = 45;
    static constexpr float ANGLE_FOR_EGG_BOTTOM = 120;
    static constexpr float ANGLE_FOR_EGG_BOTTOMPEAK = 160;
    static constexpr float HEALTREDUCE_MULTIPLIER_SIDE = 1.0f;
    static constexpr float HEALTREDUCE_MULTIPLIER_BOTTOM = 2.0f;
    static constexpr float HEALTREDUCE_MULTIPLIER_BOTTOMPEAK = 3.0f;
    /// The striking egg's speed must exceed this (units per second).
    static constexpr float minFlySpeedToDamage = 7.0f;
    /// Most broken-shell pieces kept in the arena.
    static constexpr int MaxNumberOfEggSchells = 100;
    /// Seconds between two head-block effects, across both eggs.
    static constexpr float HEAD_BLOCK_EFFECT_GAP = 1.0f;
    /// Seconds a damage or head-block sound closes the gate for the next.
    static constexpr float SOUND_GATE_SECONDS = 0.5f;
    /// Depth at which hit effects are shown (in front of the eggs).
    static constexpr float EFFECT_DEPTH = 4;
    /// Breaking: the blast that throws the shell pieces.
    static constexpr float BREAK_EXPLOSION_FORCE = 60;
    static constexpr float BREAK_EXPLOSION_RADIUS = 3;
    static constexpr int BREAK_PIECE_PARTICLES = 50;
    /// Coins a broken opponent scatters: one per x in −COIN_SPREAD … COIN_SPREAD−1.
    static constexpr int COIN_SPREAD = 10;
    static constexpr float COIN_FORCE = 50;
    /// Seconds before a broken endless opponent is removed.
    static constexpr float ENDLESS_REMOVE_DELAY = 4;
    /// Seconds after set-up before the spin starts.
    static constexpr float SPIN_START_DELAY = 1;
    /// Dizziness: a blow taking more than a third of MaxHealth, and a blow by the snake.
    static constexpr float DIZZY_HEAVY_BLOW_SECONDS = 3;
    static constexpr float DIZZY_SNAKE_SECONDS = 1;
    /// The tutorial never lets health drop below this.
    static constexpr float TUTORIAL_MIN_HEALTH = 5;
    /// The round clock's length, the base of the first-hit time.
    static constexpr float ROUND_SECONDS = 90;

    // ---- set by the fight scene before the egg starts ----
    bool isUserEgg = false;
    EggGuyData* SelectedEgg = nullptr;
    /// The shell's renderer: its material flashes on a hit and takes the
    /// same-egg tint.
    Ref<MeshRenderer> transformEggForMaterial;
    /// The intact shell ("Models/Full") and the broken one ("Models/Broken").
    Ref<GameObject> EggFullObject;
    Ref<GameObject> EggBrokenObject;
    /// The spin of the shell model.
    Ref<EggRotateController> rotateController;
    /// The egg's super power controller, beside this controller on the root.
    Ref<EggSuperPowerState> SuperPowerController;
    /// The flight trail of the egg's race (started by a kick, stopped by a contact).
    Ref<FlyEffectHelper> FlyEffect;
    /// Particle effects of the template (any may be missing).
    Ref<GameObject> firstJumpEffect, secondJumpEffect, groundHitEffect;
    Ref<GameObject> eggHitEffect, piecesEffect, bottomKickEffect, soulEscapeEffect;
    /// Kick sounds, played in turn; damage sounds, played in turn (clip names).
    std::vector<std::string> JumpAttackSoundFXList;
    std::vector<std::string> DamageSoundFXList;
    std::string HeadBlockSoundFX;
    std::string CrackDownEggFx;

    // ---- movement state ----
    float JumpStatMultiplier = 9;    ///< jump speed, units per second
    float DamageStatMultiplier = 0;  ///< damage factor
    EggState currentEggState = EggState::NaN;
    FlyState CurrentFlyState = FlyState::WillJump;
    /// Game time after which a contact re-arms the dive jump.
    float FlyStateResetTime = 0;
    /// Where the current flight began; damage grows with the distance from it.
    Vector3 FlyStartLocation;
    bool EggOnGround = false;
    /// When the egg last left the ground (game seconds; 0: never).
    float LastGroundTime = 0;
    /// Longest time in the air this round.
    float MaxAirTime = 0;
    /// Axis of the righting torque: the screen-plane normal.
    Vector3 torqueVector{0, 0, 1};
    int lastJumpSoundIndex = 0;

    // ---- health and per-round state ----
    float MaxHealth = 10;
    /// Raised by every write of Health.
    GameEvent HealthChanged;
    /// The last damage this egg dealt.
    HealthReductionMessage healtReduceMessage;
    Color colorInitial = Color::White();
    Color colorOnHit = Color::White();
    float smoothnessForColorChangeHit = 0.3f;
    bool shouldChangeColorAsHit = false;
    bool shouldChangeColorToDefault = false;
    bool HeadBlockUsed = false;
    bool AssKickUsed = false;
    bool GotHitBySuper = false;
    /// Seconds from round start to the player's first damaging hit (0: none yet).
    float FirstHitGameTime = 0;
    /// Earliest game time for the next head-block or damage sound.
    float HeadBlockPlayNextTime = 0;
    int lastDamageSoundIndex = 0;
    /// When the last head-block effect was shown (both eggs share it).
    static float LastHeadBlockTime;
    /// Shell pieces of broken eggs still in the scene, oldest first.
    static std::vector<Ref<GameObject>> BrokenEggPieces;

    // ---- super bar (filled and fired by the combo side of the fight) ----
    /// 0..1; 1 is full.
    float SuperComboFillPercent = 0;
    /// The egg fired its power this round.
    bool UsedSuperPower = false;
    /// The HUD bars of this egg's side, bound at set-up (empty without a HUD).
    Ref<ProfileBarController> superComboBar, healthbar, healthbarRedForCombo;
    /// Seconds after set-up before the opponent's health bar fills up.
    static constexpr float OPPONENT_HEALTH_BAR_DELAY = 1.5f;
    /// How fast the opponent's health bar fills at the start.
    static constexpr float OPPONENT_HEALTH_BAR_RATE = 0.07f;
    /// An empty super bar refills by itself in this many seconds of game time.
    static constexpr float SUPER_BAR_REFILL_SECONDS = 45;
    /// Rate at which the super bar and the damage trail move on the HUD.
    static constexpr float SUPER_BAR_RATE = 0.3f;

    // ---- super bar ----
    // The side's hub events drive it: SuperBarFill… fills, SuperBarFinish…
    // fires, ComboTimeFinished… lets the red damage trail catch up, and
    // MatchStarted fills it (both eggs start every round full, except in the
    // tutorial). Subscribed at set-up, unsubscribed when the egg goes.
    /// Adds `percent` (0..1 of a full bar), kept within 0 … 1.
    void fillSuperBar(float percent);
    /// Fires a full bar: the egg's power controller starts its race power.
    /// Refused for the player's egg unless the bar is full, while any power
    /// runs, while this egg is frozen and while its power is still loading.
    /// The computer's bar is checked by its fighter before it fires.
    void finishSuperBar();
    /// The red damage trail moves to the health bar's fill.
    void makeComboBarSync();
    /// Round start: a full bar (not in the tutorial).
    void HandleMatchStarted();
    /// Sets the bar to `modifiedPercentege` (at most 1) and shows it; a full
    /// bar cycles its colour and switches on the side's bar-full effect.
    void SetModifiedSuperFill(float modifiedPercentege);

    // ---- movement ----
    /// The one action a tap triggers: a dive jump, a kick, or nothing, by the
    /// fly state. `screenPositionNormalized` is the tap's horizontal screen
    /// position, −1 at the left edge … +1 at the right edge.
    void makeJumpForDiveKick(float screenPositionNormalized);
    /// A dive jump leaning by s × 45 degrees (negative: to the left).
    void JumpForDive(float screenPositionNormalized);
    /// A kick: the player's egg toward the first finger, the computer's toward
    /// the player's egg, an egg of a two-player match where its player aims.
    void JumpForKick();
    /// The super jump of the chicken power: straight along the egg's up.
    void JumpThird();
    /// FlyStartLocation := startPos; the fly-state window restarts.
    void SetFlyLocation(Vector3 startPos);
    /// The righting torque of this frame (while on the ground in a round).
    void DOTheHaciDontLayDown();
    /// The next kick sound.
    void PlayJumpSound();
    /// The race's next attack sound, unless the egg's voice is busy.
    void PlayRaceSound();

    // ---- contacts, damage and health ----
    /// Damages this egg (called by the striking egg and by power objects).
    void healthReduce(HealthReductionMessage m);
    /// Sets a lowered health and runs its consequences (dizziness, flash, break).
    void SetReducedHealth(float reducedHealth);
    /// The damage this egg's strike deals when it lands at `angleOtherEgg`
    /// on the struck egg.
    float GetHealthReduceAmount(float angleOtherEgg) const;
    void DoHapticFeedback(float damage);
    void PlayDamageSound();
    void PlayHeadBlockSound();
    void PlayCrackDownSound();
    /// Removes the egg object (4 s after an endless opponent breaks).
    void DestroyThisForEndless();

    float Health() const { return _health; }
    /// Writes Health and raises HealthChanged.
    void SetHealth(float value);
    /// The other egg's super power controller, looked up once through the
    /// fight scene and kept; null when there is no other egg.
    EggSuperPowerState* OpponentSuperPowerController();

    /// The egg has broken (health gone, body kinematic, pieces thrown).
    bool isBroken() const { return broken_; }

    // ---- the rules as formulas (tables of cases test them) ----
    /// Degrees between (point − centre) and `up`, 0 … 180.
    static float ContactAngle(Vector2 point, Vector2 centre, Vector2 up);
    /// The zone factor of a strike landing at that angle on the struck egg.
    static float ZoneMultiplier(float angleOtherEgg);
    /// The signed torque (positive turns the tilt up) that rights an egg at `tilt`.
    static float RightingTorque(float tilt);
    /// Tilt that points the head along `screenDirection` (pixels, y up),
    /// clamped to 90 … 270 unless `anyDirection`.
    static float TiltToward(Vector2 screenDirection, bool anyDirection);
    /// MaxHealth of an egg with that armour (the computer's egg: the mode and
    /// the player's level soften it).
    static float MaxHealthFor(int armor, bool isUserEgg, bool endless, int playerLevel);
    static HapticLevel HapticLevelFor(float damage);

    /// The egg this one fights (null when there is none).
    EggController* OtherEgg() const;
    /// A person steers this egg: the player's egg, or either egg of a
    /// two-player match (its MultiInputEggController). Such an egg has the
    /// player's health and aims its kicks where its person aims.
    bool SteeredByPerson() const;

    /// The egg's rigid body (null when it has none).
    Rigidbody* body() const;
    /// The speed the egg had before the last physics step (strikes read it:
    /// after the step the blow has already slowed the egg).
    Vector2 velocityBeforeStep() const { return velocityBeforeStep_; }

protected:
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnDestroy() override;

public:
    void OnCollisionEnter(const Collision& collision) override;
    void OnCollisionExit(const Collision& collision) override;

private:
    // Movement (EggController.cpp).
    void SetUp();
    void TurnThen(float targetTilt, std::function<void()> then);
    void FinishDiveJump();
    void FinishKick();
    float KickTiltForPlayer() const;
    /// The kick's tilt toward a point of the screen (window pixels).
    float KickTiltToward(Vector2 screenPoint) const;
    float KickTiltForComputer() const;
    void StartSpin();
    void StopSpin();
    void PlayEffect(const Ref<GameObject>& effect);
    void CapSpeed();
    void LeaveGround();
    void ArriveOnGround();

    // Contacts (EggControllerContacts.cpp).
    void HandleEggContact(const Collision& collision, EggController& other);
    void HeadBlock(Vector2 point);
    void Strike(EggController& other, Vector2 point, float angleOtherEgg);

    // Health (EggControllerHealth.cpp).
    void Break();
    void ThrowShellPieces();
    static void TrimBrokenPieces();
    void ScatterCoins();
    void UpdateHitFlash();

    // Links to the rest of the fight (EggControllerLinks.cpp): the power
    // flags, the combo counter, the match, the effects and the HUD.
    bool IsFrozen() const;
    bool PowerImmunityOn() const;
    bool ShieldShowing() const;
    bool EaglePowerActive() const;
    bool SnakePowerActive() const;
    bool JumpEffectsActive() const;
    bool SuperSpeedPossible() const;
    bool LostAIMode() const;
    static bool AnyPowerActive();
    void MakeDizzy(float seconds);
    void SetPowerImmunity(bool on);
    void ReportHitWhilePower(float healthLost);
    void ReportHeadBlockToCombo();
    void ReportStrikeToCombo();
    void ShakeVersusBarHard();
    void ShakeVersusBarForStrike();
    void StartSlowMotion();
    void AskMatchToEndRound();
    void TellMatchEndlessOpponentCracked();
    static bool IsEndlessMode();
    static bool IsTwoPlayerMatch();
    static float RoundTimeRemaining();
    static int PlayerLevel();
    void BindHud();
    void ShowHealthOnHud(float rate);
    void StartFlyEffect();
    void StopFlyEffect();
    void ShowHeadBlockEffect(Vector2 point);
    void ShowCrackMark();
    void EmitShellParticles(int count);
    void SetBottomKickSize(float size);
    void HapticRequest(HapticLevel level);

    // Super bar (EggControllerSuperBar.cpp).
    void SubscribeSuperBar();
    void UnsubscribeSuperBar();
    void RefillSuperBar();
    void SetSuperBarFullEffect(bool on);
    bool superBarSubscribed_ = false;

    float _health = 10;
    bool broken_ = false;
    Vector2 velocityBeforeStep_;
    Ref<Rigidbody> body_;
    Ref<AudioSource> audioSource_;
    Ref<EggSuperPowerState> opponentSuperPowerController_;
};

}  // namespace kav
