// The chameleon power: the chameleon blends into the arena (the computer's
// becomes invisible, with the player's HUD hidden) while the opponent's
// fighter loses its aim. It ends when its time is up, or at once when the
// chameleon lands a blow of more than 1 point, which leaves the victim dizzy
// for 4 s while the chameleon stays immune.

#include "platform/engine/GameObject.h"
#include "powers/EggSuperPowerController.h"

namespace kav {

namespace {
/// The burst stands this much nearer the viewer than the egg.
constexpr float PUFF_DEPTH = 10;
}  // namespace

void EggSuperPowerController::PlayCharmelionPower() {
    charmelionPowerRunning_ = true;
    PlayOwnSound(CharmelionSoundBlend);
    PowerActive = true;
    PowerImmunityOn = true;
    if (EggSuperPowerController* other = OpponentController()) other->PlayCharmalionPowerForOpponent();
    if (CharmelionPowerEffect.build)
        StartCoroutine(PlayEffectAtPos(CharmelionPowerEffect, 0, transform().position() + Vector3{0, 0, PUFF_DEPTH}));

    HoldShellRenderer();
    if (IsUserEgg()) {
        WearMaterial(CharmelionMaterial);
    } else {
        HideFromPlayer(true);
    }
    Invoke("StopCharmelionPower", CharmelionPowerDuration, [this] { StopCharmelionPower(); });
}

void EggSuperPowerController::HandleHitByOpponentCharmelion(float parameter1) {
    // A blow of exactly 1 point does not give the chameleon away.
    if (parameter1 <= 1 || !PowerActive) return;
    GetDizzy(CHAMELEON_DIZZY_TIME);
    if (EggSuperPowerController* chameleon = OpponentController()) chameleon->HandleOtherSideCharmelion();
}

void EggSuperPowerController::HandleOtherSideCharmelion() {
    CancelInvoke("StopCharmelionPower");
    StopCharmelionPower();
}

void EggSuperPowerController::StopCharmelionPower() {
    if (!charmelionPowerRunning_) return;
    charmelionPowerRunning_ = false;
    PlayOwnSound(CharmelionSoundAppear);
    PowerActive = false;
    EggSuperPowerController* other = OpponentController();
    // The chameleon stays immune for as long as its victim is dizzy.
    if (other && other->FrozenFromDizzy)
        Invoke("SetPowerActiveOff", CHAMELEON_DIZZY_TIME, [this] { SetPowerActiveOff(); });
    else
        PowerImmunityOn = false;
    if (CharmelionPowerEffect.build)
        StartCoroutine(PlayEffectAtPos(CharmelionPowerEffect, 0, transform().position() + Vector3{0, 0, PUFF_DEPTH}));
    if (IsUserEgg()) {
        RestoreMaterial();
    } else {
        HideFromPlayer(false);
    }
    if (other) other->StopCharmalionForOpponent();
}

void EggSuperPowerController::PlayCharmalionPowerForOpponent() { LostAIMode = true; }

void EggSuperPowerController::StopCharmalionForOpponent() { LostAIMode = false; }

}  // namespace kav
