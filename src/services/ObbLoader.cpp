/*
 * Gates the way out of the start scene: Start either loads the next scene, stays put after logging
 * an error, or hands over to a coroutine that polls until the fetched files can be read.
 */
#include "services/ObbLoader.h"

#include "platform/base/Log.h"
#include "platform/engine/Application.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Template.h"
#include "platform/sdk/ExpansionFiles.h"

namespace kav {

void ObbLoader::Start() {
    ExpansionFiles& files = ExpansionFiles::Current();
    if (Application::platform != Application::Platform::Android || !files.RunningOnAndroid()) {
        SceneManager::LoadScene(NEXT_SCENE_INDEX);
        return;
    }
    const std::optional<std::string> folder = files.ExpansionFilePath();
    if (!folder) {
        Log::Error("External storage is not available!");
        return;
    }
    if (!files.MainOBBPath(*folder) || !files.PatchOBBPath(*folder)) {
        files.FetchOBB();
        StartCoroutine(WaitForExpansionFiles());
        return;
    }
    SceneManager::LoadScene(NEXT_SCENE_INDEX);
}

Routine ObbLoader::WaitForExpansionFiles() {
    while (true) {
        // The wait comes before the test, so after a fetch the scene changes half a second later
        // at the earliest.
        co_await Wait(CHECK_SECONDS);
        if (Resources::TryLoad<Template>(TEST_RESOURCE)) break;
    }
    SceneManager::LoadScene(NEXT_SCENE_INDEX);
}

}  // namespace kav
