#pragma once
// EggOutline: the shape of an egg collider. Head up along +y: a rounder,
// fuller bottom and a narrower top, `height` tall and `width` across at its
// widest, centred on the middle of its height (the widest point lies a
// little below that centre). Pure geometry; PhysicsWorld builds egg
// colliders from Pieces: with the default corners, one convex piece.

#include "platform/engine/Math.h"

#include <vector>

namespace kav {

class EggOutline {
public:
    /// Corners of the outline (an even number, at least 8).
    static constexpr int DEFAULT_CORNERS = 24;
    /// How much fuller the bottom is than the top (0 would be an ellipse).
    static constexpr float BOTTOM_FULLNESS = 0.2f;

    /// The outline's corners, counter-clockwise, starting at the bottom tip.
    static std::vector<Vector2> Points(float width, float height, int corners = DEFAULT_CORNERS);
    /// The outline cut into convex pieces of at most ConvexPieces::MAX_VERTICES
    /// corners each (the whole outline as one piece when it has no more).
    static std::vector<std::vector<Vector2>> Pieces(float width, float height, int corners = DEFAULT_CORNERS);
    /// Half the width of the outline at height y (−height/2 … height/2; 0 outside).
    static float HalfWidthAt(float width, float height, float y);
};

}  // namespace kav
