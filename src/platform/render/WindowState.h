#pragma once
// What the window remembers between runs: its size (in points, as last seen
// while not full screen) and whether it was full screen. Kept as JSON in
// window.json of the save folder; SdlBackend reads it at start and writes it
// when it changes and at shutdown.

#include <string>

namespace kav {

struct WindowState {
    static constexpr const char* FILE_NAME = "window.json";
    static constexpr int MIN_SIZE = 320;
    static constexpr int MAX_SIZE = 16384;

    int width = 1280;
    int height = 720;
    bool fullscreen = false;

    /// The state in `folder`; `defaults` when there is no file. A file that
    /// does not read (not a regular file, over 4 KB, not JSON), or a size
    /// outside MIN_SIZE..MAX_SIZE, is logged and that part taken from
    /// `defaults`.
    static WindowState Load(const std::string& folder, const WindowState& defaults);
    /// Writes the state to `folder` through SafeWrite::WholeFile (replaced in
    /// one step, never through a link planted there); false, logged, when it
    /// cannot.
    bool Save(const std::string& folder) const;

    constexpr bool operator==(const WindowState&) const = default;
};

}  // namespace kav
