#pragma once
// UiPanel: a group of widgets drawn together. Every widget belongs to the
// nearest panel at or above its object (none: depth 0, no clipping).
//
// Drawing order: panels by `depth` (lower first), then the widgets of a panel
// by their own depth, then by creation. A nested panel is ordered by its own
// depth, not its parent's.
//
// `alpha` fades everything under the panel (nested panels multiply).
// With `clipping`, what the panel's widgets draw is cut to the clip region:
// `clipSize` centred on `clipCenter + clipOffset`, in the panel's local units.
// A scroll view moves the panel and shifts `clipOffset` the other way, so the
// region stays put on screen while the content slides under it.

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

#include <cstdint>
#include <optional>

namespace kav {

class GameObject;
class UiRoot;

/// An axis-aligned rectangle on the canvas, from its bottom-left corner.
struct UiCanvasRect {
    Vector2 min, max;
    bool Contains(Vector2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
    bool Overlaps(const UiCanvasRect& o) const {
        return min.x < o.max.x && o.min.x < max.x && min.y < o.max.y && o.min.y < max.y;
    }
    UiCanvasRect Intersect(const UiCanvasRect& o) const;
    Vector2 Size() const { return max - min; }
    Vector2 Center() const { return (min + max) * 0.5f; }
};

class UiPanel : public Component {
public:
    UiPanel();
    ~UiPanel() override;

    int depth = 0;
    float alpha = 1;
    bool clipping = false;
    Vector2 clipCenter{0, 0};
    Vector2 clipSize{300, 200};
    Vector2 clipOffset{0, 0};

    /// The nearest panel at or above `object` (itself included), or null.
    static UiPanel* Of(const GameObject* object);

    /// The product of this panel's alpha and every panel above it.
    float finalAlpha() const;
    /// This panel's clip region on the canvas (rotation ignored), or none.
    std::optional<UiCanvasRect> CanvasClip() const;
    /// The region a widget of this panel may draw in: the intersection of
    /// the clip regions of this panel and every clipping panel above it;
    /// none when nothing clips.
    std::optional<UiCanvasRect> EffectiveClip() const;

    /// Order of creation (panels of equal depth are drawn in this order).
    uint64_t sequence() const { return sequence_; }

private:
    // What lies above this panel, asked for by every widget of it on every
    // draw: found again only when the object tree changes.
    struct Above {
        uint64_t structure = 0;  // GameObject::structureVersion() when found
        const UiRoot* root = nullptr;
        UiPanel* parent = nullptr;  // the nearest panel above this one
    };
    const Above& above() const;

    uint64_t sequence_;
    mutable Above above_;
};

}  // namespace kav
