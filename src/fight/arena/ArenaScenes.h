#pragma once
// The fight arenas: "GameScene01" (the farm) and "GameScene02" (the ice
// field), registered with their pictures. Idempotent.

namespace kav {

void RegisterArenaScenes();

}  // namespace kav
