#pragma once
// NamedAccounts: players who chose a name and a password, so they can log in
// from any device (POST /auth/register, POST /auth/login). A name belongs to
// one player; a player has at most one name. Registering from a signed-in
// device names that device's player, who keeps its profile and scores;
// registering without one makes a new player. Passwords are kept only as
// Argon2id hashes (Passwords). Safe from any thread.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "server/Passwords.h"
#include "server/ServerDatabase.h"

namespace kav::server {

class NamedAccounts {
public:
    enum class Outcome { Made, NameTaken, PlayerAlreadyNamed, Failed };

    struct Registered {
        Outcome outcome = Outcome::Failed;
        std::string playerId;
        std::string token;
    };

    NamedAccounts(ServerDatabase& db, Passwords& passwords) : db_(db), passwords_(passwords) {}

    /// Gives `name` (a valid account name, stored as typed) and `password`
    /// (valid) to `player`, or to a new player when `player` is empty, and
    /// hands out a token for it.
    Registered Register(std::string_view name, std::string_view password, const std::optional<std::string>& player,
                        std::int64_t now);
    /// The player and a fresh token when `name` and `password` belong
    /// together; empty for an unknown name or a wrong password alike (both
    /// take the time of a password check). `failed` is set when the database
    /// failed.
    std::optional<Registered> Login(std::string_view name, std::string_view password, std::int64_t now, bool& failed);
    /// The name a player registered, as typed; empty when it has none.
    std::optional<std::string> NameOf(const std::string& playerId);

private:
    ServerDatabase& db_;
    Passwords& passwords_;
};

}  // namespace kav::server
