#include "powers/AnimatedEye.h"

#include <random>

#include "platform/engine/GameObject.h"
#include "platform/engine/Tween.h"

namespace kav {

namespace {
// Blinks are decoration: they draw from their own generator so that the
// fight's random sequence stays the same however many eyes there are.
float BlinkGap(float lo, float hi) {
    static std::minstd_rand rng(20240611u);
    return std::uniform_real_distribution<float>(lo, hi)(rng);
}

void Collect(Transform& t, std::vector<AnimatedEye::Shape>& out) {
    for (Transform* child : t.children()) {
        if (child->gameObject()->name == "Eye") out.push_back({child->gameObject(), child->localScale()});
        Collect(*child, out);
    }
}
}  // namespace

void AnimatedEye::Awake() { Collect(transform(), eyes_); }

void AnimatedEye::OnEnable() { ScheduleBlink(); }

void AnimatedEye::ScheduleBlink() {
    CancelInvoke("Blink");
    Invoke("Blink", BlinkGap(minBlinkGap, maxBlinkGap), [this] {
        Blink();
        ScheduleBlink();
    });
}

void AnimatedEye::Blink() {
    for (auto& shape : eyes_) {
        GameObject* eye = shape.eye.get();
        if (!eye) continue;
        Tweens::Kill(eye);
        Vector3 open = shape.openScale;
        eye->transform.SetLocalScale(open);
        Tweens::Scale(eye, {open.x, open.y * 0.08f, open.z}, BLINK_TIME * 0.5f)
            .SetLoops(2, true)
            .SetEase(Ease::InOutSine);
    }
}

}  // namespace kav
