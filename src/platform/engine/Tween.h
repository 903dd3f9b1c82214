#pragma once
// Tweens: values moved over time with an ease curve. Each tween belongs to a
// target object and is killed with it. Tweens advance in the frame's routine
// phase on scaled game time, or on real time with SetIgnoreTimeScale().
// The last frame of a tween applies the exact end value, then calls
// OnComplete.
//
//     Tweens::RotateZ(egg, target, 0.2f).SetEase(Ease::OutQuart)
//         .SetIgnoreTimeScale().OnComplete([this] { Jump(); });

#include <functional>
#include <memory>
#include <vector>

#include "platform/engine/Ease.h"
#include "platform/engine/Math.h"

namespace kav {

class GameObject;
struct TweenState;

class TweenHandle {
public:
    TweenHandle() = default;
    explicit TweenHandle(std::shared_ptr<TweenState> s) : s_(s) {}

    TweenHandle& SetEase(Ease ease);
    /// Seconds before the tween starts; the start values are read when it starts.
    TweenHandle& SetDelay(float seconds);
    TweenHandle& OnComplete(std::function<void()> fn);
    TweenHandle& SetIgnoreTimeScale(bool ignore = true);
    /// Repeats `count` times in all (-1: for ever); `yoyo` plays every other
    /// loop backwards.
    TweenHandle& SetLoops(int count, bool yoyo = false);

    /// Stops the tween where it is; with `complete` it jumps to its end value
    /// and calls its completion first.
    void Kill(bool complete = false);
    /// Plays from where it is back to its start values.
    void PlayBackwards();
    /// Starts over from its start values (the delay too).
    void Restart();
    bool IsActive() const;
    /// 0..1 of the duration.
    float Progress() const;

private:
    std::shared_ptr<TweenState> s_;  // kept while a handle holds it, so a finished tween can be restarted
};

namespace Tweens {

TweenHandle Move(GameObject* target, Vector3 to, float duration);
TweenHandle MoveLocal(GameObject* target, Vector3 to, float duration);
/// Turns the world z rotation to `toDegrees` by the shorter way.
TweenHandle RotateZ(GameObject* target, float toDegrees, float duration);
/// Turns the local Euler angles by the shorter way on each axis.
TweenHandle RotateLocal(GameObject* target, Vector3 toEuler, float duration);
TweenHandle Scale(GameObject* target, Vector3 to, float duration);
TweenHandle Value(GameObject* owner, float from, float to, float duration, std::function<void(float)> onUpdate);
TweenHandle Value(GameObject* owner, Vector3 from, Vector3 to, float duration, std::function<void(Vector3)> onUpdate);
TweenHandle Value(GameObject* owner, Color from, Color to, float duration, std::function<void(Color)> onUpdate);
/// A colour moved from whatever `get` reads when the tween starts.
TweenHandle ColorTo(GameObject* owner, std::function<Color()> get, std::function<void(Color)> set, Color to, float duration);
/// Random offsets within `strength` that die out over the duration; ends where it began.
TweenHandle ShakePosition(GameObject* target, float duration, Vector3 strength, int vibrato = 10, float randomness = 90);
TweenHandle ShakeRotation(GameObject* target, float duration, Vector3 strength, int vibrato = 10, float randomness = 90);
TweenHandle ShakeScale(GameObject* target, float duration, Vector3 strength, int vibrato = 10, float randomness = 90);
/// A spring toward `punch` and back, `vibrato` swings; ends where it began.
TweenHandle PunchPosition(GameObject* target, Vector3 punch, float duration, int vibrato = 10, float elasticity = 1);
TweenHandle PunchScale(GameObject* target, Vector3 punch, float duration, int vibrato = 10, float elasticity = 1);
TweenHandle PunchRotation(GameObject* target, Vector3 punch, float duration, int vibrato = 10, float elasticity = 1);

/// Kills every tween of `target`.
void Kill(GameObject* target, bool complete = false);
int CountFor(const GameObject* target);
int ActiveCount();

// Engine use.
void Update(float deltaTime, float unscaledDeltaTime);
void KillAllOf(const std::vector<GameObject*>& objects);
void Clear();

}  // namespace Tweens
}  // namespace kav
