/*
 * Works out a canvas point from a box, a side and two offsets, and moves the object there. Apply
 * also records everything the point came from, and ApplyIfChanged compares that record with the
 * present state to skip needless moves. Being enabled registers the anchor with UiSystem and
 * places it at once.
 */
#include "platform/ui/UiAnchor.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiRoot.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiWidget.h"

namespace kav {

UiAnchor::~UiAnchor() { UiSystem::Unregister(this); }

Vector2 UiAnchor::AnchorPoint() const {
    // The canvas has its origin in the middle and y pointing up, so its top edge is at +HEIGHT /
    // 2.
    UiCanvasRect box{{-UiCanvas::Width() * 0.5f, -UiCanvas::HEIGHT * 0.5f}, {UiCanvas::Width() * 0.5f, UiCanvas::HEIGHT * 0.5f}};
    if (UiWidget* w = container.get()) box = w->Geometry().Bounds();
    Vector2 c = box.Center();
    Vector2 p = c;
    switch (side) {
        case Side::Center: break;
        case Side::Top: p = {c.x, box.max.y}; break;
        case Side::Bottom: p = {c.x, box.min.y}; break;
        case Side::Left: p = {box.min.x, c.y}; break;
        case Side::Right: p = {box.max.x, c.y}; break;
        case Side::TopLeft: p = {box.min.x, box.max.y}; break;
        case Side::TopRight: p = box.max; break;
        case Side::BottomLeft: p = box.min; break;
        case Side::BottomRight: p = {box.max.x, box.min.y}; break;
    }
    Vector2 s = box.Size();
    // In a 200 by 100 box centred on the origin, side Top gives y = 50; a relativeOffset.y of -0.1
    // takes off 10 and an offset.y of -5 leaves 35.
    return p + Vector2{relativeOffset.x * s.x, relativeOffset.y * s.y} + offset;
}

void UiAnchor::Apply() {
    Transform& t = transform();
    t.SetPosition(UiRoot::FromCanvas(t, AnchorPoint(), t.position().z));
    // Recorded after the move, so the version includes it; taken before, the anchor's own move
    // would look like a change next time.
    placed_ = Current();
}

bool UiAnchor::ApplyIfChanged() {
    if (placed_.structure != 0 && Same(placed_, Current())) return false;
    Apply();
    return true;
}

UiAnchor::Placed UiAnchor::Current() const {
    Placed p;
    p.side = side;
    p.offset = offset;
    p.relativeOffset = relativeOffset;
    // With no widget the container fields keep their defaults, so a container that has gone
    // differs from the record and the object is placed again, now on the canvas.
    if (const UiWidget* w = container.get()) {
        p.container = w;
        p.containerSize = w->size;
        p.containerPivot = w->pivot;
        p.containerVersion = w->transform().version();
    }
    p.canvasWidth = UiCanvas::Width();
    p.version = transform().version();
    p.structure = GameObject::structureVersion();
    return p;
}

bool UiAnchor::Same(const Placed& a, const Placed& b) {
    // Transform versions only grow and a new parent anywhere changes the
    // structure, so equal numbers mean nothing above either object moved.
    return a.side == b.side && a.offset == b.offset && a.relativeOffset == b.relativeOffset && a.container == b.container &&
           a.containerSize == b.containerSize && a.containerPivot == b.containerPivot &&
           a.containerVersion == b.containerVersion && a.canvasWidth == b.canvasWidth && a.version == b.version &&
           a.structure == b.structure;
}

void UiAnchor::OnEnable() {
    UiSystem::Register(this);
    Apply();
}

void UiAnchor::OnDisable() { UiSystem::Unregister(this); }

}  // namespace kav
