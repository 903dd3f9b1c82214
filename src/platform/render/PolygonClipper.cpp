/*
 * Cuts a polygon by one side of the rectangle after another: left, right, bottom, top. The passes
 * of ClipEdge feed each other through two stack buffers that swap roles, and the last one writes
 * straight into the caller's array.
 */
#include "platform/render/PolygonClipper.h"

#include <algorithm>

namespace kav::PolygonClipper {

namespace {

Vertex Between(const Vertex& a, const Vertex& b, float t) {
    return {Vector2::Lerp(a.position, b.position, t), Color::Lerp(a.color, b.color, t), Vector2::Lerp(a.uv, b.uv, t)};
}

// One edge of the rectangle: keeps the side where inside(v) >= 0.
template <typename Side>
int ClipEdge(const Vertex* in, int n, Vertex* out, Side side) {
    int m = 0;
    for (int i = 0; i < n; ++i) {
        const Vertex& a = in[i];
        const Vertex& b = in[(i + 1) % n];
        float da = side(a.position), db = side(b.position);
        if (da >= 0) out[m++] = a;
        // The signs differ here, so da - db is never zero and t stays within 0..1: da = 3 and db =
        // -1 give 0.75, three quarters of the way to b.
        if ((da >= 0) != (db >= 0)) out[m++] = Between(a, b, da / (da - db));
        if (m >= MAX_OUTPUT - 1) break;  // cannot happen for convex input within the limit
    }
    return m;
}

}  // namespace

int Clip(std::span<const Vertex> in, const ClipRect& rect, Vertex (&out)[MAX_OUTPUT]) {
    // Cutting a convex polygon by one side adds at most one corner, so four corners of room are
    // kept for the four passes.
    const int n = static_cast<int>(std::min<size_t>(in.size(), MAX_OUTPUT - 4));
    if (n < 3 || rect.IsEmpty()) return 0;
    bool allInside = true;
    for (int i = 0; i < n; ++i) allInside = allInside && rect.Contains(in[static_cast<size_t>(i)].position);
    if (allInside) {
        std::copy(in.begin(), in.begin() + n, out);
        return n;
    }
    Vertex a[MAX_OUTPUT], b[MAX_OUTPUT];
    std::copy(in.begin(), in.begin() + n, a);
    int m = ClipEdge(a, n, b, [&](Vector2 p) { return p.x - rect.x; });
    m = ClipEdge(b, m, a, [&](Vector2 p) { return rect.right() - p.x; });
    m = ClipEdge(a, m, b, [&](Vector2 p) { return p.y - rect.y; });
    m = ClipEdge(b, m, out, [&](Vector2 p) { return rect.top() - p.y; });
    return m >= 3 ? m : 0;
}

}  // namespace kav::PolygonClipper
