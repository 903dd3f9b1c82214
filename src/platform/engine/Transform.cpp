/*
 * Stores local values only and computes world values on demand by walking up the parent chain.
 * World setters convert into the parent's frame before they store. Each write raises the
 * transform's own counter, and version() adds up the counters along the chain, so a moved parent
 * has no need to notify its children.
 */
#include "platform/engine/Transform.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/engine/GameObject.h"

namespace kav {

namespace {
Vector2 Rotate(Vector2 v, float degrees) {
    float r = degrees * DEG2RAD, c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}
}  // namespace

Transform::~Transform() {
    DetachFromParent();
    // Children become roots and keep their local values, which from now on count as world values.
    for (Transform* c : children_) c->parent_ = nullptr;
    ++GameObject::hierarchyVersion_;  // orphaned children may have become active
    ++GameObject::structureVersion_;
}

Vector3 Transform::position() const {
    if (!parent_) return localPosition_;
    return parent_->TransformPoint(localPosition_);
}

void Transform::SetPosition(Vector3 p) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
    Touch();
}

float Transform::rotationZ() const {
    return parent_ ? parent_->rotationZ() + localEuler_.z : localEuler_.z;
}

void Transform::SetRotationZ(float degrees) {
    // Angles add up along the chain: a world angle of 90 under a parent at 30 is stored as 60.
    localEuler_.z = parent_ ? degrees - parent_->rotationZ() : degrees;
    Touch();
}

Vector3 Transform::lossyScale() const {
    return parent_ ? Vector3::Scale(parent_->lossyScale(), localScale_) : localScale_;
}

Vector2 Transform::up() const {
    float r = rotationZ() * DEG2RAD;
    return {-std::sin(r), std::cos(r)};
}

Vector2 Transform::right() const {
    float r = rotationZ() * DEG2RAD;
    return {std::cos(r), std::sin(r)};
}

Vector3 Transform::TransformPoint(Vector3 local) const {
    Vector3 s = lossyScale();
    // Scale, then rotate, then move: local (1, 0) with scale 2 and rotation 90 at (5, 0) ends at
    // (5, 2).
    Vector2 v = Rotate({local.x * s.x, local.y * s.y}, rotationZ());
    Vector3 p = position();
    return {p.x + v.x, p.y + v.y, p.z + local.z * s.z};
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    Vector3 p = position();
    Vector3 s = lossyScale();
    // Undoes TransformPoint in the opposite order: move back, rotate back, then divide by the
    // scale. An axis scaled to almost zero yields 0 instead of a division by zero.
    Vector2 v = Rotate({world.x - p.x, world.y - p.y}, -rotationZ());
    auto div = [](float a, float b) { return std::fabs(b) > 1e-9f ? a / b : 0.f; };
    return {div(v.x, s.x), div(v.y, s.y), div(world.z - p.z, s.z)};
}

Vector2 Transform::TransformDirection(Vector2 local) const { return Rotate(local, rotationZ()); }

void Transform::DetachFromParent() {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    parent_ = nullptr;
}

void Transform::SetParent(Transform* parent, bool keepWorld) {
    if (parent == parent_ || parent == this) return;
    for (Transform* p = parent; p; p = p->parent_)
        if (p == this) return;  // would make a cycle
    // World values are computed through the parent, so they must be read before the link changes.
    Vector3 worldPos = position();
    float worldRot = rotationZ();
    Vector3 worldScale = lossyScale();
    DetachFromParent();
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    if (keepWorld) {
        SetPosition(worldPos);
        SetRotationZ(worldRot);
        Vector3 ps = parent_ ? parent_->lossyScale() : Vector3::one();
        // A parent axis near zero keeps the world scale as the local one. Otherwise world scale 2
        // under a parent of 4 gives 0.5.
        auto div = [](float a, float b) { return std::fabs(b) > 1e-9f ? a / b : a; };
        localScale_ = {div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)};
    }
    Touch();
    if (owner_) owner_->OnParentChanged();
}

Transform* Transform::Find(const std::string& name) const {
    for (Transform* c : children_) {
        // Each child's subtree is searched before its next sibling; the transform the search
        // starts from is not tested itself.
        if (c->owner_ && c->owner_->name == name) return c;
        if (Transform* f = c->Find(name)) return f;
    }
    return nullptr;
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

unsigned Transform::version() const {
    unsigned v = version_;
    for (Transform* p = parent_; p; p = p->parent_) v += p->version_;
    return v;
}

}  // namespace kav
