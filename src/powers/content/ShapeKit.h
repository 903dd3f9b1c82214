#pragma once
// Small helpers for the power objects drawn as flat shapes: a child object at
// a local position, and a renderer of a shape, size, colour and order on it.

#include <string>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/render/MeshRenderer.h"
#include "powers/content/PowerTemplates.h"

namespace kav::PowerTemplates {

inline GameObject* Child(GameObject* parent, const std::string& name, Vector3 localPosition) {
    GameObject* c = GameObject::Create(name, &parent->transform);
    c->transform.SetLocalPosition(localPosition);
    return c;
}

inline MeshRenderer* Shape(GameObject* o, MeshRenderer::Shape shape, Vector2 size, Color color, int order) {
    auto* r = o->AddComponent<MeshRenderer>();
    r->shape = shape;
    r->size = size;
    r->material().color = color;
    r->sortingOrder = order;
    return r;
}

/// A convex polygon (points around the object's origin).
inline MeshRenderer* Polygon(GameObject* o, std::vector<Vector2> points, Color color, int order) {
    auto* r = Shape(o, MeshRenderer::Shape::Polygon, {1, 1}, color, order);
    r->points = std::move(points);
    return r;
}

/// A child carrying one shape.
inline GameObject* Part(GameObject* parent, const std::string& name, Vector3 localPosition, MeshRenderer::Shape shape,
                        Vector2 size, Color color, int order, float rotation = 0) {
    GameObject* c = Child(parent, name, localPosition);
    Shape(c, shape, size, color, order);
    if (rotation != 0) c->transform.SetLocalEulerAngles({0, 0, rotation});
    return c;
}

// Drawing orders of the powers' objects among the fight's own: the arena's
// back props (−10 and below), particle effects (5 … 18), the eggs' shells
// (20), the face of the floor (30), which hides whatever is below the
// ground, and the arena's front row (up to 160: grass, fences).
inline constexpr int ORDER_SHIP = 10;          ///< behind the eggs, sunk in the floor
inline constexpr int ORDER_PENGUIN = 19;       ///< behind the eggs; rises from under the floor
inline constexpr int ORDER_TRAIL = 19;         ///< a streak behind its egg
inline constexpr int ORDER_WINGS = 19;         ///< the eagle's wings, behind its shell
inline constexpr int ORDER_ON_EGG = 22;        ///< a patch on an egg's shell
inline constexpr int ORDER_FLYING = 23;        ///< bombs and ducks
inline constexpr int ORDER_NIGHT = 200;        ///< the owl's darkness, over the whole arena
inline constexpr int ORDER_IN_THE_DARK = 201;  ///< the moon
static_assert(OWL_NIGHT_EGG_ORDER > ORDER_IN_THE_DARK, "eggs in the night look draw over the darkness");
inline constexpr int ORDER_EYES = 204;          ///< the owl's eyes, on and over the eggs
inline constexpr int ORDER_SLASH = 205;

}  // namespace kav::PowerTemplates
