/*
 * Resolves a texture name to a handle by trying the back end's cache, then the registered images,
 * then the disk, and remembers names that failed in one process-wide set. Find checks that set
 * right after the cache, so a failed name costs no further image lookup or disk access until
 * ResetForTests empties it.
 */
#include "platform/render/TextureLookup.h"

#include "platform/base/Log.h"
#include "platform/engine/Resources.h"
#include "platform/render/RenderBackend.h"
#include "platform/render/RgbaImage.h"

#include <filesystem>
#include <set>

namespace kav::TextureLookup {

namespace {

std::set<std::string, std::less<>>& Missing() {
    static std::set<std::string, std::less<>> missing;
    return missing;
}

// The size test comes first: for a name shorter than the tail the subtraction would wrap around.
bool EndsWith(const std::string& s, const char* tail) {
    const std::string t(tail);
    return s.size() >= t.size() && s.compare(s.size() - t.size(), t.size(), t) == 0;
}

}  // namespace

Texture Find(RenderBackend& backend, const std::string& name) {
    if (name.empty()) return {};
    Texture cached = backend.FindTexture(name);
    if (backend.IsValid(cached)) return cached;
    // A name that failed once stays failed, so an image has to be registered before its first
    // lookup.
    if (Missing().count(name)) return {};
    if (auto image = Resources::TryLoad<RgbaImage>(name)) return backend.CreateTexture(name, *image);
    if (EndsWith(name, ".png")) {
        std::filesystem::path file = std::filesystem::path(KAVRONA_ASSETS_DIR) / name;
        if (std::filesystem::exists(file)) {
            // Cached by its path: later frames find it in LoadTexture's cache.
            Texture loaded = backend.LoadTexture(file.string());
            if (backend.IsValid(loaded)) return loaded;
        }
    }
    // Once per name: a missing picture must not flood the log every frame.
    Missing().insert(name);
    Log::Warn("Texture not found: {}; drawn without it", name);
    return {};
}

void ResetForTests() { Missing().clear(); }

}  // namespace kav::TextureLookup
