#include "platform/ui/UiPanel.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/UiRoot.h"

#include <algorithm>
#include <cmath>

namespace kav {

UiCanvasRect UiCanvasRect::Intersect(const UiCanvasRect& o) const {
    UiCanvasRect r{{std::max(min.x, o.min.x), std::max(min.y, o.min.y)}, {std::min(max.x, o.max.x), std::min(max.y, o.max.y)}};
    r.max = {std::max(r.max.x, r.min.x), std::max(r.max.y, r.min.y)};
    return r;
}

namespace {

UiPanel* ParentPanel(const UiPanel& p) {
    Transform* parent = p.transform().parent();
    return parent ? UiPanel::Of(parent->gameObject()) : nullptr;
}

}  // namespace

namespace {
uint64_t nextPanelSequence = 1;
}

UiPanel::UiPanel() : sequence_(nextPanelSequence++) {}
UiPanel::~UiPanel() = default;

UiPanel* UiPanel::Of(const GameObject* object) { return object ? object->GetComponentInParent<UiPanel>() : nullptr; }

float UiPanel::finalAlpha() const {
    float a = alpha;
    for (UiPanel* p = ParentPanel(*this); p; p = ParentPanel(*p)) a *= p->alpha;
    return a;
}

std::optional<UiCanvasRect> UiPanel::CanvasClip() const {
    if (!clipping) return std::nullopt;
    Vector2 centre = UiRoot::ToCanvas(transform(), {clipCenter.x + clipOffset.x, clipCenter.y + clipOffset.y, 0});
    Vector2 scale = UiRoot::CanvasScale(transform());
    Vector2 half{std::fabs(clipSize.x * scale.x) * 0.5f, std::fabs(clipSize.y * scale.y) * 0.5f};
    return UiCanvasRect{centre - half, centre + half};
}

std::optional<UiCanvasRect> UiPanel::EffectiveClip() const {
    std::optional<UiCanvasRect> clip;
    for (const UiPanel* p = this; p; p = ParentPanel(*p)) {
        if (!p->enabled()) continue;
        if (auto c = p->CanvasClip()) clip = clip ? clip->Intersect(*c) : *c;
    }
    return clip;
}

}  // namespace kav
