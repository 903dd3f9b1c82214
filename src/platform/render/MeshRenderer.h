#pragma once
// MeshRenderer: draws a flat shape at its object's transform in the world,
// seen through the active Camera. Shapes are in the object's own units,
// centred on its origin, head up along +y:
//   Quad     `size` wide and high (backgrounds, props, sprites)
//   Circle   `size.x` across
//   Egg      an egg outline `size.x` wide and `size.y` high (the egg shell);
//            turning the object about its own vertical axis (local Euler y)
//            scrolls the skin sideways, so a spin shows on a flat egg
//   Polygon  `points` (a convex piece, e.g. a broken shell piece)
// Each renderer owns its material (`material()`), so tinting one egg's shell
// never tints another's. `sortingOrder` orders drawing (lower first); equal
// orders draw farther (lower z) first.
//
// Headless runs draw nothing but keep all of this, so tests can read what a
// player would see.

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/render/Material.h"

namespace kav {

class MeshRenderer : public Component {
public:
    enum class Shape { Quad, Circle, Egg, Polygon };

    Shape shape = Shape::Quad;
    Vector2 size{1, 1};
    std::vector<Vector2> points;  // Polygon
    int sortingOrder = 0;
    /// Texture coordinates of the Polygon corners (same count as points);
    /// empty: the points' bounding box maps onto the whole texture.
    std::vector<Vector2> uvs;

    Material& material() { return material_; }
    const Material& material() const { return material_; }

    /// Whether a player would see it now: enabled, object active, not see-through.
    bool isVisible() const;

private:
    Material material_;
};

}  // namespace kav
