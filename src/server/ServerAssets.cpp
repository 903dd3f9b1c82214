/*
 * Looks beside the running binary, found through Linux's /proc/self/exe, for an assets folder with
 * a server folder in it, and otherwise gives the path fixed at build time.
 */
#include "server/ServerAssets.h"

#include <filesystem>

#ifndef KAVRONA_ASSETS_DIR
#define KAVRONA_ASSETS_DIR "assets"
#endif

namespace kav::server::ServerAssets {

std::string Folder() {
    std::error_code ec;
    const auto binary = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        const auto beside = binary.parent_path() / "assets";
        if (std::filesystem::is_directory(beside / "server", ec)) return beside.string();
    }
    return KAVRONA_ASSETS_DIR;
}

}  // namespace kav::server::ServerAssets
