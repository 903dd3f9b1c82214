#include "platform/sdk/DataFolder.h"

#include <SDL2/SDL.h>

#include <filesystem>
#include <system_error>

#include "platform/base/Log.h"

namespace kav::DataFolder {

std::string Default() {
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
