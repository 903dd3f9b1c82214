#pragma once
// Small helpers for the power objects drawn as flat shapes: a child object at
// a local position, and a renderer of a shape, size, colour and order on it.

#include <string>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/render/MeshRenderer.h"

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

// Drawing orders of the powers' objects, between the arena's props (−10)
// and the eggs (0), and over the eggs.
inline constexpr int ORDER_NIGHT = -6;        ///< the owl's darkness
inline constexpr int ORDER_IN_THE_DARK = -5;  ///< eyes and the moon in it
inline constexpr int ORDER_SHIP = -4;
inline constexpr int ORDER_PENGUIN = -1;
inline constexpr int ORDER_ON_EGG = 2;        ///< eyes and patches on an egg
inline constexpr int ORDER_FLYING = 3;        ///< bombs and ducks

}  // namespace kav::PowerTemplates
