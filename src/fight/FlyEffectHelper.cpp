/*
 * Passes the low-end device question straight on to GameClock.
 */
#include "fight/FlyEffectHelper.h"

#include "core/GameClock.h"

namespace kav {

bool FlyEffectHelper::IsLowEndDevice() { return GameClock::IsLowEndDevice(); }

}  // namespace kav
