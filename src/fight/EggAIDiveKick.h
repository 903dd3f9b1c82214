#pragma once
// EggAIDiveKick: the computer fighter. It sits under the opponent's egg and
// drives it only through the egg's single action, makeJumpForDiveKick(s):
// the first call dives leaning by s × 45°, the second kicks (the egg aims the
// kick itself). It decides when to jump and which way to lean from the
// distance to the player's egg, its `Difficulty` and random rolls, and fires
// the opponent's super power when the bar is full.
//
// "Leaning toward" the player's egg is a dive whose lean tilts the egg to the
// side of the screen the player's egg is on (screen right is world −x).
//
// States: WaitingToAct → (own egg on the ground, at a wall or touching the
// other egg) ReadyToAct → a decision schedules jumps: OffensiveAct or
// DefensiveAct → each delayed jump (or counter attack) ends in WaitingToAct.
//
// Difficulty (set-up): the current opponent's; 0 in the tutorial; in the
// endless mode clamp(broken opponents / 20, 0, 1). The computer never fires
// its power in the tutorial or the endless mode. Main thread only.

#include <cstdint>

#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"

namespace kav {

class EggController;
class EggSuperPowerState;

class EggAIDiveKick : public Behaviour {
public:
    enum class eggBehaviourState : std::uint8_t {
        OffensiveAct = 0,
        DefensiveAct = 1,
        ReadyToAct = 2,
        WaitingToAct = 3,
    };
    enum class enemyEggCurrentState : std::uint8_t {
        Within_Border_1 = 0,  ///< closer than borderRange_1
        Within_Border_2 = 1,  ///< closer than borderRange_2
        Within_Border_3 = 2,  ///< closer than borderRange_3
        OutOfRange = 3,
    };
    /// What a roll in the middle band chooses.
    enum class MiddleChoice { AttackCombo, HopToward, HopAway, Nothing };

    /// Every delayed jump waits this long on top of its latency (seconds).
    static constexpr float JUMP_BASE_DELAY = 0.7f;
    /// Seconds between two tries to fire the super power; the first try
    /// comes after a random whole number of seconds from the first to the
    /// second value.
    static constexpr float SUPER_POWER_CHECK_PERIOD = 3.f;
    static constexpr int SUPER_POWER_FIRST_CHECK_MIN = 6;
    static constexpr int SUPER_POWER_FIRST_CHECK_MAX = 11;
    /// Endless opponents reach full strength at this many broken eggs.
    static constexpr float ENDLESS_FULL_STRENGTH_COUNT = 20.f;

    float Difficulty = 0;
    eggBehaviourState behaviourState = eggBehaviourState::WaitingToAct;
    float borderRange_1 = 5.5f;
    float borderRange_2 = 11.f;
    float borderRange_3 = 20.f;
    Ref<EggController> eggCpu;
    Ref<EggSuperPowerState> superPower;
    Ref<GameObject> enemyEgg;
    Ref<EggController> enemyEggController;
    bool enemyIsActive = false;
    enemyEggCurrentState enemyCurrentState = enemyEggCurrentState::OutOfRange;

    /// The difficulty this fight gives the computer (set-up step 2).
    static float DifficultyForThisFight();
    /// A difficulty drawn for an opponent met by a player of `level` who
    /// wins `winRatio` of the matches: uniform between a lower bound
    /// (min(level / 70, 0.5), halved below a 0.4 ratio; 0.75 above level
    /// 100) and an upper bound (0.5 below level 8, else 1, halved below a
    /// 0.4 ratio; 1.25 above level 70).
    static float DrawOpponentDifficulty(int level, float winRatio);
    /// The difficulty of the current opponent: the opponent pool's choice
    /// (OpponentFacts); with no pool running, a stand-in's, drawn as above at
    /// the first round of each match and kept for its rounds.
    static float CurrentOpponentDifficulty();
    /// The difficulty of a fight that a developer's tool stages (the headless
    /// simulation): 0 or more replaces the current opponent's; below 0, as
    /// always in the game, leaves it alone.
    static float StagedDifficulty;
    /// The distance band of two eggs `distance` apart.
    enemyEggCurrentState BandFor(float distance) const;
    /// The middle band's choice for a roll `r` in 0 … 10.
    static MiddleChoice ChooseMiddle(float r, float difficulty);

    /// One decision (run every frame).
    void DecisionStep();
    /// Fires the opponent's power when its bar is full and nothing stops it,
    /// on a fair coin (run every 3 s).
    void UseSuperPowerIfFull();
    /// Waits latency + 0.7 s, then makeJumpForDiveKick(s); then WaitingToAct.
    Routine jumpWithParameters(float jumpLatency, float jumpNormalization);
    /// Two random hops 0.6 … 1.32 s and then 0.3 … 1.5 s apart; then WaitingToAct.
    Routine counterAttackEasy();

protected:
    void Start() override;
    void Update() override;

private:
    /// +1 when the player's egg stands on the screen's right of the computer's, else −1.
    float SideOfEnemy() const;
    void Jump(float latency, float s);
};

}  // namespace kav
