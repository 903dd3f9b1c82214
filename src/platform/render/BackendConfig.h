#pragma once
// What the engine tells a render back end when it starts.

#include <string>

namespace kav {

struct BackendConfig {
    std::string title = "Kavrona";
    /// Folder where the window remembers its size and full-screen state
    /// (window.json); empty: remember nothing.
    std::string saveFolder;
    /// Window size in points when nothing is remembered; the headless back
    /// end's fixed size in pixels.
    int width = 1280;
    int height = 720;
    bool vsync = true;
    /// SDL video driver to use ("dummy" for benchmarks and tests: no display
    /// needed, software rendering). Empty: SDL's choice (or SDL_VIDEODRIVER).
    std::string videoDriver;
    /// Window only: small textures share atlas pages, so that a frame takes
    /// few draw calls (see RenderBackend). Off: a texture of its own each.
    bool packTextures = true;
    /// Headless only: the seconds every frame lasts.
    double fixedFrameTime = 1.0 / 60.0;
};

}  // namespace kav
