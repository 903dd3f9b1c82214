#pragma once
// The ice field, "GameScene02": a polar evening — a deep sky with an aurora
// and stars, snowy mountains, dunes with pines, an igloo and ice blocks —
// around a floor of ice over packed snow with ice pillars at the sides. The
// ice is slippery: eggs slide further when they land.

#include "fight/arena/ArenaLayout.h"

namespace kav {

/// The ice field's layout (scene "GameScene02", build index 4).
ArenaLayout IceFieldArenaLayout();
/// Registers the ice field's painted pictures as resources (idempotent).
void RegisterIceFieldArt();

}  // namespace kav
