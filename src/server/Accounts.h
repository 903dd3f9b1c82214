#pragma once
// Accounts: players signed in by device. A device id names one player for
// good; each sign-in hands out a fresh bearer token (32 random bytes, hex).
// A player keeps its newest MAX_TOKENS tokens (a game and a tool may be
// signed in at once); older ones stop working. Only hashes of device ids and
// tokens are stored (Secrets). Safe from any thread.

#include <optional>
#include <string>
#include <string_view>

#include "server/ServerDatabase.h"

namespace kav::server {

class Accounts {
public:
    static constexpr int MAX_TOKENS = 8;
    static constexpr std::size_t TOKEN_BYTES = 32;

    struct SignedIn {
        std::string playerId;
        std::string token;
        bool newPlayer = false;
    };

    explicit Accounts(ServerDatabase& db) : db_(db) {}

    /// Signs the device in, making its player on the first time. Empty when
    /// the database failed (logged).
    std::optional<SignedIn> SignIn(std::string_view deviceId);
    /// The player a token belongs to; empty for an unknown token.
    std::optional<std::string> PlayerOf(std::string_view token);

    /// Whether a device id is well formed: 16 to 128 of A-Z a-z 0-9 _ -.
    static bool IsDeviceId(std::string_view text);

private:
    ServerDatabase& db_;
};

}  // namespace kav::server
