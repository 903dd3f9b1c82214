#pragma once
// Transform: where an object stands. Local position, rotation (Euler angles in
// degrees; the world is a plane, so only z composes through parents — x and y
// are kept for visual turns of a model about its own axes, e.g. an egg's spin)
// and scale, with a parent and children.
//
// World convention: x across the arena, y up, z depth; for rotation θ about z
// an object's up axis is (−sin θ, cos θ).

#include <string>
#include <vector>

#include "platform/engine/Math.h"

namespace kav {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject* owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject* gameObject() const { return owner_; }

    // Local values, relative to the parent.
    Vector3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vector3 p) { localPosition_ = p; Touch(); }
    Vector3 localEulerAngles() const { return localEuler_; }
    void SetLocalEulerAngles(Vector3 e) { localEuler_ = e; Touch(); }
    Vector3 localScale() const { return localScale_; }
    void SetLocalScale(Vector3 s) { localScale_ = s; Touch(); }

    // World values.
    Vector3 position() const;
    void SetPosition(Vector3 p);
    /// World rotation about z, degrees (not normalised).
    float rotationZ() const;
    void SetRotationZ(float degrees);
    Vector3 lossyScale() const;
    /// The object's up axis in the world: (−sin θ, cos θ).
    Vector2 up() const;
    Vector2 right() const;
    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;
    Vector2 TransformDirection(Vector2 local) const;

    // Hierarchy.
    Transform* parent() const { return parent_; }
    /// Re-parents; with `keepWorld` the world pose is kept.
    void SetParent(Transform* parent, bool keepWorld = true);
    const std::vector<Transform*>& children() const { return children_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int i) const { return children_.at(static_cast<size_t>(i)); }
    /// First descendant (depth first) with that name, or null.
    Transform* Find(const std::string& name) const;
    Transform* root();

    /// Grows each time this transform or an ancestor is written; the physics
    /// adapter uses it to tell a teleport from its own write-back.
    unsigned version() const;

    ~Transform();

private:
    friend class GameObject;
    void Touch() { ++version_; }
    void DetachFromParent();

    GameObject* owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vector3 localPosition_{};
    Vector3 localEuler_{};
    Vector3 localScale_{1, 1, 1};
    unsigned version_ = 0;
};

}  // namespace kav
