#pragma once
// UiTouchHandler: what a component implements to hear about touches (and
// the mouse) on its object's UiCollider. UiSystem calls, on the main thread
// during the input step at the start of a frame:
//   OnUiPress(true)   a finger went down on the collider (the topmost one
//                     under it takes the touch);
//   OnUiDrag(delta)   the finger moved, delta in virtual pixels — sent to the
//                     first handler that WantsDrag() on the object or above
//                     it, once the finger has moved past UiSystem::DRAG_THRESHOLD;
//   OnUiPress(false)  the finger lifted or was cancelled;
//   OnUiClick()       it lifted over the same object and no drag took it.
// Only handlers that are enabled on an active object are called.

#include "platform/engine/Math.h"

namespace kav {

class UiTouchHandler {
public:
    virtual ~UiTouchHandler() = default;
    virtual void OnUiPress(bool /*pressed*/) {}
    virtual void OnUiClick() {}
    virtual void OnUiDrag(Vector2 /*delta*/) {}
    /// True for handlers that take drags (scroll views and what feeds them).
    virtual bool WantsDrag() const { return false; }
};

}  // namespace kav
