#include "menus/FightSearcherLink.h"

#include "menus/VersusMainHandler.h"
#include "platform/base/Log.h"
#include "platform/engine/GameObject.h"

namespace kav {

Ref<VersusMainHandler> FightSearcherLink::VersusHandle;

void FightSearcherLink::Awake() { VersusHandle = VersusHandleL; }

void FightSearcherLink::OnDestroy() {
    // A link that still names this screen would name a screen that is gone.
    if (!VersusHandle.get() || VersusHandle.get() == VersusHandleL.get()) VersusHandle = Ref<VersusMainHandler>();
}

bool FightSearcherLink::OpenVersusScreen() {
    VersusMainHandler* screen = VersusHandle.get();
    if (!screen) {
        Log::Warn("FightSearcherLink: no versus screen in this scene");
        return false;
    }
    // Opening again restarts the screen.
    GameObject* o = screen->gameObject();
    if (o->activeSelf()) o->SetActive(false);
    o->SetActive(true);
    return true;
}

}  // namespace kav
