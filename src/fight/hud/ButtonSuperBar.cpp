/*
 * Keeps the super button's enabled state, alpha, scale and glow in step with whether its egg can
 * fire. Start puts the button in its dead state and begins a repeating check; MatchStarted
 * supplies the egg the check looks at. Each check feeds CanFire's answer to SetButtonActive, which
 * acts only when the answer differs from active_. A press raises the super bar event for the
 * button's side and kills the button at once, without waiting for the next check.
 */
#include "fight/hud/ButtonSuperBar.h"

#include "core/GameEventManager.h"
#include "fight/EggController.h"
#include "fight/EggSuperPowerState.h"
#include "fight/GameManager.h"
#include "fight/MatchManager.h"
#include "platform/base/Log.h"
#include "platform/engine/Singleton.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiTweenAlpha.h"
#include "platform/ui/UiTweenScale.h"

namespace kav {

// In the endless mode nothing is subscribed or scheduled, so subscribed_ stays false and OnDestroy
// has no handlers to remove. Otherwise the dead look set here matches active_ = false, so a first
// check that answers "dead" changes nothing.
void ButtonSuperBar::Start() {
    if (MatchManager::CurrentGameMode == MatchManager::GameType::Endless) {
        gameObject()->SetActive(false);
        return;
    }
    // The button starts dead, without playing the change.
    if (UiButton* b = buttonSuperBar.get()) {
        b->SetIsEnabled(false);
        b->transform().SetLocalScale({DEAD_SCALE, DEAD_SCALE, 1});
        b->onPress.Subscribe(this, &ButtonSuperBar::OnButtonPressed);
    }
    if (UiTweenAlpha* tw = buttonSuperBarColorTween.get()) {
        tw->from = DEAD_ALPHA;
        tw->to = 1;
        tw->ResetToBeginning();
    }
    if (GameObject* glow = ButtonEffect.get()) glow->SetActive(false);
    GameEventManager::MatchStarted.Subscribe(this, &ButtonSuperBar::HandleMatchStarted);
    subscribed_ = true;
    InvokeRepeating("CheckSuperButton", CHECK_PERIOD, CHECK_PERIOD, [this] { CheckSuperButton(); });
}

void ButtonSuperBar::OnDestroy() {
    CancelInvoke();
    if (!subscribed_) return;
    GameEventManager::MatchStarted.Unsubscribe(this, &ButtonSuperBar::HandleMatchStarted);
    if (UiButton* b = buttonSuperBar.get()) b->onPress.Unsubscribe(this, &ButtonSuperBar::OnButtonPressed);
    subscribed_ = false;
}

void ButtonSuperBar::HandleMatchStarted() {
    if (GameManager* gm = Singleton<GameManager>::Instance())
        UserController = ForSecondPlayer ? gm->EggControllerOpponent : gm->EggControllerUser;
}

bool ButtonSuperBar::ShouldBeActive() const { return CanFire(UserController.get()); }

// The fill must equal 1 exactly: a bar at 0.99 doesn't fire. The null test comes before the egg is
// read, so the button stays dead until an egg is known. An egg without an EggSuperPowerState
// counts as not dizzy.
bool ButtonSuperBar::CanFire(const EggController* egg) {
    if (EggSuperPowerState::PowerActive) return false;
    if (!egg || egg->SuperComboFillPercent != 1.f) return false;
    if (auto* power = egg->gameObject()->GetComponent<EggSuperPowerState>(); power && power->FrozenFromDizzy)
        return false;
    return GameManager::GameInProgress;
}

void ButtonSuperBar::CheckSuperButton() { SetButtonActive(ShouldBeActive()); }

void ButtonSuperBar::SetButtonActive(bool active) {
    // Without this return the check would restart both tweens every 0.2 s, and they last longer
    // than that.
    if (active == active_) return;
    active_ = active;
    UiButton* button = buttonSuperBar.get();
    UiTweenAlpha* alpha = buttonSuperBarColorTween.get();
    if (active) {
        Invoke("ShowButtonEffect", GLOW_DELAY, [this] {
            if (GameObject* glow = ButtonEffect.get()) glow->SetActive(true);
        });
        if (button) button->SetIsEnabled(true);
        if (alpha) {
            alpha->from = DEAD_ALPHA;
            alpha->to = 1;
            alpha->ResetToBeginning();
            alpha->PlayForward();
        }
        if (button) UiTweenScale::Begin(button->gameObject(), SCALE_DURATION, {LIVE_SCALE, LIVE_SCALE, 1});
        return;
    }
    // The glow waits 1 s after going live. A button that dies within that second must drop the
    // pending call, or the glow would light up on a dead button.
    CancelInvoke("ShowButtonEffect");
    if (GameObject* glow = ButtonEffect.get()) glow->SetActive(false);
    if (button) button->SetIsEnabled(false);
    if (alpha) {
        alpha->from = 1;
        alpha->to = DEAD_ALPHA;
        alpha->ResetToBeginning();
        alpha->PlayForward();
    }
    if (button) UiTweenScale::Begin(button->gameObject(), SCALE_DURATION, {DEAD_SCALE, DEAD_SCALE, 1});
}

void ButtonSuperBar::OnButtonPressed(UiButton*, bool down) {
    // Only the downward half of a press fires; the release is ignored.
    if (!down) return;
    Log::Info("{}", ForSecondPlayer ? "Player two's super button pressed" : "Super button pressed");
    if (ForSecondPlayer)
        GameEventManager::TriggerSuperBarFinishOpponent();
    else
        GameEventManager::TriggerSuperBarFinishUser();
    SetButtonActive(false);
}

}  // namespace kav
