#pragma once
// UiRoot: the top of an interface tree. Its object's transform is the canvas
// (UiCanvas): a child at local position (0, 300) sits 300 virtual pixels
// above the centre of the window. Keep the root at the origin, unturned, at
// scale 1. Several roots may be live at once (a scene's HUD and a persistent
// bar); their widgets are ordered together by panel and widget depth.
//
// A widget with no root above it takes its world position as canvas units.

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace kav {

class GameObject;
class Transform;

class UiRoot : public Component {
public:
    /// The nearest root at or above `object`, or null.
    static UiRoot* Of(const GameObject* object);

    /// The canvas position of a point given in `t`'s local units.
    static Vector2 ToCanvas(const Transform& t, Vector3 localPoint = {});
    /// The world position of a canvas point, for an object under the same
    /// root as `t` (z is left at `z`).
    static Vector3 FromCanvas(const Transform& t, Vector2 canvas, float z);
    /// The object's turn on the canvas, degrees counter-clockwise.
    static float CanvasRotation(const Transform& t);
    /// The object's scale on the canvas (its lossy scale over the root's).
    static Vector2 CanvasScale(const Transform& t);

    // The same for a caller that keeps `t`'s root (Of(t.gameObject()), null
    // for none), as widgets do between changes of the object tree.
    static Vector2 ToCanvas(const Transform& t, const UiRoot* root, Vector3 localPoint);
    static float CanvasRotation(const Transform& t, const UiRoot* root);
    static Vector2 CanvasScale(const Transform& t, const UiRoot* root);
};

}  // namespace kav
