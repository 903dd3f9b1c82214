#pragma once
// Achievements: each player's progress on the game service's achievements
// (POST /achievements/{id}, GET /achievements), in percent from 0 to 100. The
// stored progress never goes down: a report below it keeps it. Ids are the
// game's settings, well formed (ServerIds) but not listed here. Safe from any
// thread.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "server/ServerDatabase.h"

namespace kav::server {

class Achievements {
public:
    struct Progress {
        std::string id;
        double percent = 0;
    };

    explicit Achievements(ServerDatabase& db) : db_(db) {}

    /// Reports `percent` (0..100) of `id` for `playerId`: the progress kept
    /// after it. Empty when the database failed (logged).
    std::optional<double> Report(const std::string& playerId, const std::string& id, double percent,
                                 std::int64_t now);
    /// Every achievement `playerId` has progress on, by id.
    std::optional<std::vector<Progress>> Of(const std::string& playerId);

private:
    ServerDatabase& db_;
};

}  // namespace kav::server
