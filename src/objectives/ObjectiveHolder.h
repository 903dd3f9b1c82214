#pragma once
// ObjectiveHolder: the record of one objective (a mission): its kind, its
// group, how its target grows with the player level and, once the tracker
// has given it to the player, the level it was given at and the target
// chosen for that level.
//
// The pool records are shared, long-lived objects owned by the tracker
// (ObjManager): a slot points at the pool record itself, so the code-set
// fields describe the record's latest assignment.
//
// The enumeration names are saved keys (a kind's progress counter is stored
// under its name) and localisation keys (a kind's description, a race's
// name): they keep their exact letters, misspellings included.
//
// Main thread only (descriptions read the localisation table).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/RaceTypes.h"

namespace kav {

struct ObjectiveHolder {
    enum class ObjectiveGroupType : std::int32_t {
        Daily = 0,   ///< slot 0; pays energy; bound to a race
        Social = 1,  ///< a regular objective of the social kind; pays gold
        Main = 2,    ///< a regular objective; pays gold
    };

    enum class RewardTypes : std::int32_t { Gold = 0, Energy = 1 };

    enum class ObjTypes : std::int32_t {
        WinFight = 0,
        FightXTimesTotal = 1,
        WinFightForDays = 2,
        FightWithRace = 3,
        UnlockRace = 4,
        ShareOnEveryPlay = 5,
        ShareOnFacebook = 6,
        ShareOnTwitter = 7,
        FightLocalFight = 8,
        FightAgainstOtherPeople = 9,
        WinXFightsInARow = 10,
        WintWithSuperpower = 11,
        WinPerfectMatch = 12,
        CollectXCoins = 13,
        MakeXHeadBlocksInTotal = 14,
        MakeXAssKickInTotal = 15,
        WinAFightWithChickenToX = 16,
        UnlockAllEggsOfARace = 17,
        UseSuperPower = 18,
        WinWithLessHeathThanX = 19,
        WinUnderXSeconds = 20,
        WinWithoutGettingHitBySuper = 21,
        FightAgainstStrongerRace = 22,
        WinWithoutUsingSuper = 23,
        WinWithoutHeadBlock = 24,
        WinWithoutAssKick = 25,
        LoseRoundToOpponentWithXHealth = 26,
        DontDealDamageForXSeconds = 27,
        AirTime = 28,
        DailyComplete = 29,
    };
    static constexpr int OBJ_TYPE_COUNT = 30;

    // ---- authored ----
    /// Lowest player level at which the objective may be drawn.
    std::int32_t MinLevel = 0;
    ObjectiveGroupType ObjectiveType = ObjectiveGroupType::Main;
    ObjTypes Type = ObjTypes::WinFight;
    /// Base of the target (the X of the description).
    float ValueConst = 0;
    /// Level divisor of the target; for CollectXCoins a multiplier. Never 0
    /// in content the pool reader accepts.
    float ValueDivider = 1;

    // ---- set by the tracker ----
    /// The target X chosen when the objective was given.
    std::int32_t value1 = 0;
    /// Second placeholder of the description; nothing sets it.
    std::int32_t value2 = 0;
    /// The race the objective refers to (set for the daily objective only).
    RaceTypes eggRaceValue = RaceTypes::Chicken;
    /// Player level when the objective was given.
    std::int32_t LevelStarted = 0;
    /// Total play seconds (GamePlayTime) when the objective was given.
    std::int64_t ObjectiveStartTime = 0;

    /// Energy for a Daily objective, Gold otherwise.
    RewardTypes RewardType() const;
    /// Daily: LevelStarted / 10 + 5. Social and Main: (LevelStarted + 1) / 10
    /// × 200 + 2000. Integer divisions first; a level that would overflow is
    /// held at the int32 limit of the result.
    std::int32_t Reward() const;
    /// The card's text in the language in use: the kind's text with
    /// "{value1}", "{value2}" and "{eggRaceValue}" (the race's localised name)
    /// filled in; a Daily objective's text is wrapped in "{0} with a {1} egg!".
    std::string GetFormatedDescription() const;

    /// The target X of kind `type` for an objective given at `level`, from
    /// its ValueConst and ValueDivider (see ObjectiveHolder.cpp for the table).
    /// A zero divider or a value outside the int32 range is logged and
    /// treated as described there; the result is at least 1.
    static std::int32_t TargetFor(ObjTypes type, float valueConst, float valueDivider, std::int32_t level);

    /// "WinFight" … "DailyComplete"; "" for a value outside the enumeration.
    static std::string_view TypeName(ObjTypes type);
    /// The kind of an exact name; nothing for an unknown one.
    static std::optional<ObjTypes> TypeFromName(std::string_view name);
    /// "Daily", "Social", "Main"; "" outside the enumeration.
    static std::string_view GroupName(ObjectiveGroupType group);
    static std::optional<ObjectiveGroupType> GroupFromName(std::string_view name);
    /// The kind of a stored ObjTypes value; nothing outside 0 … 29.
    static std::optional<ObjTypes> TypeFromValue(std::int64_t value);
};

}  // namespace kav
