/*
 * Builds the report in one pass over the widgets in drawing order. Each visible widget first adds
 * its root and its panel to the screen list, unless they are there already, and then its own
 * entry. A screen without a visible widget therefore never appears, and the screens come out in
 * the order they are first drawn.
 */
#include "app/UiReport.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/ui/UiLabel.h"
#include "platform/ui/UiLookup.h"
#include "platform/ui/UiPanel.h"
#include "platform/ui/UiRoot.h"
#include "platform/ui/UiSprite.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiTexture.h"
#include "platform/ui/UiWidget.h"

namespace kav::UiReport {

namespace {

// Reports are read by people and compared between runs: no float noise.
// (Dividing by the whole number keeps 37.55 from printing as 37.550000000000004.)
double Rounded(float v, double perUnit) { return std::round(static_cast<double>(v) * perUnit) / perUnit; }

// Two decimals: 519.996 becomes 520.0. Two plain numbers in braces make a JSON array, not an
// object.
nlohmann::json Pair(Vector2 v) { return {Rounded(v.x, 100), Rounded(v.y, 100)}; }

// A null panel means a root, which is reported with alpha 1 and no depth.
nlohmann::json Screen(const GameObject* object, const UiPanel* panel) {
    nlohmann::json s{{"name", object->name}, {"kind", panel ? "panel" : "root"}};
    s["alpha"] = Rounded(panel ? panel->finalAlpha() : 1.f, 1000);
    if (panel) s["depth"] = panel->depth;
    return s;
}

}  // namespace

nlohmann::json Build() {
    nlohmann::json screens = nlohmann::json::array();
    nlohmann::json widgets = nlohmann::json::array();
    std::vector<const GameObject*> listed;
    auto addScreen = [&](const GameObject* object, const UiPanel* panel) {
        // Compares objects, not names, so two screens sharing a name are both listed. An object
        // that is both root and panel is listed once, as a root, because the root is added first.
        if (!object || std::find(listed.begin(), listed.end(), object) != listed.end()) return;
        listed.push_back(object);
        screens.push_back(Screen(object, panel));
    };

    for (UiWidget* w : UiSystem::WidgetsInDrawOrder()) {
        // Has to come before addScreen, or hidden widgets would bring their screens into the list.
        if (!UiLookup::HiddenReason(*w).empty()) continue;
        const UiRoot* root = UiRoot::Of(w->gameObject());
        const UiPanel* panel = w->panel();
        addScreen(root ? root->gameObject() : nullptr, nullptr);
        addScreen(panel ? panel->gameObject() : nullptr, panel);

        nlohmann::json j;
        j["name"] = w->gameObject()->name;
        if (auto* label = dynamic_cast<UiLabel*>(w)) {
            j["kind"] = "label";
            j["text"] = label->text();
        } else if (auto* sprite = dynamic_cast<UiSprite*>(w)) {
            j["kind"] = "sprite";
            j["sprite"] = sprite->textureName;
        } else if (auto* texture = dynamic_cast<UiTexture*>(w)) {
            j["kind"] = "texture";
            j["sprite"] = texture->textureName;
        } else {
            j["kind"] = "widget";
        }
        j["screen"] = panel ? panel->gameObject()->name : root ? root->gameObject()->name : "";
        const UiGeometry g = w->Geometry();
        j["position"] = Pair(g.center);
        j["size"] = Pair(g.size);
        j["alpha"] = Rounded(w->finalAlpha(), 1000);
        j["enabled"] = UiLookup::IsEnabled(*w);
        widgets.push_back(std::move(j));
    }
    return {{"screens", std::move(screens)}, {"widgets", std::move(widgets)}};
}

}  // namespace kav::UiReport
