#include "platform/render/WindowState.h"

#include "platform/base/Log.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace kav {

namespace {

// The file is a handful of values; anything much bigger or deeper is not ours.
constexpr std::streamoff MAX_FILE_BYTES = 4096;
constexpr int MAX_DEPTH = 4;

std::string PathIn(const std::string& folder) {
    return (std::filesystem::path(folder) / WindowState::FILE_NAME).string();
}

}  // namespace

WindowState WindowState::Load(const std::string& folder, const WindowState& defaults) {
    WindowState state = defaults;
    if (folder.empty()) return state;
    std::string path = PathIn(folder);
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return state;  // first run
    std::streamoff bytes = in.tellg();
    if (bytes > MAX_FILE_BYTES) {
        Log::Warn("{} is {} bytes, too large for a window state; using the default window", path, bytes);
        return state;
    }
    in.seekg(0);
    std::stringstream text;
    text << in.rdbuf();

    auto depthLimit = [](int depth, nlohmann::json::parse_event_t, nlohmann::json&) { return depth <= MAX_DEPTH; };
    nlohmann::json j = nlohmann::json::parse(text.str(), depthLimit, /*allow_exceptions=*/false);
    if (j.is_discarded() || !j.is_object()) {
        Log::Warn("{} is not a window state; using the default window", path);
        return state;
    }
    auto readSize = [&](const char* key, int& into) {
        auto it = j.find(key);
        if (it == j.end()) return;
        if (!it->is_number_integer() || it->get<long long>() < MIN_SIZE || it->get<long long>() > MAX_SIZE) {
            Log::Warn("{}: {} {} is not a window size from {} to {}; using {}", path, key, it->dump(), MIN_SIZE, MAX_SIZE, into);
            return;
        }
        into = static_cast<int>(it->get<long long>());
    };
    readSize("width", state.width);
    readSize("height", state.height);
    if (auto it = j.find("fullscreen"); it != j.end()) {
        if (it->is_boolean())
            state.fullscreen = it->get<bool>();
        else
            Log::Warn("{}: fullscreen {} is not true or false; using {}", path, it->dump(), state.fullscreen);
    }
    return state;
}

bool WindowState::Save(const std::string& folder) const {
    if (folder.empty()) return false;
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    std::string path = PathIn(folder);
    std::string temp = path + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) {
            Log::Warn("Cannot write {}", temp);
            return false;
        }
        nlohmann::json j = {{"width", width}, {"height", height}, {"fullscreen", fullscreen}};
        out << j.dump(2) << '\n';
        if (!out.flush()) {
            Log::Warn("Cannot write {}", temp);
            return false;
        }
    }
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        Log::Warn("Cannot replace {}: {}", path, ec.message());
        return false;
    }
    return true;
}

}  // namespace kav
