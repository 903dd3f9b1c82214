/*
 * Registers the farm's and the ice field's pictures, then a builder for each scene that works from
 * its layout.
 */
#include "fight/arena/ArenaScenes.h"

#include "fight/arena/ArenaBuilder.h"
#include "fight/arena/FarmArena.h"
#include "fight/arena/IceFieldArena.h"
#include "platform/engine/SceneManager.h"

namespace kav {

void RegisterArenaScenes() {
    RegisterFarmArt();
    RegisterIceFieldArt();
    // Each builder captures its own copy of the layout, since the loop's temporaries are gone when
    // it runs.
    for (const ArenaLayout& layout : {FarmArenaLayout(), IceFieldArenaLayout()})
        SceneManager::Register(layout.sceneName, layout.buildIndex,
                               [layout](Scene& scene) { ArenaBuilder::Build(scene, layout); });
}

}  // namespace kav
