#pragma once
// ClockGUIHandler: the round clock at the top of the fight HUD. Every second
// it shows the whole seconds left (never below 0) as two digits and runs its
// dial down (n / 90). From 10 seconds left the digits turn
// `colorTextInLast10Seconds` and grow to 1.2 times their size; every second
// after that they flash the colour again and pulse.
//
// In the endless mode there is no clock: the dial becomes the broken-egg
// counter (`DeadEggCounterSprite` at 130 × 130, no running-down disc) and
// the digits count the opponents broken so far, updated on every
// NewSurvivalOpponentArrived.

#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Tween.h"

#include <string>

namespace kav {

class UiLabel;
class UiSprite;
class UiTweenColor;

class ClockGUIHandler : public Behaviour {
public:
    static constexpr float LAST_SECONDS = 10;
    static constexpr float PULSE_SCALE = 1.2f;

    Ref<UiLabel> textTimer;
    Ref<UiSprite> ClockInsideSprite;
    Ref<UiSprite> BackGround;
    /// The picture the dial shows in the endless mode.
    std::string DeadEggCounterSprite;
    Ref<UiTweenColor> LabelColorTween;
    Color colorTextInLast10Seconds = Color::Bytes(255, 70, 60);
    Color colorTextInitial = Color::White();

    /// One tick of the clock (every second).
    void UpdateClock();
    /// The endless counter (on NewSurvivalOpponentArrived).
    void ShowBrokenEggCount();
    /// Two digits at least: 9 → "09", 90 → "90".
    static std::string D2(int n);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    bool endless_ = false;
    bool lastSecondsStarted_ = false;
    Vector3 textScale_{1, 1, 1};
    TweenHandle scaleTween_;
};

}  // namespace kav
