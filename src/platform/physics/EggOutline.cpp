#include "platform/physics/EggOutline.h"

#include "platform/physics/ConvexPieces.h"

#include <cmath>

namespace kav {

namespace {

// The curve runs from the bottom tip (t = 0) to the head (t = π):
// y = −h/2 · cos t, half width ∝ sin t · (1 + k cos t). The factor k moves the
// widest point below the middle and gives the bottom the larger curvature
// radius; Normaliser() keeps the widest point exactly width/2 out.
float RawHalfWidth(float t) { return std::sin(t) * (1 + EggOutline::BOTTOM_FULLNESS * std::cos(t)); }

float Normaliser() {
    // Widest where cos t + k cos 2t = 0, i.e. 2k c² + c − k = 0.
    const float k = EggOutline::BOTTOM_FULLNESS;
    const float c = (-1 + std::sqrt(1 + 8 * k * k)) / (4 * k);
    return RawHalfWidth(std::acos(c));
}

}  // namespace

std::vector<Vector2> EggOutline::Points(float width, float height, int corners) {
    if (corners < 8) corners = 8;
    if (corners % 2 != 0) ++corners;
    const int perSide = corners / 2;
    const float scale = width * 0.5f / Normaliser();
    std::vector<Vector2> points;
    points.reserve(static_cast<size_t>(corners));
    // Counter-clockwise from the bottom: up the right side (+x), over the head,
    // down the left side.
    for (int i = 0; i < corners; ++i) {
        float t = PI * static_cast<float>(i) / static_cast<float>(perSide);
        float x = i <= perSide ? RawHalfWidth(t) : -RawHalfWidth(2 * PI - t);
        if (i == 0 || i == perSide) x = 0;
        points.push_back({x * scale, -0.5f * height * std::cos(t)});
    }
    return points;
}

std::vector<std::vector<Vector2>> EggOutline::Pieces(float width, float height, int corners) {
    return ConvexPieces::Split(Points(width, height, corners));
}

float EggOutline::HalfWidthAt(float width, float height, float y) {
    if (height <= 0 || std::fabs(y) > height * 0.5f) return 0;
    float t = std::acos(Mathf::Clamp(-2 * y / height, -1, 1));
    return RawHalfWidth(t) * width * 0.5f / Normaliser();
}

}  // namespace kav
