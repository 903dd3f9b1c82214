#pragma once
// Accounts: players signed in by device. A device id names one player for
// good; each sign-in hands out a fresh bearer token (Tokens). Only hashes of
// device ids and tokens are stored (Secrets). Safe from any thread.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "server/ServerDatabase.h"

namespace kav::server {

class Accounts {
public:

    struct SignedIn {
        std::string playerId;
        std::string token;
        bool newPlayer = false;
    };

    explicit Accounts(ServerDatabase& db) : db_(db) {}

    /// Signs the device in, making its player on the first time (once, also
    /// when the device signs in on several servers at once). Empty when the
    /// database failed (logged).
    std::optional<SignedIn> SignIn(std::string_view deviceId);
    /// The player a token belongs to; empty for an unknown token.
    std::optional<std::string> PlayerOf(std::string_view token);

    /// Makes a player on `db` inside the caller's transaction (the caller
    /// holds the write lock), known by the device whose hash is `deviceHash`;
    /// a player made without a device gets random bytes no device hashes to.
    /// Its new id, or empty when the write failed.
    static std::optional<std::string> NewPlayer(SqlConnection& db, std::span<const std::uint8_t> deviceHash,
                                                std::int64_t now);

    /// Whether a device id is well formed: 16 to 128 of A-Z a-z 0-9 _ -.
    static bool IsDeviceId(std::string_view text);

private:
    ServerDatabase& db_;
};

}  // namespace kav::server
