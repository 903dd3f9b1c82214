/*
 * Runs the HUD dial in one of two modes, chosen once in Start: a countdown driven by a repeating
 * one-second call, or an endless-mode counter driven by an event. Start also saves the label's own
 * scale and colour, which the effects of the last seconds use as their base. UpdateClock reads the
 * time left from GameManager on each tick rather than counting down itself, so a late tick doesn't
 * make the clock drift.
 */
#include "fight/hud/ClockGUIHandler.h"

#include "fight/GameManager.h"
#include "fight/MatchManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Tween.h"
#include "platform/ui/UiLabel.h"
#include "platform/ui/UiSprite.h"
#include "platform/ui/UiTweenColor.h"

#include <cmath>

namespace kav {

namespace {
constexpr float FIRST_COLOR_DURATION = 0.4f;
constexpr float FLASH_COLOR_DURATION = 0.2f;
constexpr float GROW_DURATION = 0.5f;
constexpr Vector2 ENDLESS_DIAL_SIZE{130, 130};
}  // namespace

std::string ClockGUIHandler::D2(int n) {
    std::string s = std::to_string(n);
    return n >= 0 && n < 10 ? "0" + s : s;
}

void ClockGUIHandler::Start() {
    if (UiLabel* label = textTimer.get()) {
        // Read before any tween touches the label; every later pulse is measured from this scale.
        // The label's colour replaces the default of colorTextInitial.
        textScale_ = label->transform().localScale();
        colorTextInitial = label->color;
    }
    endless_ = MatchManager::CurrentGameMode == MatchManager::GameType::Endless;
    if (endless_) {
        if (UiSprite* dial = BackGround.get()) {
            dial->textureName = DeadEggCounterSprite;
            dial->size = ENDLESS_DIAL_SIZE;
        }
        if (UiSprite* fill = ClockInsideSprite.get()) fill->gameObject()->SetActive(false);
        if (UiLabel* label = textTimer.get()) label->SetText("0");
        MatchManager::NewSurvivalOpponentArrived.Subscribe(this, &ClockGUIHandler::ShowBrokenEggCount);
        return;
    }
    InvokeRepeating("UpdateClock", 0, 1, [this] { UpdateClock(); });
}

void ClockGUIHandler::OnDestroy() {
    CancelInvoke();
    // Goes by the mode Start saw, not the current one, so the unsubscribe matches the subscription
    // even if the game mode has changed since.
    if (endless_) MatchManager::NewSurvivalOpponentArrived.Unsubscribe(this, &ClockGUIHandler::ShowBrokenEggCount);
}

void ClockGUIHandler::ShowBrokenEggCount() {
    if (UiLabel* label = textTimer.get()) label->SetText(std::to_string(MatchManager::EndlessTotalEggCount));
}

void ClockGUIHandler::UpdateClock() {
    // Rounds down and stops at 0: with 45.7 s left n is 45, the label shows "45" and the dial is
    // 45 / 90 = 0.5 full. With 10.9 s left n is already 10, so the last-seconds effects begin.
    const int n = std::max(0, static_cast<int>(std::floor(GameManager::TimeReaminingForEndOfRound())));
    UiLabel* label = textTimer.get();
    if (label) label->SetText(D2(n));
    if (UiSprite* fill = ClockInsideSprite.get()) fill->fillAmount = static_cast<float>(n) / GameManager::TIME_ROUND;
    if (!label || n > LAST_SECONDS) return;
    GameObject* o = label->gameObject();
    const Vector3 big = textScale_ * PULSE_SCALE;
    UiTweenColor* color = LabelColorTween.get();
    if (color) {
        color->from = colorTextInitial;
        color->to = colorTextInLast10Seconds;
    }
    if (!lastSecondsStarted_) {
        // Ten seconds left (or the first tick below it).
        lastSecondsStarted_ = true;
        if (color) {
            color->duration = FIRST_COLOR_DURATION;
            color->ResetToBeginning();
            color->PlayForward();
        }
        // The first growth starts from the label's present size and stays there until the next
        // tick.
        scaleTween_.Kill();
        scaleTween_ = Tweens::Scale(o, big, GROW_DURATION);
        return;
    }
    if (color) {
        color->duration = FLASH_COLOR_DURATION;
        color->ResetToBeginning();
        color->PlayForward();
    }
    // Only the pulse starts over: the colour tween lives on the same object.
    scaleTween_.Kill();
    // big / PULSE_SCALE is the saved scale again, so each pulse runs from 1 to 1.2 times the
    // normal size. Without this reset the label would already be at full size and the new tween
    // would show no movement.
    o->transform.SetLocalScale(big / PULSE_SCALE);
    scaleTween_ = Tweens::Scale(o, big, GROW_DURATION);
}

}  // namespace kav
