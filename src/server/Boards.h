#pragma once
// Boards: the leaderboards (POST /boards/{board}/scores, GET /boards/{board},
// GET /boards/{board}/me). The server knows five boards (BOARD_IDS, the game
// service's identifiers; a board is stored as its place in the list, so new
// boards go at its end); a player's best value counts, once for all time
// and once for the week it was posted in (weeks run from Monday 00:00 UTC).
//
// Ranks: higher values first; equal values share a rank and the next value
// takes the rank after them all (1, 2, 2, 4). A rank is one more than the
// count of better values, read from the index on (board, scope, value).
// On SQLite posts from many threads at once are committed together
// (GroupCommit); on PostgreSQL a post is one statement.
// Safe from any thread.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "server/GroupCommit.h"
#include "server/ServerDatabase.h"

namespace kav::server {

class Boards {
public:
    static constexpr std::array<std::string_view, 5> BOARD_IDS = {
        "LocalPlayerLeaderboard", "WealtiestLeaderboard", "LevelLeaderboard", "MostWinLeaderboard",
        "EndlessLeaderboard"};
    static constexpr int DEFAULT_LIMIT = 50;
    static constexpr int MAX_LIMIT = 100;

    enum class Scope { All, Week };

    struct Best {
        std::int64_t allTime = 0;
        std::int64_t week = 0;
    };
    struct Entry {
        std::int64_t rank = 0;
        std::string playerId;
        std::string name;
        std::int64_t value = 0;
    };
    /// A player's place: rank 0 and value 0 when it has no score in the scope.
    struct Standing {
        std::int64_t rank = 0;
        std::int64_t value = 0;
        std::int64_t total = 0;
    };

    explicit Boards(ServerDatabase& db) : db_(db), writes_(db) {}

    static bool IsBoard(std::string_view board);
    /// "all" or "week"; empty for anything else.
    static std::optional<Scope> ScopeNamed(std::string_view name);

    /// Records `value` for `playerId` on `board` at `now`: its bests after
    /// it. Empty when the database failed (logged).
    std::optional<Best> Post(const std::string& board, const std::string& playerId, std::int64_t value,
                             std::int64_t now);
    /// The best `limit` entries of the scope at `now`, best first.
    std::optional<std::vector<Entry>> Top(const std::string& board, Scope scope, int limit, std::int64_t now);
    std::optional<Standing> StandingOf(const std::string& board, Scope scope, const std::string& playerId,
                                       std::int64_t now);

private:
    ServerDatabase& db_;
    GroupCommit writes_;
};

}  // namespace kav::server
