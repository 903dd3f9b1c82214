/*
 * Drives the computer's egg. DecisionStep waits until the egg has touched something, measures the
 * distance to the player's egg, rolls for a choice and starts routines that jump later.
 * behaviourState is the lock between them: OffensiveAct and DefensiveAct hold back new decisions
 * until a routine sets WaitingToAct again. Difficulty, set once in Start, shortens delays and
 * shifts the rolls toward attack. The super power runs on a separate repeating timer.
 */
#include "fight/EggAIDiveKick.h"

#include <algorithm>

#include "core/FightFacts.h"
#include "core/GameEventManager.h"
#include "core/OpponentFacts.h"
#include "core/PlayerLevel.h"
#include "fight/EggController.h"
#include "fight/EggSuperPowerState.h"
#include "fight/GameManager.h"
#include "fight/MatchManager.h"
#include "platform/engine/Math.h"
#include "platform/engine/Random.h"
#include "platform/engine/Singleton.h"

namespace kav {

namespace {
using State = EggController::EggState;

// The contact states that permit a new plan. NaN is not among them, so a fresh egg waits for its
// first contact.
bool OnGroundAtWallOrTouching(State s) {
    return s == State::OnGroundEntered || s == State::OnBorderEntered || s == State::CrashedWithOtherEgg;
}
bool KickingOrSuperJumping(State s) { return s == State::OnAirAfterSecondJump || s == State::OnAirAfterSuperJump; }

bool IsEndless() { return MatchManager::CurrentGameMode == MatchManager::GameType::Endless; }

struct StandInOpponent {
    bool drawn = false;
    float difficulty = 0;
};
// A function static outlives the fighter object, so the value drawn in round one is still there
// for the later rounds.
StandInOpponent& StandIn() {
    static StandInOpponent opponent;
    return opponent;
}
}  // namespace

float EggAIDiveKick::DrawOpponentDifficulty(int level, float winRatio) {
    const float L = static_cast<float>(level);
    const float m = std::min(L / 70.f, 0.5f);
    const float a = level < 8 ? 0.5f : 1.0f;
    const bool losing = winRatio < 0.4f;
    // Level 35 with a win ratio of 0.3 gives m = 0.5 and a range of 0.25 … 0.5; level 80 with the
    // same ratio gives 0.25 … 1.25, since the upper bound no longer looks at the ratio. Difficulty
    // can therefore exceed 1.
    const float lower = level > 100 ? 0.75f : (losing ? m * 0.5f : m);
    const float upper = level > 70 ? 1.25f : (losing ? a * 0.5f : a);
    return Random::Range(lower, upper);
}

float EggAIDiveKick::StagedDifficulty = -1;

float EggAIDiveKick::CurrentOpponentDifficulty() {
    if (StagedDifficulty >= 0) return StagedDifficulty;
    if (OpponentFacts::chosen) return OpponentFacts::Difficulty;
    StandInOpponent& opponent = StandIn();
    MatchManager* match = MatchManager::Instance.get();
    // While RoundCount is 1 or less, or there is no match, each call draws anew, so the caller has
    // to keep the result, as Start does.
    if (!opponent.drawn || !match || match->RoundCount <= 1) {
        opponent.difficulty = DrawOpponentDifficulty(PlayerLevel::Current(), MatchManager::GetWinRatio());
        opponent.drawn = true;
    }
    return opponent.difficulty;
}

float EggAIDiveKick::DifficultyForThisFight() {
    if (FightFacts::TutorialInAction) return 0;
    if (IsEndless())
        return Mathf::Clamp(static_cast<float>(MatchManager::EndlessTotalEggCount) / ENDLESS_FULL_STRENGTH_COUNT, 0, 1);
    return CurrentOpponentDifficulty();
}

EggAIDiveKick::enemyEggCurrentState EggAIDiveKick::BandFor(float distance) const {
    // A border value belongs to the outer band: exactly 5.5 is Within_Border_2. The ranges must
    // ascend for the tests to work in this order.
    if (distance < borderRange_1) return enemyEggCurrentState::Within_Border_1;
    if (distance < borderRange_2) return enemyEggCurrentState::Within_Border_2;
    if (distance < borderRange_3) return enemyEggCurrentState::Within_Border_3;
    return enemyEggCurrentState::OutOfRange;
}

EggAIDiveKick::MiddleChoice EggAIDiveKick::ChooseMiddle(float r, float difficulty) {
    // At difficulty 0 the limits are 4, 6 and 8: 40 % combo and 20 % for each other choice. At 1
    // they are 7, 8 and 9: 70 % and 10 % each. The limits stay in order only up to difficulty 2.
    if (r < 3 * difficulty + 4) return MiddleChoice::AttackCombo;
    if (r < 2 * difficulty + 6) return MiddleChoice::HopToward;
    if (r < difficulty + 8) return MiddleChoice::HopAway;
    return MiddleChoice::Nothing;
}

void EggAIDiveKick::Start() {
    enemyIsActive = false;
    Difficulty = DifficultyForThisFight();
    behaviourState = eggBehaviourState::WaitingToAct;
    eggCpu = gameObject()->GetComponentInParent<EggController>();
    superPower = gameObject()->GetComponentInParent<EggSuperPowerState>();
    if (!FightFacts::TutorialInAction && !IsEndless()) {
        const int first = Random::RangeInclusive(SUPER_POWER_FIRST_CHECK_MIN, SUPER_POWER_FIRST_CHECK_MAX);
        InvokeRepeating("UseSuperPowerIfFull", static_cast<float>(first), SUPER_POWER_CHECK_PERIOD,
                        [this] { UseSuperPowerIfFull(); });
    }
}

void EggAIDiveKick::Update() { DecisionStep(); }

float EggAIDiveKick::SideOfEnemy() const {
    const EggController* me = eggCpu.get();
    const GameObject* enemy = enemyEgg.get();
    if (!me || !enemy) return 1;
    // Screen right is world −x.
    return enemy->transform.position().x < me->transform().position().x ? 1.f : -1.f;
}

// Latencies count from this call, so two jumps started together run side by side, not one after
// the other. The first to finish sets WaitingToAct while the second is still pending.
void EggAIDiveKick::Jump(float latency, float s) { StartCoroutine(jumpWithParameters(latency, s)); }

void EggAIDiveKick::DecisionStep() {
    if (!GameManager::GameInProgress || FightFacts::TutorialInAction) return;
    EggController* me = eggCpu.get();
    if (!me) return;

    if (!enemyIsActive) {
        if (GameManager* fight = Singleton<GameManager>::Instance()) {
            enemyEgg = fight->EggObjectUser;
            enemyEggController = fight->EggControllerUser;
        }
        enemyIsActive = static_cast<bool>(enemyEgg);
        return;
    }

    if (behaviourState == eggBehaviourState::WaitingToAct) {
        if (!OnGroundAtWallOrTouching(me->currentEggState)) return;
        // No return here: the decision follows in the same frame.
        behaviourState = eggBehaviourState::ReadyToAct;
    } else if (behaviourState != eggBehaviourState::ReadyToAct) {
        return;
    }

    EggController* enemy = enemyEggController.get();
    GameObject* enemyObject = enemyEgg.get();
    if (enemy && KickingOrSuperJumping(enemy->currentEggState) && !KickingOrSuperJumping(me->currentEggState)) {
        behaviourState = eggBehaviourState::OffensiveAct;
        StartCoroutine(counterAttackEasy());
        return;
    }

    if (!enemyObject) return;
    const float distance = Vector3::Distance(me->transform().position(), enemyObject->transform.position());
    enemyCurrentState = BandFor(distance);
    const float toward = SideOfEnemy();
    const float away = -toward;

    switch (enemyCurrentState) {
        case enemyEggCurrentState::Within_Border_1: {
            const float r = Random::Range(0.f, 10.f);
            // At Difficulty 0.5 this latency is at most 0.35 s. At 1.25 the range ends at −0.025
            // s, and the base delay in jumpWithParameters keeps the wait positive.
            Jump(Random::Range(0.f, 0.6f - 0.5f * Difficulty), away * Random::Range(0.f, 1.f));
            // At Difficulty 0.5 the limit is 7, so about 70 % of the rolls add a second jump. The
            // egg's fly state, not the order here, decides which of the two is the dive.
            if (r < 4 * Difficulty + 5) {
                behaviourState = eggBehaviourState::OffensiveAct;
                Jump(Random::Range(0.2f, 1.5f - 0.8f * Difficulty), Random::Range(-1.f, 1.f));
            } else {
                behaviourState = eggBehaviourState::DefensiveAct;
            }
            break;
        }
        case enemyEggCurrentState::Within_Border_2: {
            switch (ChooseMiddle(Random::Range(0.f, 10.f), Difficulty)) {
                case MiddleChoice::AttackCombo:
                    behaviourState = eggBehaviourState::OffensiveAct;
                    Jump(0, away * Random::Range(0.f, 1.f));
                    // Both jumps carry the same base delay, so the second follows the first by
                    // 0.12 … 0.32 s. If it becomes a kick, the lean passed in is ignored.
                    Jump(Random::Range(0.12f, 0.32f), Random::Range(-1.f, 1.f));
                    break;
                case MiddleChoice::HopToward:
                    Jump(0, toward * Random::Range(0.f, 1.f));
                    behaviourState = eggBehaviourState::OffensiveAct;
                    break;
                case MiddleChoice::HopAway:
                    Jump(0, away * Random::Range(0.f, 1.f));
                    behaviourState = eggBehaviourState::DefensiveAct;
                    break;
                case MiddleChoice::Nothing:
                    break;  // still ReadyToAct: it rolls again next frame
            }
            break;
        }
        case enemyEggCurrentState::Within_Border_3:
        case enemyEggCurrentState::OutOfRange:
            Jump(0, toward * Random::Range(0.5f, 1.f));
            behaviourState = eggBehaviourState::OffensiveAct;
            break;
    }
}

Routine EggAIDiveKick::jumpWithParameters(float jumpLatency, float jumpNormalization) {
    co_await Wait(jumpLatency + JUMP_BASE_DELAY);
    // Looked up after the wait, since the egg may be gone by then; the state is released either
    // way.
    if (EggController* me = eggCpu.get()) me->makeJumpForDiveKick(jumpNormalization);
    behaviourState = eggBehaviourState::WaitingToAct;
}

Routine EggAIDiveKick::counterAttackEasy() {
    // One routine holds both hops, so the lock lasts until the second, 0.9 … 2.82 s in all.
    co_await Wait(Random::Range(0.6f, 1.32f));
    if (EggController* me = eggCpu.get()) me->makeJumpForDiveKick(Random::Range(-1.f, 1.f));
    co_await Wait(Random::Range(0.3f, 1.5f));
    if (EggController* me = eggCpu.get()) me->makeJumpForDiveKick(Random::Range(-1.f, 1.f));
    behaviourState = eggBehaviourState::WaitingToAct;
}

void EggAIDiveKick::UseSuperPowerIfFull() {
    if (!GameManager::GameInProgress) return;
    EggController* me = eggCpu.get();
    if (!me || me->SuperComboFillPercent != 1.f) return;
    if (EggSuperPowerState* power = superPower.get(); power && power->Frozen()) return;
    if (EggSuperPowerState::PowerActive) return;
    if (Random::Range(0, 2) != 0) return;
    GameEventManager::TriggerSuperBarFinishOpponent();
}

}  // namespace kav
