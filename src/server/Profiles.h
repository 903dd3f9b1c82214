#pragma once
// Profiles: the record each player's game uploads for itself ("UserData")
// and the opponents drawn from them ("GetPlayers"). Safe from any thread.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "server/ServerDatabase.h"

namespace kav::server {

struct Profile {
    /// The id the profile is listed under: the uploaded userId, or the
    /// player's own id when that was empty.
    std::string userId;
    std::string name;
    std::int64_t level = 1;
    std::int64_t raceIndex = 0;
    std::int64_t eggIndex = 0;
};

class Profiles {
public:
    explicit Profiles(ServerDatabase& db) : db_(db) {}

    /// Stores `profile` as `playerId`'s own (replacing the last one); an
    /// empty userId lists it under the player id. false when the database
    /// failed (logged).
    bool Store(const std::string& playerId, const Profile& profile);
    /// Up to `limit` profiles with a level from `lowest` to `highest` (both
    /// included), in random order, never `callerId`'s own. Empty when the
    /// database failed (logged, `ok` false).
    std::vector<Profile> Between(std::int64_t lowest, std::int64_t highest, int limit, const std::string& callerId,
                                 bool& ok);
    /// The player whose profile is listed under `userId`; empty when none.
    std::optional<std::string> PlayerListedAs(const std::string& userId);

private:
    ServerDatabase& db_;
};

}  // namespace kav::server
