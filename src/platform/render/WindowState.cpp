/*
 * Reads and writes the window's size and full-screen flag as a small JSON object. Load starts from
 * the defaults and replaces each value only once it has passed its own check, so one bad entry
 * leaves the others in effect.
 */
#include "platform/render/WindowState.h"

#include "platform/base/Log.h"
#include "platform/base/RegularFile.h"
#include "platform/base/SafeWrite.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>

namespace kav {

namespace {

// The file is a handful of values; anything much bigger or deeper is not ours.
constexpr std::uint64_t MAX_FILE_BYTES = 4096;
constexpr int MAX_DEPTH = 4;

std::string PathIn(const std::string& folder) {
    return (std::filesystem::path(folder) / WindowState::FILE_NAME).string();
}

}  // namespace

WindowState WindowState::Load(const std::string& folder, const WindowState& defaults) {
    WindowState state = defaults;
    if (folder.empty()) return state;
    std::string path = PathIn(folder);
    std::string problem;
    auto text = RegularFile::Read(path, MAX_FILE_BYTES, problem);
    if (!text) {
        // No problem: the first run.
        if (!problem.empty()) Log::Warn("{}: {}; using the default window", path, problem);
        return state;
    }

    // Returning false makes the parser drop whatever lies deeper than the limit. With exceptions
    // off, broken syntax comes back as a discarded value, which is tested below.
    auto depthLimit = [](int depth, nlohmann::json::parse_event_t, nlohmann::json&) { return depth <= MAX_DEPTH; };
    nlohmann::json j = nlohmann::json::parse(*text, depthLimit, /*allow_exceptions=*/false);
    if (j.is_discarded() || !j.is_object()) {
        Log::Warn("{} is not a window state; using the default window", path);
        return state;
    }
    auto readSize = [&](const char* key, int& into) {
        auto it = j.find(key);
        if (it == j.end()) return;
        // The type test has to come first, as get would throw on a string. The range is checked as
        // long long, before the narrowing to int, so 5000000000 is refused instead of being cut
        // down to some other number.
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
    // A failure lands in ec instead of throwing; the write below then decides the result.
    std::filesystem::create_directories(folder, ec);
    nlohmann::json j = {{"width", width}, {"height", height}, {"fullscreen", fullscreen}};
    return SafeWrite::WholeFile(PathIn(folder), j.dump(2) + "\n");
}

}  // namespace kav
