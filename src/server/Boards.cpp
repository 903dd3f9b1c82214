#include "server/Boards.h"

#include <algorithm>

#include "platform/base/Log.h"
#include "server/ServerClock.h"
#include "server/Transaction.h"

namespace kav::server {

namespace {

/// The all-time scope's key; a week's key is the Unix time of its Monday,
/// never 0 (1970 began on a Thursday).
constexpr std::int64_t ALL_TIME = 0;

std::int64_t ScopeKey(Boards::Scope scope, std::int64_t now) {
    return scope == Boards::Scope::All ? ALL_TIME : ServerClock::WeekStart(now);
}

std::int64_t BoardNumber(const std::string& board) {
    return std::find(Boards::BOARD_IDS.begin(), Boards::BOARD_IDS.end(), board) - Boards::BOARD_IDS.begin();
}

// SQLite: keeps the better of the stored and the new value, counting a
// player new to the scope into its total: the best after it. Runs inside the
// group commit's transaction, under the write lock.
std::optional<std::int64_t> KeepBest(SqlConnection& db, std::int64_t board, std::int64_t scope,
                                     const std::string& playerId, std::int64_t value, std::int64_t now) {
    auto bind = [&](SqlStatement& statement) {
        statement.BindInt(1, board);
        statement.BindInt(2, scope);
        statement.BindText(3, playerId);
        statement.BindInt(4, value);
        statement.BindInt(5, now);
    };
    SqlStatement first(db, "INSERT INTO board_scores (board, scope, player_id, value, updated) "
                           "VALUES (?1, ?2, ?3, ?4, ?5) ON CONFLICT (board, scope, player_id) DO NOTHING");
    bind(first);
    if (!first.Run()) return std::nullopt;
    if (first.Changes() == 1) {
        SqlStatement count(db, "INSERT INTO board_totals (board, scope, total) VALUES (?, ?, 1) "
                               "ON CONFLICT(board, scope) DO UPDATE SET total = board_totals.total + 1");
        count.BindInt(1, board);
        count.BindInt(2, scope);
        if (!count.Run()) return std::nullopt;
        return value;
    }
    SqlStatement raise(db, "UPDATE board_scores SET value = ?4, updated = ?5 "
                           "WHERE board = ?1 AND scope = ?2 AND player_id = ?3 AND value < ?4 RETURNING value");
    bind(raise);
    if (raise.Step()) {
        // RETURNING rows are written when the statement runs to its end.
        raise.Run();
        return raise.Failed() ? std::nullopt : std::optional<std::int64_t>(value);
    }
    if (raise.Failed()) return std::nullopt;
    SqlStatement stored(db, "SELECT value FROM board_scores WHERE board = ? AND scope = ? AND player_id = ?");
    stored.BindInt(1, board);
    stored.BindInt(2, scope);
    stored.BindText(3, playerId);
    if (!stored.Step()) return std::nullopt;
    return stored.ColumnInt(0);
}

// PostgreSQL: both scopes in one statement, atomic on its own, so a post is
// one round trip. The upsert keeps the greater value and returns the best
// after it per scope, read from the row as it is now (a racing instance's
// raise included). A row the statement inserted (xmax 0: no transaction
// updated or locked it) is a player new to the scope, counted into the total
// in the same statement; a racing first post of the same player waits on the
// row's lock and takes the update, so the player is counted once.
constexpr const char* POST_BOTH_SCOPES =
    "WITH posted AS ("
    "INSERT INTO board_scores AS s (board, scope, player_id, value, updated) "
    "VALUES (?1, 0, ?3, ?4, ?5), (?1, ?2, ?3, ?4, ?5) "
    "ON CONFLICT (board, scope, player_id) DO UPDATE SET value = GREATEST(s.value, excluded.value), "
    "updated = CASE WHEN excluded.value > s.value THEN excluded.updated ELSE s.updated END "
    "RETURNING s.board, s.scope, s.value, (s.xmax = 0) AS fresh), "
    "counted AS (INSERT INTO board_totals (board, scope, total) SELECT board, scope, 1 FROM posted WHERE fresh "
    "ON CONFLICT (board, scope) DO UPDATE SET total = board_totals.total + 1) "
    "SELECT scope, value FROM posted";

bool KeepBestOfBoth(SqlConnection& db, std::int64_t board, const std::string& playerId, std::int64_t value,
                    std::int64_t now, Boards::Best& best) {
    static_assert(ALL_TIME == 0, "POST_BOTH_SCOPES writes the all-time scope as 0");
    SqlStatement post(db, POST_BOTH_SCOPES);
    post.BindInt(1, board);
    post.BindInt(2, ServerClock::WeekStart(now));
    post.BindText(3, playerId);
    post.BindInt(4, value);
    post.BindInt(5, now);
    int rows = 0;
    while (post.Step()) {
        (post.ColumnInt(0) == ALL_TIME ? best.allTime : best.week) = post.ColumnInt(1);
        ++rows;
    }
    return !post.Failed() && rows == 2;
}

}  // namespace

bool Boards::IsBoard(std::string_view board) {
    return std::find(BOARD_IDS.begin(), BOARD_IDS.end(), board) != BOARD_IDS.end();
}

std::optional<Boards::Scope> Boards::ScopeNamed(std::string_view name) {
    if (name == "all") return Scope::All;
    if (name == "week") return Scope::Week;
    return std::nullopt;
}

std::optional<Boards::Best> Boards::Post(const std::string& board, const std::string& playerId, std::int64_t value,
                                         std::int64_t now) {
    Best best;
    // SQLite: concurrent posts share one transaction, a commit per post would
    // make the write lock the limit of the posting rate. PostgreSQL groups
    // the commits of concurrent statements itself.
    const std::int64_t number = BoardNumber(board);
    const bool stored =
        db_.Kind() == SqlKind::Postgres
            ? Writes::OneStatement(
                  db_, [&](SqlConnection& db) { return KeepBestOfBoth(db, number, playerId, value, now, best); })
            : writes_.Run([&](SqlConnection& db) {
                  auto allTime = KeepBest(db, number, ALL_TIME, playerId, value, now);
                  auto week = KeepBest(db, number, ServerClock::WeekStart(now), playerId, value, now);
                  if (!allTime || !week) return false;
                  best = {*allTime, *week};
                  return true;
              });
    if (!stored) {
        Log::Error("Boards: the score of {} on {} could not be stored", playerId, board);
        return std::nullopt;
    }
    return best;
}

std::optional<std::vector<Boards::Entry>> Boards::Top(const std::string& board, Scope scope, int limit,
                                                      std::int64_t now) {
    return db_.Reading([&](SqlConnection& db) -> std::optional<std::vector<Entry>> {
        SqlStatement read(db,
                          "SELECT s.player_id, (SELECT n.name FROM player_names n WHERE n.player_id = s.player_id), "
                          "s.value FROM board_scores s "
                          "WHERE s.board = ?1 AND s.scope = ?2 ORDER BY s.value DESC, s.updated, s.player_id LIMIT ?3");
        read.BindInt(1, BoardNumber(board));
        read.BindInt(2, ScopeKey(scope, now));
        read.BindInt(3, limit);
        std::vector<Entry> entries;
        while (read.Step()) {
            Entry entry{static_cast<std::int64_t>(entries.size()) + 1, std::string(read.ColumnText(0)),
                        std::string(read.ColumnText(1)), read.ColumnInt(2)};
            // The list starts at the top, so an entry equal to the one before
            // shares its rank and a lower one's rank is its place.
            if (!entries.empty() && entries.back().value == entry.value) entry.rank = entries.back().rank;
            entries.push_back(std::move(entry));
        }
        if (read.Failed()) {
            Log::Error("Boards: {} could not be read: {}", board, read.Reason());
            return std::nullopt;
        }
        return entries;
    });
}

std::optional<Boards::Standing> Boards::StandingOf(const std::string& board, Scope scope, const std::string& playerId,
                                                   std::int64_t now) {
    const std::int64_t key = ScopeKey(scope, now);
    return db_.Reading([&](SqlConnection& db) -> std::optional<Standing> {
        Standing standing;
        SqlStatement mine(db, "SELECT value FROM board_scores WHERE board = ? AND scope = ? AND player_id = ?");
        mine.BindInt(1, BoardNumber(board));
        mine.BindInt(2, key);
        mine.BindText(3, playerId);
        const bool scored = mine.Step();
        if (scored) standing.value = mine.ColumnInt(0);
        SqlStatement count(db,
                           "SELECT (SELECT COUNT(*) FROM board_scores WHERE board = ?1 AND scope = ?2 AND value > ?3), "
                           "(SELECT COALESCE(MAX(total), 0) FROM board_totals WHERE board = ?1 AND scope = ?2)");
        count.BindInt(1, BoardNumber(board));
        count.BindInt(2, key);
        count.BindInt(3, standing.value);
        if (mine.Failed() || !count.Step()) {
            Log::Error("Boards: the standing on {} could not be read: {}", board,
                       mine.Failed() ? mine.Reason() : count.Reason());
            return std::nullopt;
        }
        if (scored) standing.rank = count.ColumnInt(0) + 1;
        standing.total = count.ColumnInt(1);
        return standing;
    });
}

}  // namespace kav::server
