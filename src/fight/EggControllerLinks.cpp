// Where EggController meets the rest of the fight: the power flags of its
// super power controller, the combo counter, the match, the arena's effects,
// the HUD and the haptics. Each link is one small function, so the egg's
// rules read the same whichever of these parts is in the scene; a part that
// is missing leaves its link at the plain fight's answer (no power running,
// nobody to tell).

#include "fight/EggController.h"
#include "fight/GameManager.h"
#include "fight/MatchManager.h"
#include "objectives/ObjManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "powers/FlyEffectHelper.h"
#include "services/HapticManager.h"

namespace kav {

// ---- the power flags ------------------------------------------------------------
// The super power controller keeps them; until it is on the egg no power ever
// runs, so the egg is never frozen, immune or confused.

bool EggController::IsFrozen() const { return false; }
bool EggController::PowerImmunityOn() const { return broken_ && !isUserEgg && IsEndlessMode(); }
bool EggController::ShieldShowing() const { return false; }
bool EggController::EaglePowerActive() const { return false; }
bool EggController::SnakePowerActive() const { return false; }
bool EggController::JumpEffectsActive() const { return true; }
bool EggController::SuperSpeedPossible() const { return false; }
bool EggController::LostAIMode() const { return false; }
bool EggController::AnyPowerActive() { return false; }
void EggController::MakeDizzy(float) {}
void EggController::SetPowerImmunity(bool) {}
void EggController::ReportHitWhilePower(float) {}

// ---- the combo counter and the arena's effects ------------------------------------

void EggController::ReportHeadBlockToCombo() {}
void EggController::ReportStrikeToCombo() {}
void EggController::ShakeVersusBarHard() {}
void EggController::ShakeVersusBarForStrike() {}
void EggController::StartSlowMotion() {}
void EggController::ShowHeadBlockEffect(Vector2) {}
void EggController::ShowCrackMark() {}
void EggController::EmitShellParticles(int) {}
void EggController::SetBottomKickSize(float) {}
void EggController::StartFlyEffect() {
    if (FlyEffectHelper* trail = FlyEffect.get()) trail->StartEffect();
}
void EggController::StopFlyEffect() {
    if (FlyEffectHelper* trail = FlyEffect.get()) trail->StopEffect();
}

// ---- the match and the round --------------------------------------------------------

void EggController::AskMatchToEndRound() {
    if (MatchManager* match = MatchManager::Instance.get()) match->MatchEndCalculation();
}
void EggController::TellMatchEndlessOpponentCracked() {
    if (MatchManager* match = MatchManager::Instance.get()) match->EndlessModeOpponentCracked();
}
bool EggController::IsEndlessMode() { return MatchManager::CurrentGameMode == MatchManager::GameType::Endless; }
float EggController::RoundTimeRemaining() { return GameManager::TimeReaminingForEndOfRound(); }
int EggController::PlayerLevel() { return ObjManager::CurrentLevel(); }

// ---- the HUD ----------------------------------------------------------------------

void EggController::BindHud() {}
void EggController::ShowHealthOnHud(float) {}

// ---- the other egg and haptics ------------------------------------------------------

EggController* EggController::OtherEgg() const {
    for (GameObject* o : GameObject::FindAllWithTag("Egg"))
        if (auto* c = o->GetComponent<EggController>(); c && c != this) return c;
    return nullptr;
}

void EggController::HapticRequest(HapticLevel level) {
    switch (level) {
        case HapticLevel::Light: HapticManager::Haptic(HapticManager::HapticTypes::LightImpact); break;
        case HapticLevel::Medium: HapticManager::Haptic(HapticManager::HapticTypes::MediumImpact); break;
        case HapticLevel::Heavy: HapticManager::Haptic(HapticManager::HapticTypes::HeavyImpact); break;
    }
}

}  // namespace kav
