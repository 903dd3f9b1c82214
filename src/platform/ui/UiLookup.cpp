/*
 * Finds widgets by object name and works out whether a finger could tap them now. Find judges
 * every widget on each matching object in the active and persistent scenes and keeps the best
 * verdict, which ForTap turns into a point or a message. Judging asks in a fixed order, hidden,
 * then disabled, then covered, and the first failure gives both the status and the reason.
 */
#include "platform/ui/UiLookup.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiCollider.h"
#include "platform/ui/UiPanel.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiWidget.h"

#include <fmt/format.h>

namespace kav {

namespace {

// The collider a finger on this widget lands on, if nothing covers it.
UiCollider* TouchTarget(const UiWidget& w) { return w.gameObject()->GetComponentInParent<UiCollider>(); }

// Why its touch target takes no touches; empty when it does.
std::string DisabledReason(const UiWidget& w) {
    UiCollider* c = TouchTarget(w);
    if (!c) return {};
    const GameObject* target = c->gameObject();
    // Names the other object when the collider sits higher up: a label under "PlayButton" reports
    // "PlayButton"'s button is switched off.
    const std::string whose = target == w.gameObject() ? "its" : fmt::format("\"{}\"'s", target->name);
    UiButton* b = target->GetComponent<UiButton>();
    if (b && !(b->enabled() && b->isEnabled())) return whose + " button is switched off";
    if (!c->enabled()) return whose + " collider is switched off";
    return {};
}

// How close a widget comes to being tappable, for choosing which one of a
// shared name explains a failure.
int Rank(UiLookup::Status s) {
    switch (s) {
        case UiLookup::Status::Found: return 3;
        case UiLookup::Status::Disabled: return 2;
        case UiLookup::Status::Hidden: return 1;
        case UiLookup::Status::Unknown: return 0;
    }
    return 0;
}

UiLookup::Result Judge(UiWidget& w) {
    UiLookup::Result r;
    r.widget = &w;
    r.screenPosition = UiCanvas::ToScreen(w.Geometry().center);
    // The reason doubles as the verdict: empty means the check passed and judging goes on.
    if (r.why = UiLookup::HiddenReason(w); !r.why.empty()) {
        r.status = UiLookup::Status::Hidden;
        return r;
    }
    if (r.why = DisabledReason(w); !r.why.empty()) {
        r.status = UiLookup::Status::Disabled;
        return r;
    }
    // Something drawn over it (a dialog, an overlay) would take the finger.
    GameObject* hit = UiSystem::HitTest(r.screenPosition);
    UiCollider* own = TouchTarget(w);
    // The touch target may sit above the widget, so a label is not covered by the button it
    // belongs to; with no target at all, any collider hit counts as cover.
    if (hit && (!own || hit != own->gameObject())) {
        r.status = UiLookup::Status::Hidden;
        r.why = fmt::format("covered by \"{}\"", hit->name);
        return r;
    }
    r.status = UiLookup::Status::Found;
    return r;
}

}  // namespace

UiLookup::Result UiLookup::Find(std::string_view name) {
    Result best;
    for (Scene* scene : {SceneManager::GetActiveScene(), SceneManager::GetPersistentScene()}) {
        if (!scene) continue;
        for (const auto& object : scene->objects()) {
            if (object->isDestroying() || object->name != name) continue;
            for (UiWidget* w : object->GetComponents<UiWidget>()) {
                Result r = Judge(*w);
                // Judge never returns Unknown, so the first widget judged replaces the empty
                // result, and a Found best has a widget to dereference. Equal ranks below Found
                // keep the earlier one.
                const bool better = Rank(r.status) > Rank(best.status) ||
                                    (r.status == Status::Found && best.status == Status::Found &&
                                     UiSystem::DrawsBefore(*best.widget, *w));
                if (better) best = std::move(r);
            }
        }
    }
    if (best.status == Status::Unknown) best.why = "no widget has that name in the loaded scenes";
    return best;
}

TapTarget UiLookup::ForTap(std::string_view name) {
    Result r = Find(name);
    if (r.status == Status::Found) return {r.screenPosition, ""};
    return {std::nullopt, fmt::format("{} ({})", StatusName(r.status), r.why)};
}

std::string UiLookup::HiddenReason(const UiWidget& w) {
    if (!w.gameObject()->activeInHierarchy()) return "inactive";
    if (!w.enabled()) return "switched off";
    // A widget at exactly MIN_VISIBLE_ALPHA still counts as transparent.
    if (w.finalAlpha() <= UiSystem::MIN_VISIBLE_ALPHA) return "fully transparent";
    const UiGeometry g = w.Geometry();
    if (g.size.x < 1e-3f || g.size.y < 1e-3f) return "of no size";
    // Any overlap with the clip counts as visible, even when the widget's centre lies outside it;
    // rectangles that only share an edge do not overlap.
    if (UiPanel* p = w.panel())
        if (auto clip = p->EffectiveClip(); clip && !clip->Overlaps(g.Bounds())) return "cut away by its panel";
    return {};
}

bool UiLookup::IsEnabled(const UiWidget& w) { return DisabledReason(w).empty(); }

const char* UiLookup::StatusName(Status s) {
    switch (s) {
        case Status::Found: return "found";
        case Status::Unknown: return "unknown";
        case Status::Hidden: return "hidden";
        case Status::Disabled: return "disabled";
    }
    return "?";
}

}  // namespace kav
