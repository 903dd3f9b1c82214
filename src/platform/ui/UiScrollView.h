#pragma once
// UiScrollView: a clipping UiPanel whose content a finger drags. Put it on
// the panel's object; its children are the content. Dragging moves the
// panel (and shifts its clip offset back, so the visible region stays on
// screen); on release the content coasts on with the drag's speed, dying
// out at `dampenStrength` per second, and with `restrictWithinPanel` springs
// back (UiSpringMover) so it does not leave the clip region empty.
//
// Drags reach it from the panel's own collider, if any, and from content
// objects that carry a UiDragScrollView. Pressing stops any spring or
// coasting in progress. Runs on real time.

#include "platform/engine/Behaviour.h"
#include "platform/engine/Event.h"
#include "platform/engine/Math.h"
#include "platform/ui/UiPanel.h"
#include "platform/ui/UiTouchHandler.h"

#include <optional>

namespace kav {

class UiScrollView : public Behaviour, public UiTouchHandler {
public:
    enum class Movement { Horizontal, Vertical, Unrestricted };

    Movement movement = Movement::Horizontal;
    bool restrictWithinPanel = true;
    /// How much of the drag's speed is kept after release (0: none).
    float momentumAmount = 1;
    float dampenStrength = 9;
    /// Strength of the spring that brings the content back.
    float springStrength = 13;

    Event<UiScrollView*> onDragStarted;
    Event<UiScrollView*> onDragFinished;

    /// Moves the content by `delta` virtual pixels now (along the allowed axes).
    void MoveRelative(Vector2 delta);
    /// The content's bounds on the canvas (every live widget under the panel), or none.
    std::optional<UiCanvasRect> ContentBounds() const;
    /// Brings the content back inside the clip region: at once, or by the
    /// spring. False when it was already inside.
    bool RestrictWithinBounds(bool instant);
    bool isDragging() const { return pressed_; }
    Vector2 momentum() const { return momentum_; }

    // Fed by touches (its own collider or a UiDragScrollView).
    void Press(bool pressed);
    void Drag(Vector2 delta);
    void OnUiPress(bool pressed) override { Press(pressed); }
    void OnUiDrag(Vector2 delta) override { Drag(delta); }
    bool WantsDrag() const override { return true; }

protected:
    void Update() override;

private:
    Vector2 Constrain(Vector2 v) const;

    bool pressed_ = false;
    Vector2 momentum_{0, 0};  // virtual pixels per second
};

}  // namespace kav
