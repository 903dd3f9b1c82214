#pragma once
// Reading a file that someone else may have put in the game's way: a FIFO, a
// device or a folder in a file's place is refused at once (a FIFO is opened
// without waiting for a writer and never read), and a file larger than the
// caller expects is refused before any of it is read.
//
// Reads follow symbolic links (a save folder or /etc/localtime may be linked
// in); the checks apply to what the link leads to. Writes go through
// SafeWrite, which never follows one.
// Any thread; no state.

#include <cstdint>
#include <optional>
#include <string>

namespace kav {

struct RegularFile {
    enum class Kind {
        Missing,      ///< nothing at the path
        Regular,      ///< a plain file
        Other,        ///< a FIFO, device, socket or folder
        Unavailable,  ///< it cannot be looked at now (permissions, a loop of links, an I/O error)
    };
    struct Look {
        Kind kind = Kind::Missing;
        std::uint64_t size = 0;  ///< bytes, for a regular file
        std::string problem;     ///< for Other and Unavailable, for the log ("a FIFO, not a regular file", "Permission denied")
    };

    /// What is at `path` now, without opening it.
    static Look LookAt(const std::string& path);

    /// The whole content of the regular file at `path`; nothing when it is
    /// missing, not a regular file, larger than `maxBytes`, or cannot be read
    /// (`problem` says which, to follow "PATH: " in the log; empty when the
    /// file is missing).
    static std::optional<std::string> Read(const std::string& path, std::uint64_t maxBytes, std::string& problem);
    /// The first `bytes` bytes of the regular file at `path` (fewer when it is
    /// shorter); nothing as for Read.
    static std::optional<std::string> ReadStart(const std::string& path, std::uint64_t bytes, std::string& problem);
    /// Copies the regular file at `path` to a new file `copy` (mode 0600;
    /// never replaces anything there, never follows a link there), synced to
    /// disk. false as for Read, or when the copy cannot be written.
    static bool CopyTo(const std::string& path, const std::string& copy, std::string& problem);
};

}  // namespace kav
