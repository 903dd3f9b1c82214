#pragma once
// Keeping a store file that could not be used before it is replaced: the file
// is copied (or moved) to "<name>.damaged-<unix time>" beside it, so nothing a
// player had is destroyed by starting fresh.

#include <string>

namespace kav {

struct DamagedCopy {
    /// Copies the regular file `path` and, when there is one, its SQLite
    /// write-ahead log ("<path>-wal" to "<copy>-wal", which SQLite opens
    /// together with the copy; a log that is not a regular file is left). Returns the copy's path, or empty (logged) when the copy could
    /// not be written completely; the original is then untouched.
    static std::string Copy(const std::string& path);
    /// Renames `path` to its damaged name (for what cannot be copied without
    /// opening it: a FIFO, a device, a folder). Returns the new path, or empty (logged) on failure.
    static std::string MoveAside(const std::string& path);
    /// A free "<path>.damaged-<unix time>" name (".1", ".2", … appended when
    /// that name is taken).
    static std::string FreeName(const std::string& path);
};

}  // namespace kav
