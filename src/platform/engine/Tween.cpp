/*
 * Runs timed animations from one shared list. A factory such as Move hands Add two closures, one
 * that reads the start value and one that writes the value for an eased progress; Update then
 * advances the entries through Step and erases those that are over. Handles share the state with
 * the list, so they can change, stop, reverse or restart a tween between updates. Start values are
 * read once, when the tween first runs and not when it is created.
 */
#include "platform/engine/Tween.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"

namespace kav {

// Owned jointly by the list and the handles, so a handle can still revive a tween that the list
// has dropped. `started` ensures that `begin` runs at most once.
struct TweenState {
    Ref<GameObject> target;
    // Only compared by address, never followed; `target` tells whether the object is still alive.
    const GameObject* targetRaw = nullptr;
    float duration = 0;
    float delay = 0;
    float elapsed = 0;      // seconds into the tween proper
    // Counts down, while `delay` keeps the full value for Restart.
    float delayLeft = 0;
    Ease ease = Ease::OutQuad;
    bool ignoreTimeScale = false;
    bool backwards = false;
    bool started = false;
    bool done = false;
    // A negative count repeats without end.
    int loops = 1;
    int loopsDone = 0;
    bool yoyo = false;
    std::function<void()> begin;           // reads the start values
    std::function<void(float)> apply;      // eased progress 0..1
    std::function<void()> onComplete;
};

namespace {

std::vector<std::shared_ptr<TweenState>>& All() {
    // Built on first use, so it does not depend on the order in which globals are initialised.
    static std::vector<std::shared_ptr<TweenState>> all;
    return all;
}

TweenHandle Add(GameObject* target, float duration, std::function<void()> begin, std::function<void(float)> apply) {
    auto s = std::make_shared<TweenState>();
    s->target = Ref<GameObject>(target);
    s->targetRaw = target;
    // A negative duration becomes 0, which Step completes on its first run after the delay.
    s->duration = std::max(0.f, duration);
    s->begin = std::move(begin);
    s->apply = std::move(apply);
    All().push_back(s);
    return TweenHandle(s);
}

void Finish(TweenState& s) {
    // Set before the callback, so IsActive() is already false inside it.
    s.done = true;
    if (s.onComplete) {
        auto fn = s.onComplete;  // the callback may start new tweens
        fn();
    }
}

// Advances one tween; false when it is over.
bool Step(TweenState& s, float dt) {
    // A tween killed earlier in the same Update stays in the list until the pass ends, so it has
    // to be skipped here.
    if (s.done) return false;
    if (!s.target) { s.done = true; return false; }
    if (s.delayLeft > 0) {
        s.delayLeft -= dt;
        if (s.delayLeft > 0) return true;
        // Time beyond the delay goes into the tween: with 0.01 s left and a step of 0.03 s, it
        // starts with 0.02 s.
        dt = -s.delayLeft;
        s.delayLeft = 0;
    }
    if (!s.started) {
        s.started = true;
        if (s.begin) s.begin();
    }
    s.elapsed += dt;
    // The tolerance stops rounding in the summed steps from costing an extra frame. Testing for a
    // zero duration first keeps the division below from running on it.
    const bool atEnd = s.duration <= 0 || s.elapsed >= s.duration - 1e-5f;
    float t = atEnd ? 1.f : s.elapsed / s.duration;
    // Either flag alone reverses the pass and both together cancel out. With yoyo the second pass
    // has loopsDone 1, so t = 0.25 gives p = 0.75.
    const bool reverse = s.backwards != (s.yoyo && (s.loopsDone % 2 == 1));
    float p = reverse ? 1 - t : t;
    // The two ends skip the easing curve, so a finished pass lands exactly on 0 or 1.
    s.apply(p <= 0 ? 0.f : p >= 1 ? 1.f : Evaluate(s.ease, p));
    if (!atEnd) return true;
    s.loopsDone++;
    // With three loops, passes one and two rewind and the third finishes, so onComplete runs once
    // after the last pass.
    if (s.loops < 0 || s.loopsDone < s.loops) {
        s.elapsed = 0;
        return true;
    }
    Finish(s);
    return false;
}

float ShakeFalloff(float t) { return 1 - t; }

// Shake: `vibrato` random offsets per second of the tween, shrinking to zero.
std::function<Vector3(float)> MakeShake(float duration, Vector3 strength, int vibrato, float randomness) {
    // A vibrato of 10 over 0.5 s gives 5 points. There is at least one, however short the tween.
    int n = std::max(1, static_cast<int>(vibrato * std::max(duration, 0.01f)));
    std::vector<Vector3> points;
    float angle = Random::Range(0.f, 360.f);
    for (int i = 0; i < n; ++i) {
        // Each point lies roughly opposite the last one, which makes the motion jerk from side to
        // side; `randomness` is the largest deviation in degrees.
        angle += 180 + Random::Range(-randomness, randomness);
        float r = angle * DEG2RAD;
        points.push_back({std::cos(r) * strength.x, std::sin(r) * strength.y, Random::Range(-1.f, 1.f) * strength.z});
    }
    // The closing zero brings the motion back to rest and guarantees two entries, so size() - 1 is
    // never zero below.
    points.push_back({});
    return [points](float t) {
        // The whole part picks a segment and the fraction blends along it. With 6 entries, t = 0.5
        // gives f = 2.5: halfway between points 2 and 3, which are weighted 0.6 and 0.4.
        float f = t * static_cast<float>(points.size() - 1);
        size_t i = static_cast<size_t>(f);
        if (i >= points.size() - 1) return Vector3{};
        Vector3 a = points[i] * ShakeFalloff(static_cast<float>(i) / static_cast<float>(points.size() - 1));
        Vector3 b = points[i + 1] * ShakeFalloff(static_cast<float>(i + 1) / static_cast<float>(points.size() - 1));
        return Vector3::Lerp(a, b, f - static_cast<float>(i));
    };
}

// Punch: a damped swing toward `punch` and back; `elasticity` 0 never passes
// the rest point, 1 swings as far back as forward.
std::function<Vector3(float)> MakePunch(Vector3 punch, int vibrato, float elasticity) {
    elasticity = Mathf::Clamp01(elasticity);
    int swings = std::max(1, vibrato);
    return [punch, swings, elasticity](float t) {
        if (t >= 1) return Vector3{};
        // Each swing is half a sine wave, alternately toward `punch` and away from it. With 4
        // swings, t = 0.125 is the first peak, and the falloff makes it 0.875 of `punch`.
        float phase = t * static_cast<float>(swings) * PI;
        float s = std::sin(phase);
        if (s < 0) s *= elasticity;
        return punch * (s * (1 - t));
    };
}

}  // namespace

TweenHandle& TweenHandle::SetEase(Ease ease) {
    // An empty handle ignores the setting and still returns itself, so chained calls work; the
    // other setters do the same.
    if (auto& s = s_) s->ease = ease;
    return *this;
}
TweenHandle& TweenHandle::SetDelay(float seconds) {
    if (auto& s = s_) {
        s->delay = seconds;
        // Once the tween has started, a new delay only matters to a later Restart.
        if (!s->started) s->delayLeft = seconds;
    }
    return *this;
}
TweenHandle& TweenHandle::OnComplete(std::function<void()> fn) {
    if (auto& s = s_) s->onComplete = std::move(fn);
    return *this;
}
TweenHandle& TweenHandle::SetIgnoreTimeScale(bool ignore) {
    if (auto& s = s_) s->ignoreTimeScale = ignore;
    return *this;
}
TweenHandle& TweenHandle::SetLoops(int count, bool yoyo) {
    // Zero counts as one pass, since a tween plays at least once.
    if (auto& s = s_) { s->loops = count == 0 ? 1 : count; s->yoyo = yoyo; }
    return *this;
}
void TweenHandle::Kill(bool complete) {
    auto& s = s_;
    if (!s || s->done) return;
    if (complete && s->target) {
        // `apply` may depend on what `begin` reads, so a tween killed before its first step must
        // read its start values now.
        if (!s->started) { s->started = true; if (s->begin) s->begin(); }
        s->apply(s->backwards ? 0.f : 1.f);
        Finish(*s);
    }
    // Without `complete` the object stays where the last step left it and onComplete is not
    // called.
    s->done = true;
}
void TweenHandle::PlayBackwards() {
    auto& s = s_;
    if (!s || !s->target) return;
    if (!s->started) return;  // nothing played yet: already at its start values
    float progress = s->duration > 0 ? s->elapsed / s->duration : 1;
    s->backwards = !s->backwards;
    // Mirrors the elapsed time so that the reversed pass picks up at the same point: 1.5 s into a
    // 2 s tween becomes 0.5 s, which Step reads in reverse as 0.75 again.
    s->elapsed = (1 - Mathf::Clamp01(progress)) * s->duration;
    s->loopsDone = 0;
    // Loops still to come are dropped; one pass back is played.
    s->loops = 1;
    if (s->done) {
        s->done = false;
        // Update erases finished tweens from the list, so a revived one must be added again to be
        // stepped.
        All().push_back(s);
    }
}
void TweenHandle::Restart() {
    auto& s = s_;
    if (!s || !s->target) return;
    s->elapsed = 0;
    s->loopsDone = 0;
    s->delayLeft = s->delay;
    // Shows the start value at once, even if a delay follows. `started` stays set, so the original
    // start values are used again and not read anew.
    if (s->started) s->apply(s->backwards ? 1.f : 0.f);
    if (s->done) {
        s->done = false;
        All().push_back(s);
    }
}
bool TweenHandle::IsActive() const {
    auto& s = s_;
    return s && !s->done && s->target;
}
float TweenHandle::Progress() const {
    auto& s = s_;
    if (!s) return 1;
    // Covers the current pass only, without easing or direction; a zero duration counts as
    // complete.
    return s->duration > 0 ? Mathf::Clamp01(s->elapsed / s->duration) : 1;
}

namespace Tweens {

TweenHandle Move(GameObject* target, Vector3 to, float duration) {
    // Both closures share this slot: the first fills it, the second reads it. A value captured by
    // copy would leave each with its own.
    auto from = std::make_shared<Vector3>();
    return Add(target, duration, [target, from] { *from = target->transform.position(); },
               [target, from, to](float t) { target->transform.SetPosition(Vector3::Lerp(*from, to, t)); });
}

TweenHandle MoveLocal(GameObject* target, Vector3 to, float duration) {
    auto from = std::make_shared<Vector3>();
    return Add(target, duration, [target, from] { *from = target->transform.localPosition(); },
               [target, from, to](float t) { target->transform.SetLocalPosition(Vector3::Lerp(*from, to, t)); });
}

TweenHandle RotateZ(GameObject* target, float toDegrees, float duration) {
    auto from = std::make_shared<float>(), delta = std::make_shared<float>();
    // The turn is kept as a start angle plus a difference from DeltaAngle, so the last write is
    // their sum and not `toDegrees` itself.
    return Add(target, duration,
               [target, from, delta, toDegrees] {
                   *from = target->transform.rotationZ();
                   *delta = Mathf::DeltaAngle(*from, toDegrees);
               },
               [target, from, delta](float t) { target->transform.SetRotationZ(*from + *delta * t); });
}

TweenHandle RotateLocal(GameObject* target, Vector3 toEuler, float duration) {
    auto from = std::make_shared<Vector3>(), delta = std::make_shared<Vector3>();
    return Add(target, duration,
               [target, from, delta, toEuler] {
                   *from = target->transform.localEulerAngles();
                   *delta = {Mathf::DeltaAngle(from->x, toEuler.x), Mathf::DeltaAngle(from->y, toEuler.y),
                             Mathf::DeltaAngle(from->z, toEuler.z)};
               },
               [target, from, delta](float t) { target->transform.SetLocalEulerAngles(*from + *delta * t); });
}

TweenHandle Scale(GameObject* target, Vector3 to, float duration) {
    auto from = std::make_shared<Vector3>();
    return Add(target, duration, [target, from] { *from = target->transform.localScale(); },
               [target, from, to](float t) { target->transform.SetLocalScale(Vector3::Lerp(*from, to, t)); });
}

TweenHandle Value(GameObject* owner, float from, float to, float duration, std::function<void(float)> onUpdate) {
    // The start value is given, so there is nothing to read at the start. The owner only ties the
    // tween to an object's lifetime and to Kill.
    return Add(owner, duration, nullptr, [from, to, onUpdate](float t) { onUpdate(from + (to - from) * t); });
}

TweenHandle Value(GameObject* owner, Vector3 from, Vector3 to, float duration, std::function<void(Vector3)> onUpdate) {
    return Add(owner, duration, nullptr, [from, to, onUpdate](float t) { onUpdate(Vector3::Lerp(from, to, t)); });
}

TweenHandle Value(GameObject* owner, Color from, Color to, float duration, std::function<void(Color)> onUpdate) {
    return Add(owner, duration, nullptr, [from, to, onUpdate](float t) { onUpdate(Color::Lerp(from, to, t)); });
}

TweenHandle ColorTo(GameObject* owner, std::function<Color()> get, std::function<void(Color)> set, Color to,
                    float duration) {
    auto from = std::make_shared<Color>();
    return Add(owner, duration, [from, get] { *from = get(); },
               [from, set, to](float t) { set(Color::Lerp(*from, to, t)); });
}

namespace {
enum class Channel { Position, Rotation, Scale };

TweenHandle Offset(GameObject* target, float duration, Channel ch, std::function<Vector3(float)> curve) {
    // The curve is added to this stored value and not to the current one, so offsets do not pile
    // up. Shake and punch curves both end at zero, which puts the object back where it was. Other
    // writes to the same channel are overwritten while the tween runs.
    auto base = std::make_shared<Vector3>();
    auto read = [target, ch] {
        switch (ch) {
            case Channel::Position: return target->transform.localPosition();
            case Channel::Rotation: return target->transform.localEulerAngles();
            case Channel::Scale: return target->transform.localScale();
        }
        return Vector3{};
    };
    auto write = [target, ch](Vector3 v) {
        switch (ch) {
            case Channel::Position: target->transform.SetLocalPosition(v); break;
            case Channel::Rotation: target->transform.SetLocalEulerAngles(v); break;
            case Channel::Scale: target->transform.SetLocalScale(v); break;
        }
    };
    auto h = Add(target, duration, [base, read] { *base = read(); },
                 [base, write, curve](float t) { write(*base + curve(t)); });
    // The curves carry their own falloff; the default ease would distort their timing.
    h.SetEase(Ease::Linear);
    return h;
}
}  // namespace

TweenHandle ShakePosition(GameObject* t, float d, Vector3 s, int v, float r) {
    return Offset(t, d, Channel::Position, MakeShake(d, s, v, r));
}
TweenHandle ShakeRotation(GameObject* t, float d, Vector3 s, int v, float r) {
    return Offset(t, d, Channel::Rotation, MakeShake(d, s, v, r));
}
TweenHandle ShakeScale(GameObject* t, float d, Vector3 s, int v, float r) {
    return Offset(t, d, Channel::Scale, MakeShake(d, s, v, r));
}
TweenHandle PunchPosition(GameObject* t, Vector3 p, float d, int v, float e) {
    return Offset(t, d, Channel::Position, MakePunch(p, v, e));
}
TweenHandle PunchScale(GameObject* t, Vector3 p, float d, int v, float e) {
    return Offset(t, d, Channel::Scale, MakePunch(p, v, e));
}
TweenHandle PunchRotation(GameObject* t, Vector3 p, float d, int v, float e) {
    return Offset(t, d, Channel::Rotation, MakePunch(p, v, e));
}

void Kill(GameObject* target, bool complete) {
    // Works on a copy because a completion callback may add tweens and reallocate the list.
    for (auto& s : std::vector<std::shared_ptr<TweenState>>(All()))
        if (s->targetRaw == target && !s->done) TweenHandle(s).Kill(complete);
}

int CountFor(const GameObject* target) {
    int n = 0;
    for (auto& s : All())
        if (s->targetRaw == target && !s->done && s->target) ++n;
    return n;
}

int ActiveCount() {
    int n = 0;
    for (auto& s : All())
        if (!s->done && s->target) ++n;
    return n;
}

void Update(float deltaTime, float unscaledDeltaTime) {
    auto& all = All();
    const size_t n = all.size();  // tweens made by callbacks start next frame
    for (size_t i = 0; i < n && i < all.size(); ++i) {
        // Keeps the state alive during the step, as a callback may grow the list or clear it. The
        // size test in the loop covers the second case.
        auto s = all[i];
        Step(*s, s->ignoreTimeScale ? unscaledDeltaTime : deltaTime);
    }
    // Erasing waits until the pass is over, so the indices stay valid while callbacks run.
    all.erase(std::remove_if(all.begin(), all.end(), [](auto& s) { return s->done || !s->target; }), all.end());
}

void KillAllOf(const std::vector<GameObject*>& objects) {
    // Only sets the flag: no callbacks run, and the next Update erases the entries.
    for (auto& s : All())
        if (std::find(objects.begin(), objects.end(), s->targetRaw) != objects.end()) s->done = true;
}

void Clear() { All().clear(); }

}  // namespace Tweens
}  // namespace kav
