// Entry points of the race powers that are not part of the game yet. Each
// logs that its power is not there and changes nothing, so a fired bar of
// such a race is spent without effect. A power's own file replaces its lines
// here.

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "powers/EggSuperPowerController.h"

namespace kav {

namespace {
void LogMissingPower(const GameObject* egg, const char* power) {
    Log::Warn("EggSuperPowerController on \"{}\": the {} power is not there yet", egg ? egg->name : "", power);
}
}  // namespace

void EggSuperPowerController::PlayOwlPower() { LogMissingPower(gameObject(), "owl"); }
void EggSuperPowerController::PlayParrotPower() { LogMissingPower(gameObject(), "parrot"); }
void EggSuperPowerController::PlayPenguenPower() { LogMissingPower(gameObject(), "penguin"); }
void EggSuperPowerController::PlayDuckPower() { LogMissingPower(gameObject(), "duck"); }
void EggSuperPowerController::DuckUpdate() {}
void EggSuperPowerController::PlayCharmelionPower() { LogMissingPower(gameObject(), "chameleon"); }
void EggSuperPowerController::HandleHitByOpponentCharmelion(float) {}

}  // namespace kav
