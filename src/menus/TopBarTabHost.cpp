/*
 * Gives a top bar one adapter component that passes card requests on to the bar, looking the bar
 * up through its reference at each tab call.
 */
#include "menus/TopBarTabHost.h"

#include "menus/TopBarGuiHandler.h"
#include "platform/engine/GameObject.h"

namespace kav {

TopBarTabHost* TopBarTabHost::Of(TopBarGuiHandler* bar) {
    if (!bar) return nullptr;
    GameObject* o = bar->gameObject();
    // Repeated calls for the same bar return the same component.
    TopBarTabHost* host = o->GetComponent<TopBarTabHost>();
    if (!host) host = o->AddComponent<TopBarTabHost>();
    host->bar_ = bar;
    return host;
}

void TopBarTabHost::OpenObjectivesTab(bool open, float time) {
    if (TopBarGuiHandler* bar = bar_.get()) bar->OpenObjectivesTab(open, time);
}

void TopBarTabHost::ShakeObjectiveTap() {
    if (TopBarGuiHandler* bar = bar_.get()) bar->ShakeObjectiveTap();
}

Vector2 TopBarTabHost::FlyEndPos(bool energy) const {
    return energy ? TopBarGuiHandler::EnergyFlyEnd() : TopBarGuiHandler::GoldFlyEnd();
}

}  // namespace kav
