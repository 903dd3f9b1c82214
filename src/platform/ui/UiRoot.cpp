/*
 * Converts points, turns and scales between an object's local space and the canvas by passing
 * through world space and undoing the root's own transform. The overloads without a root parameter
 * search for it on each call, then do the same work. With no root, world values are used as they
 * are.
 */
#include "platform/ui/UiRoot.h"

#include "platform/engine/GameObject.h"

#include <cmath>

namespace kav {

UiRoot* UiRoot::Of(const GameObject* object) { return object ? object->GetComponentInParent<UiRoot>() : nullptr; }

Vector2 UiRoot::ToCanvas(const Transform& t, Vector3 localPoint) { return ToCanvas(t, Of(t.gameObject()), localPoint); }

Vector2 UiRoot::ToCanvas(const Transform& t, const UiRoot* root, Vector3 localPoint) {
    Vector3 world = t.TransformPoint(localPoint);
    if (root) return root->transform().InverseTransformPoint(world).xy();
    return world.xy();
}

Vector3 UiRoot::FromCanvas(const Transform& t, Vector2 canvas, float z) {
    Vector3 p{canvas.x, canvas.y, 0};
    if (UiRoot* root = Of(t.gameObject())) p = root->transform().TransformPoint(p);
    // Set last, because the root's transform may have changed z.
    p.z = z;
    return p;
}

float UiRoot::CanvasRotation(const Transform& t) { return CanvasRotation(t, Of(t.gameObject())); }

float UiRoot::CanvasRotation(const Transform& t, const UiRoot* root) {
    float r = t.rotationZ();
    if (root) r -= root->transform().rotationZ();
    return r;
}

Vector2 UiRoot::CanvasScale(const Transform& t) { return CanvasScale(t, Of(t.gameObject())); }

Vector2 UiRoot::CanvasScale(const Transform& t, const UiRoot* root) {
    Vector3 s = t.lossyScale();
    if (root) {
        Vector3 r = root->transform().lossyScale();
        // A root scale near zero is not divided by, which leaves that axis at the object's world
        // scale; otherwise 3 under a root of 2 gives 1.5.
        if (std::fabs(r.x) > 1e-6f) s.x /= r.x;
        if (std::fabs(r.y) > 1e-6f) s.y /= r.y;
    }
    return {s.x, s.y};
}

}  // namespace kav
