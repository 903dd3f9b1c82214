#pragma once
// UiWidget: something the interface draws — the base of UiSprite, UiTexture
// and UiLabel. A widget is a rectangle `size` virtual pixels big (times its
// object's scale), placed so that the point `pivot` of it (0,0 bottom-left,
// 1,1 top-right) is at its object's position, turned with its object.
//
// Colour and alpha: `color` tints the widget; its alpha multiplies with the
// alpha of every widget and panel above it (a faded group fades its
// children), giving finalAlpha().
//
// Order: see UiPanel. `depth` orders widgets of one panel (lower first).
//
// Widgets are drawn by UiSystem::Draw once a frame; they are live while
// enabled on an active object. Main thread only.

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/ui/UiDrawRecord.h"
#include "platform/ui/UiPanel.h"

#include <cstdint>
#include <vector>

namespace kav {

class RenderBackend;
class UiRoot;

/// A widget's rectangle on the canvas.
struct UiGeometry {
    Vector2 pivotPoint;  ///< where the object stands, canvas units
    Vector2 center;      ///< the rectangle's centre
    Vector2 size;        ///< after scale (never negative)
    float rotation = 0;  ///< degrees, counter-clockwise
    /// The axis-aligned box around the (possibly turned) rectangle.
    UiCanvasRect Bounds() const;
    /// The canvas point at (u, v) of the rectangle (0,0 bottom-left, 1,1 top-right).
    Vector2 PointAt(float u, float v) const;
};

/// What a widget draws with, handed to it by UiSystem.
struct UiDrawContext {
    RenderBackend& backend;
    int layer = 0;  ///< the back-end layer this widget draws on
};

class UiWidget : public Component {
public:
    Vector2 size{100, 100};
    Vector2 pivot{0.5f, 0.5f};
    int depth = 0;
    Color color = Color::White();

    UiWidget();
    ~UiWidget() override;

    float alpha() const { return color.a; }
    void SetAlpha(float a) { color.a = a; }
    /// This widget's alpha times that of every widget and panel above it.
    float finalAlpha() const;
    /// The colour as drawn (`color` with finalAlpha()).
    Color finalColor() const { return color.WithAlpha(finalAlpha()); }

    UiGeometry Geometry() const;
    /// The panel this widget belongs to (nearest at or above), or null.
    UiPanel* panel() const;

    /// Whether a player would see it now: enabled on an active object, not
    /// see-through, not shrunk to nothing and not cut away by its panel.
    bool isVisible() const;

    /// Order of creation (ties in depth are drawn in this order).
    uint64_t sequence() const { return sequence_; }

    /// True for widgets that take their size from what they draw (a label
    /// that fits its text), so a zero size before the first draw is no reason to skip it.
    virtual bool SizesItself() const { return false; }

    /// Draws the widget; called by UiSystem with its geometry and final colour.
    virtual void Draw(UiDrawContext& context, const UiGeometry& geometry, Color finalColor, UiDrawRecord& record) = 0;

protected:
    void OnEnable() override;
    void OnDisable() override;
    /// The root this widget's canvas units count from (UiRoot::Of), or null.
    const UiRoot* canvasRoot() const { return above().root; }

private:
    // What lies above this widget that every draw asks for: its root, its
    // panel and, from the parent up, the widgets and panels whose alpha it
    // takes. Found again only when the object tree changes; the alphas and
    // enabled flags themselves are read afresh on each call.
    struct Fader {
        const UiWidget* widget;
        const UiPanel* panel;
    };
    struct Above {
        uint64_t structure = 0;  // GameObject::structureVersion() when found
        const UiRoot* root = nullptr;
        UiPanel* panel = nullptr;
        std::vector<Fader> faders;  // parent first, then this object's own panel
    };
    const Above& above() const;

    uint64_t sequence_;
    mutable Above above_;
};

}  // namespace kav
