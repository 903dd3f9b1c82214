#pragma once
// EggCardHandler: the card that shows one egg character — the egg turning on
// its stand, cracks that grow with its heat, the jump, damage and armour bars
// with their whole values, the heat bar with the cool-down countdown
// ("HH:MM:SS"), the gold price and, for an egg above the player's level, a
// lock with the level needed. The egg panel and the race cards of the main
// menu, the versus screen (opponent cards), the unlock pop-up and the egg
// gallery show it.
//
// Build a card with EggCardLayout (a fresh card, or one taken from the
// "EggCardPref" pool), then fill it with InitWithEgg.
//
// Looks (BackGround texture, item groups shown):
//   bought egg or opponent card   "01CardClear",  ClearItemList, egg front
//   egg above the player's level  "01CardLocked", LockedItemList, egg back
//   any other egg                 "01CardBuy",    BuyItemList,   egg front
//
// The egg's turn about its vertical axis is ModelPlace's turn plus the
// model's own spin, in degrees; 180 shows the egg's face, 0 its back.
//
// While the card is active it follows the level changes (ResetForLevelUp)
// and the cool-down purchases (CheckHeat); when it is hidden it stops
// following them and cancels every call it scheduled.
//
// Widgets by name: "EggCardBackGround", "EggCardButton", "EggModel",
// "EggCracks", "JumpBar"/"JumpLabel", "DamageBar"/"DamageLabel",
// "ArmorBar"/"ArmorLabel", "HeatBar"/"HeatLabel", "PricaLabel",
// "LevelNeededLabel".
//
// Main thread only.

#include <string>
#include <vector>

#include "core/GameEventManager.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Tween.h"

namespace kav {

class AudioSource;
class EggCardModel;
class UiButton;
class UiLabel;
class UiSprite;
class UiTweenPosition;
class UiTweener;
struct EggGuyData;

class EggCardHandler : public Behaviour {
public:
    static constexpr const char* backGroundBuy = "01CardBuy";
    static constexpr const char* backGroundClear = "01CardClear";
    static constexpr const char* backGroundLocked = "01CardLocked";
    static constexpr const char* NEED_LEVEL_KEY = "NeedLevel";
    static constexpr const char* TIER_KEY = "EggCardTier";
    /// Full turns a second of RotateEgg.
    static constexpr float TURNS_PER_SECOND = 4;
    /// The come-in and the unlock spin: turns and seconds.
    static constexpr float COME_IN_TURNS = 8;
    static constexpr float UNLOCK_TURNS = 8.5f;
    static constexpr float SPIN_SECONDS = 2;
    /// The cleaning: one energy coin every COIN_SPACING s, each flying
    /// COIN_FLIGHT s; the sound and the spin after CLEAN_SOUND_DELAY s, the
    /// cracks gone after CLEAN_CRACKS_DELAY s.
    static constexpr float COIN_SPACING = 0.1f;
    static constexpr float COIN_FLIGHT = 1;
    static constexpr float CLEAN_SOUND_DELAY = 1;
    static constexpr float CLEAN_CRACKS_DELAY = 3;
    /// Extra seconds after a cooling step is due before the card looks again.
    static constexpr float CHECK_MARGIN = 0.5f;
    static constexpr const char* CLEAN_SOUND = "fx/clean";


    // ---- what the card shows ----
    EggGuyData* EggGuyInside = nullptr;
    /// The card's place in the egg panel.
    int EggCardIndex = 0;
    bool isOpponentCard = false;
    /// Built while the player's level was below the egg's minimum level.
    bool Locked = false;

    // ---- widgets (set by EggCardLayout) ----
    Ref<GameObject> ModelPlace;
    Ref<EggCardModel> eggModelInstance;
    Ref<UiSprite> CrackEggMaterial;
    Ref<UiSprite> JumpBar, DamageBar, ArmorBar, HeatBar;
    Ref<UiLabel> JumpLabel, DamageLabel, ArmorLabel, HeatLabel, PricaLabel, LevelNeededLabel;
    /// The egg's tier counted from 1, on the band of an owned egg or an opponent's.
    Ref<UiLabel> TierLabel;
    Ref<UiSprite> BackGround;
    Ref<UiButton> Button;
    Ref<UiTweenPosition> PositionTween;
    std::vector<Ref<GameObject>> ClearItemList, BuyItemList, LockedItemList;
    Ref<AudioSource> CleanUpSoundFX;

    // ---- cool-down ----
    /// Seconds the countdown shows now.
    int totalSecondsToCoolDown = 0;
    /// Heat at the last CheckHeat.
    float lastHeat = 0;

    /// Fills the card with `egg`; `OpponentCard`: an opponent's egg (always
    /// the clear look, a random heat of 0, 1/3 or 2/3, no countdown).
    void InitWithEgg(EggGuyData* egg, bool OpponentCard);
    /// Reads the egg's heat and shows it; schedules the next look when the
    /// next cooling step is due; plays the cleaning once the egg has just
    /// been cooled to 0. Nothing without an egg.
    void CheckHeat();
    /// Shows totalSecondsToCoolDown as "HH:MM:SS" (never below 00:00:00),
    /// then counts it down by one; when it had already reached 0 a player
    /// card looks at its heat again.
    void FillHeatBarLabel();
    /// A card built locked whose egg the player's level now reaches becomes
    /// buyable and plays the unlock animation.
    void ResetForLevelUp();

    /// Enables the card's position tween (the card rises into place) and
    /// spins an egg the player can have.
    void StartComeInFromBelowAnimation();
    /// The bought look.
    void EggBuyAnimation();
    /// The buyable look and an 8.5-turn spin in 2 s.
    void EggUnlockAnimation();
    /// time × 4 full turns in `time` seconds; ease-in-out circular when
    /// `userEase`, linear otherwise.
    void RotateEgg(float time, bool userEase);
    void RotateEggForClean();
    /// The cleaning: effect, energy coins, sound and spin, cracks fading.
    void CleanTheEgg();
    /// The cracks at alpha `alpha` (white).
    void ChangeCrackAlphaTo(float alpha);
    /// Enables the card's button; the end of the come-in movement calls it.
    void TweenDone();
    /// The come-in tween's binding (its finished event): TweenDone.
    void ComeInFinished(UiTweener* tween);

    /// Back to the look of a fresh card, with no egg (a card taken from the
    /// pool is reset so before it is handed out).
    void ResetLook();

    /// The egg's turn now, degrees (ModelPlace's plus the model's spin).
    float EggTurnDegrees() const;
    /// Times the cleaning has started on this card (tests, the report).
    int cleaningsStarted() const { return cleanings_; }
    /// The countdown text now.
    std::string HeatLabelText() const;

    /// The countdown text of `seconds` ("01:02:03"; negative shows 00:00:00).
    static std::string FormatCountdown(int seconds);
    /// Seconds until the next cooling step is due, with `remainingSeconds`
    /// left until the egg is cool and `secondsPerStep` a step (both seconds).
    static float SecondsToNextCoolingStep(int remainingSeconds, float secondsPerStep);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void ShowItems(const std::vector<Ref<GameObject>>& items, bool shown);
    void SetBackGround(const char* texture);
    void SetModelPlaceTurn(float degrees);
    void FillStats();
    void StartCountdown();
    void StopCountdown();
    void Follow(bool follow);
    void SpinModel(float turns, float seconds, Ease ease);
    void HandleCoolDown();

    TweenHandle spin_;
    int cleanings_ = 0;
    bool following_ = false;
    /// Set by a cool-down purchase until the CheckHeat it asks for.
    bool coolingPaid_ = false;
    Ref<GameObject> coinFlight_;
};

}  // namespace kav
