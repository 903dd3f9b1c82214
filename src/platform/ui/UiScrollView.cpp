/*
 * Scrolls content under a finger, lets it coast after release and can bring it back when it leaves
 * the panel's clip region. Press opens and closes a drag, Drag moves the content and gathers
 * momentum_, and Update spends that momentum until it falls below STILL_SPEED. With
 * restrictWithinPanel set, RestrictWithinBounds then starts a spring if the content is out of
 * place. Drag distances are in canvas units, while the object moves in its parent's local units.
 */
#include "platform/ui/UiScrollView.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/ui/UiRoot.h"
#include "platform/ui/UiSpringMover.h"
#include "platform/ui/UiWidget.h"

#include <algorithm>
#include <cmath>

namespace kav {

namespace {
constexpr float STILL_SPEED = 1.f;  // virtual pixels per second: below this the content has stopped
}

Vector2 UiScrollView::Constrain(Vector2 v) const {
    switch (movement) {
        case Movement::Horizontal: return {v.x, 0};
        case Movement::Vertical: return {0, v.y};
        case Movement::Unrestricted: return v;
    }
    return v;
}

void UiScrollView::MoveRelative(Vector2 delta) {
    delta = Constrain(delta);
    // Canvas units into the parent's local units.
    Vector2 parentScale{1, 1};
    if (Transform* parent = transform().parent()) parentScale = UiRoot::CanvasScale(*parent);
    // Under a parent scaled by 2, a move of 10 canvas units is 5 local ones; an axis scaled to
    // nearly zero does not move.
    Vector3 local{std::fabs(parentScale.x) > 1e-6f ? delta.x / parentScale.x : 0,
                  std::fabs(parentScale.y) > 1e-6f ? delta.y / parentScale.y : 0, 0};
    UiSpringMover::MoveKeepingClip(gameObject(), local);
}

std::optional<UiCanvasRect> UiScrollView::ContentBounds() const {
    std::optional<UiCanvasRect> bounds;
    for (UiWidget* w : gameObject()->GetComponentsInChildren<UiWidget>()) {
        if (!w->enabled()) continue;
        UiCanvasRect b = w->Geometry().Bounds();
        if (!bounds) {
            bounds = b;
        } else {
            bounds->min = {std::min(bounds->min.x, b.min.x), std::min(bounds->min.y, b.min.y)};
            bounds->max = {std::max(bounds->max.x, b.max.x), std::max(bounds->max.y, b.max.y)};
        }
    }
    return bounds;
}

// Returns true when a correction was made or started; false without a clip region, without enabled
// widgets, or when the offset is below 0.01 on both axes.
bool UiScrollView::RestrictWithinBounds(bool instant) {
    UiPanel* panel = gameObject()->GetComponent<UiPanel>();
    auto clip = panel ? panel->CanvasClip() : std::nullopt;
    auto content = ContentBounds();
    if (!clip || !content) return false;
    // Per axis: content wider than the region must cover it; narrower
    // content sits at the region's start (left, or top).
    auto axis = [](float cMin, float cMax, float rMin, float rMax, bool startAtMax) {
        // With a region of 100 to 400, content at 150 to 650 leaves a gap at the start and moves
        // by -50; at 0 to 500 it covers the region and stays.
        if (cMax - cMin >= rMax - rMin) {
            if (cMin > rMin) return rMin - cMin;
            if (cMax < rMax) return rMax - cMax;
            return 0.f;
        }
        return startAtMax ? rMax - cMax : rMin - cMin;
    };
    Vector2 d{axis(content->min.x, content->max.x, clip->min.x, clip->max.x, false),
              axis(content->min.y, content->max.y, clip->min.y, clip->max.y, true)};
    d = Constrain(d);
    if (std::fabs(d.x) < 0.01f && std::fabs(d.y) < 0.01f) return false;
    // Leftover momentum would make Update keep moving the content against the spring.
    momentum_ = {};
    if (instant) {
        MoveRelative(d);
        return true;
    }
    Vector2 parentScale{1, 1};
    if (Transform* parent = transform().parent()) parentScale = UiRoot::CanvasScale(*parent);
    Vector3 target = transform().localPosition() + Vector3{d.x / parentScale.x, d.y / parentScale.y, 0};
    UiSpringMover::Begin(gameObject(), target, springStrength);
    return true;
}

void UiScrollView::Press(bool pressed) {
    if (!isActiveAndEnabled()) return;
    if (pressed) {
        pressed_ = true;
        momentum_ = {};
        if (auto* spring = gameObject()->GetComponent<UiSpringMover>()) spring->SetEnabled(false);
        onDragStarted.Raise(this);
        return;
    }
    if (!pressed_) return;
    pressed_ = false;
    momentum_ = momentum_ * momentumAmount;
    // A slow release is checked here because Update returns early below STILL_SPEED and would not
    // reach its own check.
    if (restrictWithinPanel && momentum_.Magnitude() < STILL_SPEED) RestrictWithinBounds(false);
    onDragFinished.Raise(this);
}

void UiScrollView::Drag(Vector2 delta) {
    if (!isActiveAndEnabled()) return;
    delta = Constrain(delta);
    MoveRelative(delta);
    // The speed of the last moments of the drag, for coasting after release.
    const float dt = std::max(Time::unscaledDeltaTime, 1e-4f);
    // Each call moves halfway to the newest speed: from rest, a steady 600 gives 300, 450, 525, so
    // one uneven frame does not alone decide the coasting speed.
    momentum_ = Vector2::Lerp(momentum_, delta / dt, 0.5f);
}

void UiScrollView::Update() {
    if (pressed_) {
        // A finger held still stops the content.
        momentum_ = momentum_ * std::exp(-dampenStrength * Time::unscaledDeltaTime);
        return;
    }
    if (momentum_.Magnitude() < STILL_SPEED) return;
    const float dt = Time::unscaledDeltaTime;
    MoveRelative(momentum_ * dt);
    // The exponential ties the slowdown to elapsed time: two frames of half the length damp as
    // much as one whole frame.
    momentum_ = momentum_ * std::exp(-dampenStrength * dt);
    if (momentum_.Magnitude() < STILL_SPEED) {
        momentum_ = {};
        if (restrictWithinPanel) RestrictWithinBounds(false);
    }
}

}  // namespace kav
