#pragma once
// EggShape: the outline of an egg in a painted picture — an ellipse whose
// top half is narrower — for the pictures that show an egg whole (the HUD's
// round marks, the egg pictures of the cards).

namespace kav::EggShape {

/// How much narrower the top half is than the bottom half.
inline constexpr float TOP_NARROWING = 0.82f;

/// Whether (x, y) (texture units, y down) lies in the egg centred on
/// (cx, cy) with half-width w and half-height h.
inline bool Contains(float x, float y, float cx, float cy, float w, float h) {
    const float dy = (y - cy) / h;
    const float widen = dy < 0 ? TOP_NARROWING : 1.f;
    const float dx = (x - cx) / (w * widen);
    return dx * dx + dy * dy <= 1;
}

}  // namespace kav::EggShape
