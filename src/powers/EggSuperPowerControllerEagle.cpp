// The eagle's free kicks: for seven seconds every jump request of the egg is
// a kick (in any direction for the player) and the eagle cannot be hurt. The
// egg body reads EaglePowerActive; the power itself only keeps the time.

#include "powers/EggSuperPowerController.h"

namespace kav {

void EggSuperPowerController::PlayEaglePower() {
    EaglePowerActive = true;
    PowerImmunityOn = true;
    PowerActive = true;
    PlayOwnSound(EaglePowerSound);
    Invoke("EndEaglePower", EagleDuration, [this] { EndEaglePower(); });
}

void EggSuperPowerController::EndEaglePower() {
    EaglePowerActive = false;
    PowerImmunityOn = false;
    PowerActive = false;
}

}  // namespace kav
