/*
 * Runs a factor between 0 and 1 on the engine's tweens and passes its eased value to the
 * subclass's Apply. Play kills the running tween before starting another, and each step stores the
 * factor, so a later Once run goes on from there. Stopping, disabling and destroying kill the
 * tween but leave the factor alone.
 */
#include "platform/ui/UiTweener.h"

#include "platform/engine/GameObject.h"

#include <cmath>

namespace kav {

void UiTweener::Play(bool forward) {
    handle_.Kill();
    forward_ = forward;
    if (!gameObject()) return;
    if (!isActiveAndEnabled()) SetEnabled(true);
    Ref<UiTweener> self(this);
    // f is linear progress and the ease is applied here, so the engine tweens below stay linear;
    // easing there too would apply it twice.
    auto step = [self](float f) {
        if (UiTweener* t = self.get()) {
            t->factor_ = f;
            t->Apply(Evaluate(t->ease, f));
        }
    };
    auto finished = [self] {
        if (UiTweener* t = self.get()) t->onFinished.Raise(t);
    };
    if (style != Style::Once) {
        // Loops start over from their beginning each time they are played.
        float from = forward ? 0.f : 1.f, to = forward ? 1.f : 0.f;
        handle_ = Tweens::Value(gameObject(), from, to, duration, step)
                      .SetEase(Ease::Linear)
                      .SetDelay(delay)
                      .SetIgnoreTimeScale(ignoreTimeScale)
                      .SetLoops(-1, style == Style::PingPong);
        return;
    }
    // At factor 0.25 with a duration of 2, playing forward leaves 0.75 * 2 = 1.5 seconds.
    const float target = forward ? 1.f : 0.f;
    // Only the part of the way that is left: a fade reversed halfway takes half the time back.
    const float left = std::fabs(target - factor_) * duration;
    handle_ = Tweens::Value(gameObject(), factor_, target, left, step)
                  .SetEase(Ease::Linear)
                  .SetDelay(delay)
                  .SetIgnoreTimeScale(ignoreTimeScale)
                  .OnComplete(finished);
}

void UiTweener::Stop() { handle_.Kill(); }

void UiTweener::ResetToBeginning() {
    // Killed first, so that a running tween cannot move the factor off 0 again.
    handle_.Kill();
    Sample(0);
}

void UiTweener::Sample(float f) {
    factor_ = f;
    Apply(Evaluate(ease, f));
}

void UiTweener::OnEnable() {
    if (!playOnEnable) return;
    ResetToBeginning();
    PlayForward();
}

void UiTweener::OnDisable() { handle_.Kill(); }

void UiTweener::OnDestroy() { handle_.Kill(); }

}  // namespace kav
