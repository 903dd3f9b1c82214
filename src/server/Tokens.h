#pragma once
// Tokens: the bearer tokens the server hands out (32 random bytes, hex). A
// player keeps its newest MAX_TOKENS tokens (a game and a tool may be signed
// in at once); older ones stop working. Only hashes are stored (Secrets).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "server/ServerDatabase.h"

namespace kav::server {

class Tokens {
public:
    static constexpr int MAX_TOKENS = 8;
    static constexpr std::size_t TOKEN_BYTES = 32;

    /// A fresh token for `playerId`, written on `db` inside the caller's
    /// transaction (the caller holds the write lock). Empty when a write failed.
    static std::optional<std::string> Issue(SqlConnection& db, const std::string& playerId, std::int64_t now);
    /// The player a token belongs to; empty for an unknown or malformed token.
    static std::optional<std::string> PlayerOf(ServerDatabase& database, std::string_view token);
};

}  // namespace kav::server
