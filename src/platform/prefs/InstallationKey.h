#pragma once
// The key file of the encrypted store: the installation's random key, 32 raw
// bytes, readable by the owner only (mode 0600). Written once, when a store is
// first created; losing it makes every stored value unreadable.
//
// Reading tells a key that is gone for good (Damaged: the file is not 32
// bytes, or not a regular file at all) from one that only cannot be read now
// (Unavailable: permissions, a loop of symbolic links, an I/O error); only
// the first may be replaced. Reads follow a symbolic link; the key is written
// with link(), which never does.

#include "platform/prefs/PrefCipher.h"

#include <string>

namespace kav {

struct InstallationKey {
    enum class Status {
        Loaded,       ///< `key` holds the installation key
        Missing,      ///< no file
        Damaged,      ///< the file is there but is not a key: not 32 bytes, or a FIFO, device or folder (never opened)
        Unavailable,  ///< the file is there but cannot be read now
    };
    struct ReadResult {
        Status status = Status::Missing;
        PrefCipher::Key key{};
        std::string problem;  ///< why it is damaged or unavailable, for the log
    };

    /// Reads the key file. With `narrowToOwner`, a file that others may read
    /// is narrowed to 0600 (logged); tools that only look pass false.
    static ReadResult Read(const std::string& path, bool narrowToOwner = true);
    /// Writes a new key file (mode 0600) through a temporary file and a rename,
    /// synced to disk, so a crash never leaves half a key. Never replaces an
    /// existing file. false on failure, with the reason in `problem`.
    static bool Write(const std::string& path, const PrefCipher::Key& key, std::string& problem);
};

}  // namespace kav
