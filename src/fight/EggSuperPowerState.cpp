/*
 * Gives the power state shared by both eggs its storage and its starting values.
 */
#include "fight/EggSuperPowerState.h"

namespace kav {

GameEventSetEnable EggSuperPowerState::PowerActivation;
EggSuperPowerState::SharedPowerFlag EggSuperPowerState::PowerActive;
RaceTypes EggSuperPowerState::LastPowerType = RaceTypes::Chicken;
bool EggSuperPowerState::LastPowerWasUser = false;

}  // namespace kav
