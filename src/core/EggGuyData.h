#pragma once
// EggGuyData: one egg character of the catalogue — its authored values, what
// the catalogue derives from them at start (race link, numbers, tier, stats,
// heat constants), and its saved state (owned flag and heat).
//
// A plain record owned by its race's GuyList, which the catalogue
// (EggTypeManager) owns: a pointer to a record stays valid while the
// catalogue lives (for the whole process in the game). Derived fields are set
// once by the catalogue build and never recomputed. The owned flag and the
// heat live in the encrypted preferences store and are read on every access,
// so another module's write is seen at once.
//
// Heat is a fraction of a full heat bar, 0..1. It rises by HeatPerEnergy with
// every fight and falls in whole steps of HeatPerEnergy, one step per
// MinsPerEnergy minutes of real time since it was last written. Time is the
// fake-epoch second of GameClock; a device clock set earlier than the stored
// stamp counts as no time passed (the heat never rises by itself).
//
// Main thread only.

#include <cstdint>
#include <memory>
#include <string>

#include "core/EggSkin.h"
#include "core/GameEventManager.h"
#include "platform/engine/Math.h"

namespace kav {

struct EggRaceData;
struct RgbaImage;

struct EggGuyData {
    /// Heat one fight adds and one cooling step removes: a third, in single precision.
    static constexpr float HEAT_PER_ENERGY = 0.33333334f;

    // ---- authored ----
    /// Player level from which the egg is unlocked; sort key of the egg lists.
    std::int32_t MinLvlRequared = 0;
    /// Gold price; the catalogue build multiplies the authored value by 10.
    std::int32_t Price = 0;
    /// Resource name of the skin texture (an RgbaImage resource).
    std::string TextureResourceName;
    /// Start colour of the jump trail particles.
    Color TailEffectColor = Color::White();
    /// When not −1, the egg's tier, overriding the formula.
    std::int32_t TierOverLoad = -1;
    /// The look of the shell.
    EggSkin Skin;

    // ---- derived by the catalogue build ----
    EggRaceData* Race = nullptr;
    std::int32_t indexInRace = 0;
    /// Race position × MaxEggCountPerRace + indexInRace.
    std::int32_t indexAll = 0;
    std::int32_t Tier = 0;
    std::int32_t Jump = 0, Damage = 0, Armor = 0;
    float HeatPerEnergy = 0;
    /// Minutes per cooling step: the race's MinutesNeededForFullFill / 3.
    float MinsPerEnergy = 0;

    /// Raised after every write of the heat.
    GameEvent EggHeatChanged;

    /// Derives Tier, stats and the heat constants. Needs Race and indexInRace.
    void Init();

    /// 1 + 0.1 × Tier.
    float GetTierMultiplier() const;

    /// The egg-owned key "EggBought{r}-{i}", default false.
    bool isBought() const;
    /// Stores the owned flag and flushes the store.
    void SetIsBought(bool bought);
    /// Player level ≥ MinLvlRequared.
    bool isUnlocked() const;

    /// The heat with cooling applied. When cooling has brought it to 0, the
    /// heat is written as 0 (a new stamp and EggHeatChanged).
    float CurrentHeat() const;
    /// Stores the stamp (now), then `heat` clamped to 0..1, then raises
    /// EggHeatChanged. Restarts the cooling clock.
    void SetCurrentHeat(float heat);
    /// CurrentHeat() < 1 − HeatPerEnergy: fit for another fight.
    bool isCool() const;
    /// Minutes until the heat reaches 0: stored heat (as stored) × the race's
    /// MinutesNeededForFullFill − minutes since the stamp. Negative once cool.
    float GetRemainingMinsToCool() const;

    /// The skin texture, loaded from Resources on first use and cached; null
    /// (logged) when there is no such resource.
    std::shared_ptr<RgbaImage> EggTexture() const;

    // Saved keys of this egg (race Index and indexInRace in decimal).
    std::string BoughtKey() const;
    std::string HeatKey() const;
    std::string HeatStampKey() const;

private:
    void StoreHeat(float heat) const;

    mutable std::shared_ptr<RgbaImage> loadedSkin_;
};

}  // namespace kav
