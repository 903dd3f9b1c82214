#pragma once
// UiAnchor: keeps its object at a side or corner of the canvas (or of a
// container widget), so a layout holds on any window shape: a HUD's top bar
// stays at the top edge of a wide and of a narrow screen alike.
//
// The point is the container's `side` point, plus `relativeOffset` times the
// container's size, plus `offset` virtual pixels. UiSystem places anchored
// objects (parents before children) before it reads input and before it
// draws; the object's local position is overwritten, its z kept.

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"

namespace kav {

class UiWidget;

class UiAnchor : public Component {
public:
    enum class Side { Center, Top, Bottom, Left, Right, TopLeft, TopRight, BottomLeft, BottomRight };

    Side side = Side::Center;
    Vector2 offset{0, 0};
    Vector2 relativeOffset{0, 0};
    /// The widget to anchor to; none: the whole canvas.
    Ref<UiWidget> container;

    UiAnchor() = default;
    ~UiAnchor() override;

    /// Moves the object to its anchored point now.
    void Apply();
    /// The canvas point the object is kept at.
    Vector2 AnchorPoint() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace kav
