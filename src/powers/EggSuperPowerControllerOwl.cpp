// The owl power on the controller's side: the eggs' night looks, the
// opponent's confusion and the handler that runs the night
// (OwlSuperPowerHandler).

#include "fight/EggController.h"
#include "platform/engine/GameObject.h"
#include "platform/base/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Template.h"
#include "powers/EggSuperPowerController.h"
#include "powers/OwlSuperPowerHandler.h"

namespace kav {

void EggSuperPowerController::PlayOwlPower() {
    owlPowerRunning_ = true;
    PowerActive = true;
    PowerImmunityOn = true;
    if (EggSuperPowerController* other = OpponentController()) other->PlayOwlPowerForOpponent();

    HoldShellRenderer();
    if (IsUserEgg()) {
        WearMaterial(OwlMaterial, OwlMaterialSortingOrder);
    } else {
        // The player must see neither the owl nor the bars in the dark.
        HideFromPlayer(true);
    }
    Invoke("StopOwlPower", OwlPowerDuration, [this] { StopOwlPower(); });

    auto tmpl = Resources::Load<Template>(OwlHandlerResourceName);
    GameObject* night = tmpl ? tmpl->Instantiate() : nullptr;
    auto* handler = night ? night->GetComponent<OwlSuperPowerHandler>() : nullptr;
    if (!handler) {
        Log::Error("EggSuperPowerController: the owl's night \"{}\" has no OwlSuperPowerHandler", OwlHandlerResourceName);
        if (night) GameObject::Destroy(night);
        return;
    }
    Ref<EggSuperPowerController> self = this;
    handler->Init(MyEgg(), OpponentEgg(), OwlPowerDuration, [self] {
        if (EggSuperPowerController* owl = self.get()) owl->StopOwlPower();
    });
}

void EggSuperPowerController::PlayOwlPowerForOpponent() {
    LostAIMode = true;
    HoldShellRenderer();
    WearMaterial(OwlMaterial, OwlMaterialSortingOrder);
}

void EggSuperPowerController::StopOwlPower() {
    // The scheduled end and the handler's callback both come at the end of the
    // night; only the first ends it, so a power started in between is safe.
    if (!owlPowerRunning_) return;
    owlPowerRunning_ = false;
    CancelInvoke("StopOwlPower");
    PowerActive = false;
    PowerImmunityOn = false;
    if (IsUserEgg()) {
        RestoreMaterial();
    } else {
        HideFromPlayer(false);
    }
    if (EggSuperPowerController* other = OpponentController()) other->StopOwlForOpponent();
}

void EggSuperPowerController::StopOwlForOpponent() {
    LostAIMode = false;
    RestoreMaterial();
}

}  // namespace kav
