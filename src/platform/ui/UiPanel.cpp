/*
 * Works out what fades and cuts the widgets of a panel by walking up the chain of panels above it.
 * Both walks go through above(), which caches the root and the parent panel until the object tree
 * changes.
 */
#include "platform/ui/UiPanel.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/UiRoot.h"

#include <algorithm>
#include <cmath>

namespace kav {

UiCanvasRect UiCanvasRect::Intersect(const UiCanvasRect& o) const {
    UiCanvasRect r{{std::max(min.x, o.min.x), std::max(min.y, o.min.y)}, {std::min(max.x, o.max.x), std::min(max.y, o.max.y)}};
    // Disjoint inputs would leave max below min: 0 to 10 and 20 to 30 give 20 to 10, raised here
    // to 20 to 20, so the size is never negative.
    r.max = {std::max(r.max.x, r.min.x), std::max(r.max.y, r.min.y)};
    return r;
}

namespace {
uint64_t nextPanelSequence = 1;
}

UiPanel::UiPanel() : sequence_(nextPanelSequence++) {}
UiPanel::~UiPanel() = default;

UiPanel* UiPanel::Of(const GameObject* object) { return object ? object->GetComponentInParent<UiPanel>() : nullptr; }

const UiPanel::Above& UiPanel::above() const {
    if (above_.structure != GameObject::structureVersion()) {
        Transform* parent = transform().parent();
        above_.root = UiRoot::Of(gameObject());
        // Starting at the parent object matters because Of() includes the object itself; a panel
        // that was its own parent would make the walks below loop forever.
        above_.parent = parent ? Of(parent->gameObject()) : nullptr;
        above_.structure = GameObject::structureVersion();
    }
    return above_;
}

float UiPanel::finalAlpha() const {
    float a = alpha;
    // Unlike EffectiveClip, this does not look at enabled(): a disabled panel still multiplies its
    // alpha in.
    for (const UiPanel* p = above().parent; p; p = p->above().parent) a *= p->alpha;
    return a;
}

std::optional<UiCanvasRect> UiPanel::CanvasClip() const {
    if (!clipping) return std::nullopt;
    const UiRoot* root = above().root;
    Vector2 centre = UiRoot::ToCanvas(transform(), root, {clipCenter.x + clipOffset.x, clipCenter.y + clipOffset.y, 0});
    Vector2 scale = UiRoot::CanvasScale(transform(), root);
    Vector2 half{std::fabs(clipSize.x * scale.x) * 0.5f, std::fabs(clipSize.y * scale.y) * 0.5f};
    return UiCanvasRect{centre - half, centre + half};
}

std::optional<UiCanvasRect> UiPanel::EffectiveClip() const {
    std::optional<UiCanvasRect> clip;
    for (const UiPanel* p = this; p; p = p->above().parent) {
        if (!p->enabled()) continue;
        if (auto c = p->CanvasClip()) clip = clip ? clip->Intersect(*c) : *c;
    }
    return clip;
}

}  // namespace kav
