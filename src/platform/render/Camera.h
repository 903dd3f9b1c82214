#pragma once
// Camera: the orthographic view of the world. It stands at its transform's
// x, y and looks toward −z: as DESIGN says, screen right is world −x (the
// camera is mirrored), so a tilt of 90 (head to the right on screen) is world
// rotation +90. `orthographicSize` is half the view's height in world units.
// The last enabled camera made is the main one.

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace kav {

class Camera : public Component {
public:
    float orthographicSize = 8;
    Color backgroundColor = Color::Bytes(120, 180, 230);
    /// Screen-space shake or offset added after following (world units).
    Vector2 offset{0, 0};

    /// The camera the world is drawn through, or null.
    static Camera* main();

    /// World point → screen pixels (origin bottom-left, y up) for a screen
    /// of `width` × `height` pixels (defaults: the current screen).
    Vector2 WorldToScreenPoint(Vector3 world, int width = 0, int height = 0) const;
    /// Screen pixels → world point on the plane z = 0.
    Vector3 ScreenToWorldPoint(Vector2 screen, int width = 0, int height = 0) const;
    /// Pixels per world unit for a screen of that height.
    float PixelsPerUnit(int height = 0) const;

    /// The screen size used when none is given (set by the host each frame).
    static int screenWidth, screenHeight;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace kav
