#pragma once
// EggRaceData: one race of the catalogue — its authored values, its eggs
// (weakest first) and its saved state (owned flag, last chosen egg).
//
// A plain record owned by the catalogue (EggTypeManager::EggRace); its eggs
// point back at it, so the record must not move once the catalogue is built.
// The owned flag and the last chosen egg live in the encrypted preferences
// store and are read on every access.
//
// Models and the flight effect are Template resources and sounds are clips,
// all named here and found by name when used. Main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/EggGuyData.h"
#include "core/RaceTypes.h"

namespace kav {

struct RgbaImage;

struct EggRaceData {
    /// Cooling steps in a full heat bar.
    static constexpr std::int32_t COOL_ENERGY_COUNT = 3;

    // ---- authored ----
    /// The race's position in the catalogue: stored as the chosen race,
    /// prefixes the race's keys and drives the tier formula.
    std::int32_t Index = 0;
    RaceTypes RaceType = RaceTypes::Chicken;
    /// The eggs, weakest first; position is an egg's indexInRace. Never empty.
    std::vector<EggGuyData> GuyList;
    /// Base stats, 0..100; each egg scales them by its tier.
    std::int32_t Jump = 0, Damage = 0, Armor = 0;
    /// Mass of the fighting egg's rigid body.
    float Weight = 1;
    /// Gold price of the race; the catalogue build multiplies the authored value by 10.
    std::int32_t Price = 0;
    /// Player level from which the race is offered for gold.
    std::int32_t MinLvlRequared = 0;
    /// Left out of ListOfAllGameEggs.
    bool InAppOnly = false;
    /// Owned with all its eggs from the first start; never unlocked by level.
    bool isBonusRace = false;
    /// Minutes a fully heated egg needs to cool completely. Above 0.
    std::int32_t MinutesNeededForFullFill = 60;
    /// Energy paid to cool an egg of the race at once.
    std::int32_t EnergyNeededToClean = 1;
    /// Template names: the intact egg, the broken shell, the flight trail.
    std::string ModelFull, ModelBreaking, FlyEffect;
    /// Attack sound clip names, played in turn.
    std::vector<std::string> SoundList;
    /// Resource name of the portrait texture (an RgbaImage resource).
    std::string RaceProfileImageName;
    /// Vertical offset of the model in an egg card.
    float YAdjustmentInCard = 0;

    // ---- state of this process ----
    /// Position in SoundList of the next attack sound.
    std::int32_t lastPlayedAttackSound = 0;

    /// The race-owned key "RaceBought{r}", default false.
    bool isBought() const;
    /// Stores the owned flag and flushes the store.
    void SetIsBought(bool bought);
    /// Player level ≥ MinLvlRequared and not a bonus race.
    bool isUnlocked() const;
    /// indexInRace of the egg last chosen in the race ("RaceLastEggI{r}", default 0).
    std::int32_t LastChoosenGuyIndex() const;
    /// Stores the last chosen egg (no flush).
    void SetLastChoosenGuyIndex(std::int32_t index);
    std::int32_t CoolEnergyCount() const { return COOL_ENERGY_COUNT; }
    /// The next attack sound's name, in list order, wrapping around; empty
    /// when the race has none.
    std::string GetAttackSound();
    /// The portrait, loaded from Resources on first use and cached; null
    /// (logged) when there is no such resource.
    std::shared_ptr<RgbaImage> RaceProfileImage() const;

    std::string BoughtKey() const;
    std::string LastEggKey() const;

private:
    mutable std::shared_ptr<RgbaImage> loadedPortrait_;
};

}  // namespace kav
