#include "services/ObbLoader.h"

#include "platform/engine/SceneManager.h"

namespace kav {

void ObbLoader::Start() { SceneManager::LoadScene(NEXT_SCENE_INDEX); }

}  // namespace kav
