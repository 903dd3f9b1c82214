#pragma once
// EggShape: the outline of an egg in a painted picture — an ellipse that
// narrows smoothly toward the top — for the pictures that show an egg whole (the HUD's
// round marks, the egg pictures of the cards).

namespace kav::EggShape {

/// The width at the top end against the width at the middle.
inline constexpr float TOP_NARROWING = 0.82f;

/// The egg's width at `dy` (−1 the top, 0 the middle, 1 the bottom) against
/// an ellipse's.
inline float Widening(float dy) { return dy < 0 ? 1.f + (1.f - TOP_NARROWING) * dy : 1.f; }

/// Whether (x, y) (texture units, y down) lies in the egg centred on
/// (cx, cy) with half-width w and half-height h.
inline bool Contains(float x, float y, float cx, float cy, float w, float h) {
    const float dy = (y - cy) / h;
    const float dx = (x - cx) / (w * Widening(dy));
    return dx * dx + dy * dy <= 1;
}

}  // namespace kav::EggShape
