/*
 * Evaluates the curves and gradients over a particle's life, both through one shared key search
 * that differs only in how it reads and mixes a key.
 */
#include "platform/render/ParticleSettings.h"

namespace kav {

namespace {

template <typename Keys, typename V, typename Get, typename Mix>
V EvaluateKeys(const Keys& keys, int count, float t, V none, Get get, Mix mix) {
    if (count <= 0) return none;
    if (t <= keys[0].t) return get(keys[0]);
    for (int i = 1; i < count; ++i) {
        const auto& a = keys[static_cast<size_t>(i - 1)];
        const auto& b = keys[static_cast<size_t>(i)];
        if (t <= b.t) {
            float span = b.t - a.t;
            // Keys (0.2, 1) and (0.6, 3) at t = 0.3 give a fraction of 0.25 and so 1.5. The span
            // check avoids dividing by almost zero when keys nearly coincide.
            return mix(get(a), get(b), span > 1e-6f ? (t - a.t) / span : 1.f);
        }
    }
    return get(keys[static_cast<size_t>(count - 1)]);
}

}  // namespace

float LifeCurve::Evaluate(float t) const {
    return EvaluateKeys(keys, count, t, 1.f, [](const Key& k) { return k.value; },
                        [](float a, float b, float f) { return a + (b - a) * f; });
}

// Keys are neither sorted nor checked, so callers must add them in rising t.
bool LifeCurve::Add(float t, float value) {
    if (count >= MAX_KEYS) return false;
    keys[static_cast<size_t>(count++)] = {t, value};
    return true;
}

Color LifeGradient::Evaluate(float t) const {
    return EvaluateKeys(keys, count, t, Color::White(), [](const Key& k) { return k.color; },
                        [](Color a, Color b, float f) { return Color::Lerp(a, b, f); });
}

bool LifeGradient::Add(float t, Color color) {
    if (count >= MAX_KEYS) return false;
    keys[static_cast<size_t>(count++)] = {t, color};
    return true;
}

}  // namespace kav
