/*
 * Works out where a widget lies on the canvas, how opaque it is and whether it can be seen.
 * Geometry, finalAlpha and panel all go through above(), which keeps the root, the panel and the
 * sources of alpha until the object tree's version changes. Enabling registers the widget with
 * UiSystem; disabling and destruction take it out again.
 */
#include "platform/ui/UiWidget.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/UiRoot.h"
#include "platform/ui/UiSystem.h"

#include <algorithm>
#include <cmath>

namespace kav {

namespace {
uint64_t nextSequence = 1;
}

UiCanvasRect UiGeometry::Bounds() const {
    const Vector2 c[4] = {PointAt(0, 0), PointAt(1, 0), PointAt(1, 1), PointAt(0, 1)};
    // Starts from a real corner, since a box started at zero would always take in the canvas
    // origin.
    UiCanvasRect r{c[0], c[0]};
    for (const Vector2& p : c) {
        r.min = {std::min(r.min.x, p.x), std::min(r.min.y, p.y)};
        r.max = {std::max(r.max.x, p.x), std::max(r.max.y, p.y)};
    }
    return r;
}

Vector2 UiGeometry::PointAt(float u, float v) const {
    const float a = rotation * DEG2RAD, cs = std::cos(a), sn = std::sin(a);
    Vector2 local{(u - 0.5f) * size.x, (v - 0.5f) * size.y};
    return center + Vector2{local.x * cs - local.y * sn, local.x * sn + local.y * cs};
}

UiWidget::UiWidget() : sequence_(nextSequence++) {}

UiWidget::~UiWidget() { UiSystem::Unregister(this); }

const UiWidget::Above& UiWidget::above() const {
    if (above_.structure == GameObject::structureVersion()) return above_;
    const GameObject* self = gameObject();
    above_.root = UiRoot::Of(self);
    above_.panel = UiPanel::Of(self);
    above_.faders.clear();
    // Every widget and panel above this one, up to the root.
    for (Transform* t = transform().parent(); t; t = t->parent()) {
        const GameObject* o = t->gameObject();
        const UiWidget* w = o->GetComponent<UiWidget>();
        const UiPanel* p = o->GetComponent<UiPanel>();
        if (w || p) above_.faders.push_back({w, p});
    }
    // The panel on this same object fades the widget too. The widget slot stays null because
    // finalAlpha already starts from this widget's own alpha, which would otherwise count twice.
    if (const UiPanel* p = self->GetComponent<UiPanel>()) above_.faders.push_back({nullptr, p});
    above_.structure = GameObject::structureVersion();
    return above_;
}

UiPanel* UiWidget::panel() const { return above().panel; }

float UiWidget::finalAlpha() const {
    float a = color.a;
    for (const Fader& f : above().faders) {
        // A widget at 0.5 under a parent widget at 0.5 and a panel at 0.8 ends at 0.2; a disabled
        // one leaves the product as it is.
        if (f.widget && f.widget->enabled()) a *= f.widget->color.a;
        if (f.panel && f.panel->enabled()) a *= f.panel->alpha;
    }
    return a;
}

UiGeometry UiWidget::Geometry() const {
    UiGeometry g;
    const Transform& t = transform();
    const UiRoot* root = above().root;
    g.pivotPoint = UiRoot::ToCanvas(t, root, {});
    g.rotation = UiRoot::CanvasRotation(t, root);
    Vector2 scale = UiRoot::CanvasScale(t, root);
    g.size = {std::fabs(size.x * scale.x), std::fabs(size.y * scale.y)};
    const float a = g.rotation * DEG2RAD, cs = std::cos(a), sn = std::sin(a);
    // With a size of 200 by 100 and pivot (0, 0.5), the centre lies 100 to the right of the pivot;
    // turned by 90 degrees, it lies 100 above it.
    Vector2 fromPivot{(0.5f - pivot.x) * g.size.x, (0.5f - pivot.y) * g.size.y};
    g.center = g.pivotPoint + Vector2{fromPivot.x * cs - fromPivot.y * sn, fromPivot.x * sn + fromPivot.y * cs};
    return g;
}

bool UiWidget::isVisible() const {
    if (!isActiveAndEnabled() || finalAlpha() <= UiSystem::MIN_VISIBLE_ALPHA) return false;
    UiGeometry g = Geometry();
    if (g.size.x < 1e-3f || g.size.y < 1e-3f) return false;
    // Without a panel or a clip nothing is cut away; otherwise the box around the turned rectangle
    // is what must overlap the clip.
    if (UiPanel* p = panel())
        if (auto clip = p->EffectiveClip(); clip && !clip->Overlaps(g.Bounds())) return false;
    return true;
}

void UiWidget::OnEnable() { UiSystem::Register(this); }

void UiWidget::OnDisable() { UiSystem::Unregister(this); }

}  // namespace kav
