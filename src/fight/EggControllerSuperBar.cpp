// The super bar side of EggController: filled by the combo counter through
// the hub, refilling by itself, full at every round start, and fired by the
// super button (the player) or the computer fighter.

#include "core/FightFacts.h"
#include "core/GameEventManager.h"
#include "fight/EggController.h"
#include "fight/EggSuperPowerState.h"
#include "fight/InGameEffectManager.h"
#include "fight/hud/ProfileBarController.h"
#include "platform/engine/Math.h"
#include "platform/engine/Time.h"

namespace kav {

namespace {
// The bar counts as full when its whole part is 1 (it never exceeds 1).
bool WholePartIsOne(float p) { return static_cast<int>(p) == 1; }
}  // namespace

// The flag makes a repeated call harmless, so no handler is registered twice. Each egg listens
// only to its own side's bar events, while MatchStarted goes to both sides.
void EggController::SubscribeSuperBar() {
    if (superBarSubscribed_) return;
    superBarSubscribed_ = true;
    using G = GameEventManager;
    G::MatchStarted.Subscribe(this, &EggController::HandleMatchStarted);
    if (isUserEgg) {
        G::SuperBarFillUser.Subscribe(this, &EggController::fillSuperBar);
        G::SuperBarFinishUser.Subscribe(this, &EggController::finishSuperBar);
        G::ComboTimeFinishedUser.Subscribe(this, &EggController::makeComboBarSync);
    } else {
        G::SuperBarFillOpponent.Subscribe(this, &EggController::fillSuperBar);
        G::SuperBarFinishOpponent.Subscribe(this, &EggController::finishSuperBar);
        G::ComboTimeFinishedOpponent.Subscribe(this, &EggController::makeComboBarSync);
    }
}

void EggController::UnsubscribeSuperBar() {
    if (!superBarSubscribed_) return;
    superBarSubscribed_ = false;
    using G = GameEventManager;
    G::MatchStarted.Unsubscribe(this, &EggController::HandleMatchStarted);
    // isUserEgg is read again here, so it must hold the same value as when subscribing; otherwise
    // the wrong side's events are dropped and the real handlers stay registered.
    if (isUserEgg) {
        G::SuperBarFillUser.Unsubscribe(this, &EggController::fillSuperBar);
        G::SuperBarFinishUser.Unsubscribe(this, &EggController::finishSuperBar);
        G::ComboTimeFinishedUser.Unsubscribe(this, &EggController::makeComboBarSync);
    } else {
        G::SuperBarFillOpponent.Unsubscribe(this, &EggController::fillSuperBar);
        G::SuperBarFinishOpponent.Unsubscribe(this, &EggController::finishSuperBar);
        G::ComboTimeFinishedOpponent.Unsubscribe(this, &EggController::makeComboBarSync);
    }
}

void EggController::HandleMatchStarted() {
    if (!FightFacts::TutorialInAction) SetModifiedSuperFill(1);
}

// Adds one frame's share of SUPER_BAR_REFILL_SECONDS, so an empty bar fills in that many seconds
// if nothing else adds to it. In the tutorial this refill and the round start fill are both off,
// leaving fillSuperBar as the way to charge.
void EggController::RefillSuperBar() {
    if (SuperComboFillPercent < 1 && !FightFacts::TutorialInAction)
        SetModifiedSuperFill(SuperComboFillPercent + Time::deltaTime / SUPER_BAR_REFILL_SECONDS);
}

void EggController::fillSuperBar(float percent) {
    // The lower clamp matters for a negative percent, since SetModifiedSuperFill caps only the
    // top. For example, 0.9 plus 0.3 is stored as 1.
    SetModifiedSuperFill(Mathf::Clamp(SuperComboFillPercent + percent, 0, 1));
}

// Round start, refill and combo fills all pass through here, so the stored value, the drawn bar
// and the full effect change together. A fill of 0.99 truncates to 0 and starts no effect; only 1
// does.
void EggController::SetModifiedSuperFill(float modifiedPercentege) {
    const float p = std::min(modifiedPercentege, 1.f);
    SuperComboFillPercent = p;
    ProfileBarController* bar = superComboBar.get();
    if (bar) bar->setFillRate(p, SUPER_BAR_RATE);
    if (WholePartIsOne(p)) {
        if (bar) bar->startChangeColor();
        SetSuperBarFullEffect(true);
    }
}

void EggController::finishSuperBar() {
    // The player needs a full bar, as 0.99 truncates to 0 and is refused. The opponent's egg skips
    // this test and can fire at any fill.
    if (isUserEgg && static_cast<int>(SuperComboFillPercent) <= 0) return;
    // The flag belongs to the class, not to one egg, so a power running on either side blocks
    // both.
    if (EggSuperPowerState::PowerActive) return;
    EggSuperPowerState* power = SuperPowerController.get();
    if (!power) power = gameObject()->GetComponent<EggSuperPowerState>();
    // All refusals come before the bar is emptied, so a blocked press keeps its charge.
    if (IsFrozen() || (power && !power->ResourceLoaded())) return;

    SuperComboFillPercent = 0;
    if (ProfileBarController* bar = superComboBar.get()) {
        bar->setFillRate(0, SUPER_BAR_RATE);
        bar->stopChangeColor();
    }
    SetSuperBarFullEffect(false);
    if (power) power->PlaySuperPowerHelper();
    UsedSuperPower = true;
}

// When the combo time ends, the red bar catches up with the fill the health bar shows at that
// moment.
void EggController::makeComboBarSync() {
    ProfileBarController* red = healthbarRedForCombo.get();
    ProfileBarController* health = healthbar.get();
    if (red && health) red->setFillRate(health->getFillRate(), SUPER_BAR_RATE);
}

void EggController::SetSuperBarFullEffect(bool on) {
    if (isUserEgg)
        InGameEffectManager::setActiveSuperBarFullEffectUser(on);
    else
        InGameEffectManager::setActiveSuperBarFullEffectOpponent(on);
}

}  // namespace kav
