/*
 * Moves the object's children round a flattened ellipse, evenly spaced, starting again from angle
 * 0 whenever the component is enabled.
 */
#include "powers/DizzyStars.h"

#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"

namespace kav {

void DizzyStars::OnEnable() {
    angle_ = 0;
    Place();
}

void DizzyStars::Update() {
    angle_ += Time::deltaTime * turnsPerSecond * 360.f;
    if (angle_ >= 360.f) angle_ -= 360.f;
    Place();
}

void DizzyStars::Place() {
    const int n = transform().childCount();
    for (int i = 0; i < n; ++i) {
        // Three stars stand 120 degrees apart; with no children the loop never runs, so n is not
        // zero here.
        const float a = (angle_ + 360.f * static_cast<float>(i) / static_cast<float>(n)) * DEG2RAD;
        // A star behind the head (sin < 0) is drawn smaller, as if farther away.
        const float depth = std::sin(a);
        Transform* star = transform().GetChild(i);
        star->SetLocalPosition({std::cos(a) * radius, depth * radius * tilt, depth * 0.1f});
        // Runs from 0.6 at the back (depth -1) to 1 at the front.
        const float s = 0.8f + 0.2f * depth;
        star->SetLocalScale({s, s, 1});
    }
}

}  // namespace kav
