#pragma once
// Secrets: the random values the server hands out and the hashes it keeps of
// them. A token or a device id is never stored as it is: only its BLAKE2b
// hash, so a copy of the database signs nobody in. Hashes are compared in
// constant time. Safe from any thread once Init has returned true.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace kav::server {

struct Secrets {
    using Hash = std::array<std::uint8_t, 32>;

    /// Readies libsodium; false (logged) when it cannot be used.
    static bool Init();
    /// `bytes` random bytes as lower-case hex (2 × bytes characters).
    static std::string RandomHex(std::size_t bytes);
    /// The BLAKE2b-256 hash of `text`, under `purpose` as the key (a token's
    /// hash never equals a device id's hash of the same text).
    static Hash HashOf(std::string_view purpose, std::string_view text);
    /// Constant-time comparison of two hashes.
    static bool Same(const Hash& a, const Hash& b);
};

}  // namespace kav::server
