/*
 * Moves one strike picture by a single clock, elapsed_: the height comes from the phase the clock
 * is in, x from its share of the whole time, 0.18 + 0.25 + 0.35 = 0.78 s by default.
 */
#include "powers/SnakePowerImage.h"

#include "platform/engine/Ease.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Pool.h"
#include "platform/engine/Time.h"

namespace kav {

void SnakePowerImage::SetHorizontal(float startX, float endX) {
    startX_ = startX;
    endX_ = endX;
    elapsed_ = 0;
    Vector3 p = transform().position();
    transform().SetPosition({startX_, hiddenY, p.z});
}

// A picture reused from the pool starts its rise afresh, not at the end of its last run.
void SnakePowerImage::OnEnable() { elapsed_ = 0; }

void SnakePowerImage::Update() {
    elapsed_ += Time::deltaTime;
    const float total = riseTime + holdTime + sinkTime;
    float y;
    if (elapsed_ < riseTime) {
        // OutBack runs past 1 before it settles, so the picture overshoots shownY and drops back
        // to it.
        y = hiddenY + (shownY - hiddenY) * Evaluate(Ease::OutBack, elapsed_ / riseTime);
    } else if (elapsed_ < riseTime + holdTime) {
        y = shownY;
    } else if (elapsed_ < total) {
        y = shownY + (hiddenY - shownY) * Evaluate(Ease::InQuad, (elapsed_ - riseTime - holdTime) / sinkTime);
    } else {
        Pool::Recycle(gameObject());
        return;
    }
    const float t = Mathf::Clamp01(elapsed_ / total);
    Vector3 p = transform().position();
    transform().SetPosition({Mathf::LerpUnclamped(startX_, endX_, t), y, p.z});
}

}  // namespace kav
