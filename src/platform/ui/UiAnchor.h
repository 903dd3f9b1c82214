#pragma once
// UiAnchor: keeps its object at a side or corner of the canvas (or of a
// container widget), so a layout holds on any window shape: a HUD's top bar
// stays at the top edge of a wide and of a narrow screen alike.
//
// The point is the container's `side` point, plus `relativeOffset` times the
// container's size, plus `offset` virtual pixels. UiSystem places anchored
// objects (parents before children) before it reads input and before it
// draws; the object's local position is overwritten, its z kept. It places
// an object again only when something it is placed from has changed since:
// the object or anything above it moved or got another parent, the
// container moved, turned or resized, the canvas resized, or a field here
// changed. An object moved by anything else is therefore put back at the
// next placing, as before.

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"

#include <cstdint>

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
    /// Apply(), when something the object is placed from has changed since
    /// the last Apply (see above); returns whether it applied.
    bool ApplyIfChanged();
    /// The canvas point the object is kept at.
    Vector2 AnchorPoint() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    // What the last Apply placed the object from.
    struct Placed {
        Side side = Side::Center;
        Vector2 offset, relativeOffset;
        const UiWidget* container = nullptr;
        Vector2 containerSize, containerPivot;
        unsigned containerVersion = 0;  // the container's Transform::version()
        float canvasWidth = 0;
        unsigned version = 0;  // the object's Transform::version() after placing
        uint64_t structure = 0;  // GameObject::structureVersion(), 0: never placed
    };
    Placed Current() const;
    static bool Same(const Placed& a, const Placed& b);

    Placed placed_;
};

}  // namespace kav
