#pragma once
// UiCollider: the part of the canvas where its object takes touches. With
// `fitWidget` (the default) it is the rectangle of the widget on the same
// object; otherwise `size` virtual pixels centred on `center` (local units,
// scaled with the object). A collider takes a touch even with no handler on
// its object, so an overlay with a collider blocks what lies behind it.
//
// Disabling the component (SetEnabled(false)) makes the object ignore
// touches (a disabled button, a screen behind a modal overlay).
// Ordered like widgets (UiPanel): the topmost collider under a finger takes it.

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

#include <cstdint>

namespace kav {

class UiCollider : public Component {
public:
    bool fitWidget = true;
    Vector2 size{100, 100};
    Vector2 center{0, 0};
    /// Order among colliders of one panel when the object has no widget.
    int depth = 0;

    UiCollider();
    ~UiCollider() override;

    /// Whether the canvas point lies on the collider (ignoring whether it
    /// is enabled or cut away by a panel).
    bool Contains(Vector2 canvasPoint) const;
    uint64_t sequence() const { return sequence_; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    uint64_t sequence_;
};

}  // namespace kav
