#include "platform/sdk/DataFolder.h"

#include <SDL2/SDL.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/base/Log.h"

namespace kav::DataFolder {

std::string Default() {
    // The base directory rule: a relative XDG_DATA_HOME is invalid and is to
    // be ignored. SDL would take it as it is, relative to wherever the game
    // was started.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] != '/') {
        Log::Warn("XDG_DATA_HOME is not an absolute path ({}); ignored", Log::Quoted(xdg));
        unsetenv("XDG_DATA_HOME");
    }
    char* path = SDL_GetPrefPath("Kavrona", "Kavrona");
    if (!path) {
        Log::Error("No save folder: {}", SDL_GetError());
        return {};
    }
    std::string dir = path;
    SDL_free(path);
    return dir;
}

bool Ensure(const std::string& dir) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        Log::Error("Cannot make the save folder {}: {}", dir, ec.message());
        return false;
    }
    return true;
}

}  // namespace kav::DataFolder
