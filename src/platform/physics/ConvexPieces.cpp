#include "platform/physics/ConvexPieces.h"

#include <algorithm>

namespace kav::ConvexPieces {

namespace {

float Cross(Vector2 o, Vector2 a, Vector2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

}  // namespace

std::vector<Vector2> Hull(const std::vector<Vector2>& points) {
    std::vector<Vector2> sorted = points;
    std::sort(sorted.begin(), sorted.end(), [](Vector2 a, Vector2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    std::vector<Vector2> unique;
    for (Vector2 p : sorted) {
        // Sorting by x leaves near twins next to each other only when their x
        // match closely, so compare against every kept point.
        bool twin = std::any_of(unique.begin(), unique.end(),
                                [&](Vector2 q) { return Vector2::Distance(p, q) < WELD_DISTANCE; });
        if (!twin) unique.push_back(p);
    }
    if (unique.size() < 3) return unique;

    // Andrew's monotone chain; `<= 0` drops collinear corners, which Box2D
    // would reject as a degenerate edge.
    std::vector<Vector2> hull(2 * unique.size());
    size_t k = 0;
    for (Vector2 p : unique) {
        while (k >= 2 && Cross(hull[k - 2], hull[k - 1], p) <= 0) --k;
        hull[k++] = p;
    }
    for (size_t i = unique.size() - 1, lower = k + 1; i-- > 0;) {
        Vector2 p = unique[i];
        while (k >= lower && Cross(hull[k - 2], hull[k - 1], p) <= 0) --k;
        hull[k++] = p;
    }
    hull.resize(k - 1);
    return hull;
}

std::vector<std::vector<Vector2>> Split(const std::vector<Vector2>& hull, int maxVertices) {
    maxVertices = std::max(maxVertices, 3);
    const int n = static_cast<int>(hull.size());
    if (n <= maxVertices) return {hull};
    // Halving along a chord keeps the pieces fat; cutting off one fan of
    // maxVertices corners after another would leave long slivers.
    const int j = n / 2;
    std::vector<Vector2> first(hull.begin(), hull.begin() + j + 1);
    std::vector<Vector2> second(hull.begin() + j, hull.end());
    second.push_back(hull[0]);
    std::vector<std::vector<Vector2>> pieces = Split(first, maxVertices);
    std::vector<std::vector<Vector2>> rest = Split(second, maxVertices);
    pieces.insert(pieces.end(), rest.begin(), rest.end());
    return pieces;
}

float TwiceSignedArea(const std::vector<Vector2>& polygon) {
    float sum = 0;
    for (size_t i = 0; i < polygon.size(); ++i) {
        Vector2 a = polygon[i], b = polygon[(i + 1) % polygon.size()];
        sum += a.x * b.y - b.x * a.y;
    }
    return sum;
}

}  // namespace kav::ConvexPieces
