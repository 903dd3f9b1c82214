#pragma once
// UiTweener: the base of the interface's property tweens (UiTweenPosition,
// UiTweenScale, UiTweenAlpha, UiTweenColor, UiTweenFill): a value moved
// between `from` and `to` over `duration` seconds with an ease, driven by the
// engine's Tween system.
//
// The tween has a position, factor() 0..1 (0: `from`, 1: `to`).
// PlayForward() runs it from where it is to 1, PlayReverse() back to 0, in
// the part of `duration` that is left; `delay` is waited first each time.
// With `style` Loop it runs 0→1 over and over, PingPong back and forth;
// both go on until stopped. onFinished is raised when a run ends.
// ResetToBeginning() puts it at 0 and shows `from`; Sample(f) shows the value
// at f without playing. Disabling the component stops the tween where it is.
//
// Subclasses say what the value is (Apply).

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ease.h"
#include "platform/engine/Event.h"
#include "platform/engine/Tween.h"

namespace kav {

class UiTweener : public Behaviour {
public:
    enum class Style { Once, Loop, PingPong };

    float duration = 1;
    float delay = 0;
    Ease ease = Ease::Linear;
    Style style = Style::Once;
    bool ignoreTimeScale = false;
    /// Plays forward from the start each time the component becomes
    /// enabled on an active object (a glow that pulses while shown).
    bool playOnEnable = false;
    Event<UiTweener*> onFinished;

    void PlayForward() { Play(true); }
    void PlayReverse() { Play(false); }
    void Play(bool forward);
    /// Stops where it is (no onFinished).
    void Stop();
    void ResetToBeginning();
    void Sample(float factor);

    float factor() const { return factor_; }
    bool isPlaying() const { return handle_.IsActive(); }
    /// The way it last played (true: toward `to`).
    bool playsForward() const { return forward_; }

protected:
    /// Shows the value at eased progress `t` (0: from, 1: exactly to; beyond
    /// for eases that overshoot).
    virtual void Apply(float t) = 0;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    TweenHandle handle_;
    float factor_ = 0;
    bool forward_ = true;
};

}  // namespace kav
