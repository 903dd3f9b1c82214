/*
 * Decides whether a canvas point lies on an object's touch rectangle, and keeps the collider
 * registered with UiSystem while it is enabled. The rectangle comes from the widget on the same
 * object, or from the collider's own size and center when fitting is off or there is no widget.
 */
#include "platform/ui/UiCollider.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/UiRoot.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiWidget.h"

#include <cmath>

namespace kav {

namespace {
uint64_t nextColliderSequence = 1;
}

UiCollider::UiCollider() : sequence_(nextColliderSequence++) {}

UiCollider::~UiCollider() { UiSystem::Unregister(this); }

bool UiCollider::Contains(Vector2 p) const {
    UiGeometry g;
    UiWidget* w = fitWidget ? gameObject()->GetComponent<UiWidget>() : nullptr;
    if (w) {
        g = w->Geometry();
    } else {
        const Transform& t = transform();
        Vector2 scale = UiRoot::CanvasScale(t);
        g.center = UiRoot::ToCanvas(t, {center.x, center.y, 0});
        // A mirrored object has a negative scale; without fabs the half size would be negative and
        // no point would pass the test below.
        g.size = {std::fabs(size.x * scale.x), std::fabs(size.y * scale.y)};
        g.rotation = UiRoot::CanvasRotation(t);
    }
    // Into the rectangle's own frame, so a turned collider is hit as drawn.
    const float a = -g.rotation * DEG2RAD, cs = std::cos(a), sn = std::sin(a);
    Vector2 d = p - g.center;
    Vector2 local{d.x * cs - d.y * sn, d.x * sn + d.y * cs};
    return std::fabs(local.x) <= g.size.x * 0.5f && std::fabs(local.y) <= g.size.y * 0.5f;
}

void UiCollider::OnEnable() { UiSystem::Register(this); }

void UiCollider::OnDisable() { UiSystem::Unregister(this); }

}  // namespace kav
