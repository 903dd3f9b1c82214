#pragma once
// UiSystem: runs the interface. The host calls, once a frame:
//   ProcessInput()   after Input::BeginFrame, before Update: places anchored
//                    objects (those whose placing changed, UiAnchor), then routes touches (the mouse is finger 0) to
//                    the topmost UiCollider under each finger and its
//                    UiTouchHandler components (see UiTouchHandler.h);
//   Draw(backend)    after the world is drawn: places anchored objects and
//                    draws every live widget in order (UiPanel), each on a
//                    back-end layer of its own from LAYER_BASE up, cut to its
//                    panel's clip region.
//
// A finger that went down on a collider is "consumed" for its whole life
// (down to the frame it ends in): game input must skip it, so a tap on a
// button is not also a jump.
//
// What was drawn is kept (lastDrawn) whatever the back end, so tests and
// headless runs can read what a player would have seen.
//
// Main thread only.

#include "platform/engine/Math.h"
#include "platform/ui/UiDrawRecord.h"

#include <functional>
#include <span>
#include <string_view>
#include <vector>

namespace kav {

class GameObject;
class RenderBackend;
class UiAnchor;
class UiCollider;
class UiWidget;

class UiSystem {
public:
    /// Widgets fainter than this are not drawn.
    static constexpr float MIN_VISIBLE_ALPHA = 0.002f;
    /// Back-end layers of the interface start here (above the world's).
    static constexpr int LAYER_BASE = 10000;
    /// Virtual pixels a finger must move before a drag starts.
    static constexpr float DRAG_THRESHOLD = 8.f;

    static void ProcessInput();
    static void Draw(RenderBackend& backend);

    /// The finger went down on the interface (see above).
    static bool IsTouchConsumed(int fingerId);
    /// The enabled collider that would take a touch at this window pixel, or null.
    static GameObject* HitTest(Vector2 screenPosition);

    /// The widgets drawn by the last Draw, in drawing order.
    static std::span<const UiDrawRecord> lastDrawn();
    /// The last drawn widget whose object has that name, or null.
    static const UiDrawRecord* FindDrawn(std::string_view objectName);
    /// The back end of the last Draw, or null before the first.
    static RenderBackend* backend();

    /// Every live widget, in registration order.
    static void ForEachWidget(const std::function<void(UiWidget&)>& fn);
    /// Every live widget in the order Draw would draw it (hidden ones too);
    /// sorts afresh on each call, for reports and lookups, not every frame.
    static std::vector<UiWidget*> WidgetsInDrawOrder();
    /// Whether `a` is drawn before (under) `b`.
    static bool DrawsBefore(const UiWidget& a, const UiWidget& b);

    /// Forgets fingers, records and the back end (tests; the registries
    /// follow the components themselves).
    static void ResetForTests();

    // Kept current by the components themselves.
    static void Register(UiWidget* widget);
    static void Unregister(UiWidget* widget);
    static void Register(UiCollider* collider);
    static void Unregister(UiCollider* collider);
    static void Register(UiAnchor* anchor);
    static void Unregister(UiAnchor* anchor);

private:
    static void ApplyAnchors();
    static void SortAnchors();
};

}  // namespace kav
