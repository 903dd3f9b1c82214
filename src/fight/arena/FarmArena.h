#pragma once
// The farm, "GameScene01": a summer afternoon on a farm — sky, clouds, the
// sun, rolling hills, a red barn with its silo, a windmill, a wooden fence
// and hay bales — around a grass-and-earth floor with wooden posts at the
// sides. Firm footing: the floor grips.

#include "fight/arena/ArenaLayout.h"

namespace kav {

/// The farm's layout (scene "GameScene01", build index 3).
ArenaLayout FarmArenaLayout();
/// Registers the farm's painted pictures as resources (idempotent).
void RegisterFarmArt();

}  // namespace kav
