#pragma once
// The key file of the encrypted store: the installation's random key, 32 raw
// bytes, readable by the owner only (mode 0600). Written once, when a store is
// first created; losing it makes every stored value unreadable.

#include "platform/prefs/PrefCipher.h"

#include <string>

namespace kav {

struct InstallationKey {
    enum class Status {
        Loaded,      ///< `key` holds the installation key
        Missing,     ///< no file
        Unreadable,  ///< the file exists but cannot be read or is not 32 bytes
    };
    struct ReadResult {
        Status status = Status::Missing;
        PrefCipher::Key key{};
        std::string problem;  ///< why it is unreadable, for the log
    };

    /// Reads the key file. A file that others may read is narrowed to 0600.
    static ReadResult Read(const std::string& path);
    /// Writes a new key file (mode 0600) through a temporary file and a rename,
    /// synced to disk, so a crash never leaves half a key. Never replaces an
    /// existing file. false on failure, with the reason in `problem`.
    static bool Write(const std::string& path, const PrefCipher::Key& key, std::string& problem);
};

}  // namespace kav
