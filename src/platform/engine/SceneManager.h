#pragma once
// Scenes registered by name and build index (0 the start scene, then
// "LoadingFromMenuToGame", "MainMenu01", "GameScene01", "GameScene02"...).
// A load replaces the active scene at the end of the current frame; objects
// of the persistent scene stay. A background load gets the next scene ready
// over a few frames and switches when told (`allowSceneActivation`).

#include <functional>
#include <memory>
#include <string>

#include "platform/engine/Event.h"

namespace kav {

class Scene;

struct AsyncOperation {
    std::string sceneName;
    float progress = 0;               ///< 0..0.9 while getting ready, 1 when switched
    bool isDone = false;
    bool allowSceneActivation = true; ///< false holds the switch at 0.9 until set
};

class SceneManager {
public:
    using Builder = std::function<void(Scene&)>;

    /// Registers a scene. `build` makes the scene's objects; it runs with the
    /// new scene active.
    static void Register(const std::string& name, int buildIndex, Builder build);
    static bool Exists(const std::string& name);
    static std::string NameOfIndex(int buildIndex);

    /// Asks for a switch at the end of this frame; false (and a log line)
    /// when no scene has that name or index.
    static bool LoadScene(const std::string& name);
    static bool LoadScene(int buildIndex);
    /// Starts a background load; null (and a log line) when the name is unknown.
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);

    static Scene* GetActiveScene();
    static Scene* GetPersistentScene();

    /// Raised after a scene is built (its objects are awake), with its name.
    static Event<std::string> sceneLoaded;

    static void ClearRegistryForTests();
};

}  // namespace kav
