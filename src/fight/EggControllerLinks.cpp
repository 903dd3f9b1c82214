// Where EggController meets the rest of the fight: the power flags of its
// super power controller, the combo counter, the match, the arena's effects,
// the HUD and the haptics. Each link is one small function, so the egg's
// rules read the same whichever of these parts is in the scene; a part that
// is missing leaves its link at the plain fight's answer (no power running,
// nobody to tell).

#include "core/HapticManager.h"
#include "core/PlayerLevel.h"
#include "fight/EggController.h"
#include "fight/EggCrackMark.h"
#include "fight/EggSuperPowerState.h"
#include "fight/EggTemplates.h"
#include "fight/FlyEffectHelper.h"
#include "fight/GameManager.h"
#include "fight/InGameComboManager.h"
#include "fight/InGameEffectManager.h"
#include "fight/MatchManager.h"
#include "fight/hud/MatchCountShowHandler.h"
#include "fight/hud/ProfileBarController.h"
#include "platform/base/Log.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Singleton.h"
#include "platform/render/ParticleEffects.h"
#include "platform/render/ParticleSystem.h"

namespace kav {

// ---- the power flags ------------------------------------------------------------
// The super power controller beside the egg keeps them; an egg made without
// one is never frozen, immune (unless broken in the endless mode) or confused.

namespace {
EggSuperPowerState* PowersOf(const EggController& egg) {
    if (EggSuperPowerState* c = egg.SuperPowerController.get()) return c;
    return egg.gameObject()->GetComponent<EggSuperPowerState>();
}
}  // namespace

bool EggController::IsFrozen() const {
    const EggSuperPowerState* c = PowersOf(*this);
    return c && c->Frozen();
}
bool EggController::PowerImmunityOn() const {
    if (const EggSuperPowerState* c = PowersOf(*this)) return c->PowerImmunityOn;
    return broken_ && !isUserEgg && IsEndlessMode();
}
bool EggController::ShieldShowing() const {
    const EggSuperPowerState* c = PowersOf(*this);
    return c && c->ShildEffectOn;
}
bool EggController::EaglePowerActive() const {
    const EggSuperPowerState* c = PowersOf(*this);
    return c && c->EaglePowerActive;
}
bool EggController::SnakePowerActive() const {
    const EggSuperPowerState* c = PowersOf(*this);
    return c && c->SnakePowerActive;
}
bool EggController::JumpEffectsActive() const {
    const EggSuperPowerState* c = PowersOf(*this);
    return !c || c->JumpEffectsActive;
}
bool EggController::SuperSpeedPossible() const {
    const EggSuperPowerState* c = PowersOf(*this);
    return c && c->SuperSpeedPossible;
}
bool EggController::LostAIMode() const {
    const EggSuperPowerState* c = PowersOf(*this);
    return c && c->LostAIMode;
}
bool EggController::AnyPowerActive() { return EggSuperPowerState::PowerActive; }
void EggController::MakeDizzy(float seconds) {
    if (EggSuperPowerState* c = PowersOf(*this)) c->GetDizzy(seconds);
}
void EggController::SetPowerImmunity(bool on) {
    if (EggSuperPowerState* c = PowersOf(*this)) c->PowerImmunityOn = on;
}
void EggController::ReportHitWhilePower(float healthLost) {
    if (EggSuperPowerState* c = PowersOf(*this)) c->GetHitByOpponent(healthLost);
}

// ---- the combo counter and the arena's effects ------------------------------------

void EggController::ReportHeadBlockToCombo() { InGameComboManager::hitHeadBlock(); }
void EggController::ReportStrikeToCombo() {
    if (isUserEgg) InGameComboManager::hitByUser();
    else InGameComboManager::hitByOpponent();
}
void EggController::ShakeVersusBarHard() { InGameEffectManager::shakeHardVersusBar(); }
// The struck side's half of the versus bar shakes.
void EggController::ShakeVersusBarForStrike() {
    if (isUserEgg) InGameEffectManager::shakeVersusBarOpponent();
    else InGameEffectManager::shakeVersusBarUser();
}
void EggController::StartSlowMotion() { InGameEffectManager::startSlowMotionEffect(); }
void EggController::ShowHeadBlockEffect(Vector2 point) {
    ParticleEffects::Spawn(EggTemplates::HEAD_BLOCK_EFFECT, {point.x, point.y, EFFECT_DEPTH});
}
void EggController::ShowCrackMark() { EggCrackMark::Show(transform().position()); }
void EggController::EmitShellParticles(int count) {
    if (count <= 0) return;
    if (GameObject* fx = piecesEffect.get())
        if (auto* ps = fx->GetComponent<ParticleSystem>()) ps->Emit(count);
}
void EggController::SetBottomKickSize(float size) {
    if (GameObject* fx = bottomKickEffect.get())
        if (auto* ps = fx->GetComponent<ParticleSystem>()) ps->settings.SetStartSize(size);
}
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
bool EggController::IsTwoPlayerMatch() { return MatchManager::CurrentGameMode == MatchManager::GameType::Multi; }
float EggController::RoundTimeRemaining() { return GameManager::TimeReaminingForEndOfRound(); }
int EggController::PlayerLevel() { return kav::PlayerLevel::Current(); }

// ---- the HUD ----------------------------------------------------------------------

void EggController::BindHud() {
    // A fight scene without a HUD (a test arena) fights on without bars.
    MatchCountShowHandler* hud = Singleton<MatchCountShowHandler>::TryInstance();
    if (!hud) return;
    if (isUserEgg) {
        healthbar = hud->PlayerHealthBar;
        healthbarRedForCombo = hud->PlayerHealthBarRed;
        superComboBar = hud->PlayerSuperBar;
        return;
    }
    healthbar = hud->OpponentHealthBar;
    healthbarRedForCombo = hud->OpponentHealthBarRed;
    superComboBar = hud->OpponentSuperBar;
    // The damage trail fills in step with the bar, so no red shows while it fills.
    Invoke("FillOpponentHealthBar", OPPONENT_HEALTH_BAR_DELAY, [this] {
        if (ProfileBarController* bar = healthbar.get()) bar->setFillRate(1, OPPONENT_HEALTH_BAR_RATE);
        if (ProfileBarController* trail = healthbarRedForCombo.get()) trail->setFillRate(1, OPPONENT_HEALTH_BAR_RATE);
    });
}
void EggController::ShowHealthOnHud(float rate) {
    if (ProfileBarController* bar = healthbar.get()) bar->setFillRate(MaxHealth > 0 ? Health() / MaxHealth : 0, rate);
}

// ---- the other egg and haptics ------------------------------------------------------

EggController* EggController::OtherEgg() const {
    // The fight scene knows both eggs; a bare arena (tests, tools) is searched.
    if (GameManager* scene = Singleton<GameManager>::TryInstance()) {
        EggController* other = isUserEgg ? scene->EggControllerOpponent.get() : scene->EggControllerUser.get();
        if (other && other != this) return other;
    }
    for (GameObject* o : GameObject::FindAllWithTag("Egg"))
        if (auto* c = o->GetComponent<EggController>(); c && c != this) return c;
    return nullptr;
}

EggSuperPowerState* EggController::OpponentSuperPowerController() {
    if (EggSuperPowerState* known = opponentSuperPowerController_.get()) return known;
    if (EggController* other = OtherEgg())
        opponentSuperPowerController_ = Ref<EggSuperPowerState>(other->gameObject()->GetComponent<EggSuperPowerState>());
    return opponentSuperPowerController_.get();
}

void EggController::HapticRequest(HapticLevel level) {
    switch (level) {
        case HapticLevel::Light: HapticManager::Haptic(HapticManager::HapticTypes::LightImpact); break;
        case HapticLevel::Medium: HapticManager::Haptic(HapticManager::HapticTypes::MediumImpact); break;
        case HapticLevel::Heavy: HapticManager::Haptic(HapticManager::HapticTypes::HeavyImpact); break;
    }
}

}  // namespace kav
