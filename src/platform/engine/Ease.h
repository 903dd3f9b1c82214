#pragma once
// The standard ease curves (Robert Penner's equations), t in 0..1 → 0..1
// (elastic and back curves overshoot).

namespace kav {

enum class Ease {
    Linear,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InSine, OutSine, InOutSine,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    OutElastic, OutBack, OutBounce,
};

float Evaluate(Ease ease, float t);

}  // namespace kav
