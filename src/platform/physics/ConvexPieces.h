#pragma once
// ConvexPieces: the polygon geometry behind polygon and egg colliders. Box2D
// takes convex polygons of at most MAX_VERTICES corners, so a larger outline
// becomes a hull and the hull becomes several pieces. Pure geometry, no world
// needed.

#include "platform/engine/Math.h"

#include <vector>

namespace kav::ConvexPieces {

/// Most corners of one piece: the limit our build of Box2D is compiled with
/// (b2_maxPolygonVertices), as many as an egg outline has, so that an egg is
/// one piece.
constexpr int MAX_VERTICES = 24;
/// Points closer than this count as one corner (Box2D welds them anyway).
constexpr float WELD_DISTANCE = 0.0025f;

/// The convex hull of `points`, counter-clockwise, without repeated or
/// collinear corners. Fewer than 3 corners means the points enclose no area.
std::vector<Vector2> Hull(const std::vector<Vector2>& points);

/// Cuts a convex counter-clockwise polygon into convex pieces of at most
/// `maxVertices` corners (at least 3) along chords; the pieces cover the
/// polygon exactly and do not overlap. A polygon that already fits is
/// returned as the only piece.
std::vector<std::vector<Vector2>> Split(const std::vector<Vector2>& hull, int maxVertices = MAX_VERTICES);

/// Twice the signed area (positive when counter-clockwise).
float TwiceSignedArea(const std::vector<Vector2>& polygon);

}  // namespace kav::ConvexPieces
