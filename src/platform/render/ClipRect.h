#pragma once
// An axis-aligned rectangle of window pixels (origin at the bottom-left
// corner, y up) that drawing is cut to: the interface's scrolling lists and
// masked bars show only what lies inside their frame.

#include "platform/engine/Math.h"

#include <algorithm>

namespace kav {

struct ClipRect {
    float x = 0, y = 0;           ///< bottom-left corner
    float width = 0, height = 0;

    float right() const { return x + width; }
    float top() const { return y + height; }
    bool Contains(Vector2 p) const { return p.x >= x && p.x <= right() && p.y >= y && p.y <= top(); }
    bool IsEmpty() const { return width <= 0 || height <= 0; }
    /// The part both rectangles cover (empty when they do not meet).
    ClipRect Intersect(const ClipRect& o) const {
        float l = std::max(x, o.x), b = std::max(y, o.y);
        float r = std::min(right(), o.right()), t = std::min(top(), o.top());
        return {l, b, std::max(0.f, r - l), std::max(0.f, t - b)};
    }
    constexpr bool operator==(const ClipRect&) const = default;
};

}  // namespace kav
