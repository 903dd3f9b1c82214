// The eagle's free kicks: for seven seconds every jump request of the egg is
// a kick (in any direction for the player) and the eagle cannot be hurt. The
// egg body reads EaglePowerActive; the power itself keeps the time and spreads
// wings on the egg for as long as it lasts.

#include "platform/engine/GameObject.h"
#include "platform/engine/Pool.h"
#include "powers/EggSuperPowerController.h"

namespace kav {

void EggSuperPowerController::PlayEaglePower() {
    EaglePowerActive = true;
    PowerImmunityOn = true;
    PowerActive = true;
    PlayOwnSound(EaglePowerSound);
    ShowEagleWings(true);
    Invoke("EndEaglePower", EagleDuration, [this] { EndEaglePower(); });
}

void EggSuperPowerController::EndEaglePower() {
    ShowEagleWings(false);
    EaglePowerActive = false;
    PowerImmunityOn = false;
    PowerActive = false;
}

void EggSuperPowerController::ShowEagleWings(bool show) {
    if (!show) {
        if (GameObject* wings = EagleWingsInstance.get()) Pool::Recycle(wings);
        EagleWingsInstance.reset();
        return;
    }
    if (EagleWingsInstance || !EagleWingsPref.build) return;
    Pool::CreatePool(EagleWingsPref);
    Transform& body = VisibleBody();
    if (GameObject* wings = Pool::Spawn(EagleWingsPref, body.position(), 0, &body)) {
        wings->transform.SetLocalPosition({0, 0, 0});
        wings->transform.SetLocalEulerAngles({0, 0, 0});
        EagleWingsInstance = wings;
    }
}

}  // namespace kav
