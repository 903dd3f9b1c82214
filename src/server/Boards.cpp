#include "server/Boards.h"

#include <algorithm>

#include "platform/base/Log.h"
#include "platform/base/SqliteStatement.h"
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

// Keeps the better of the stored and the new value; the best after it.
std::optional<std::int64_t> KeepBest(sqlite3* db, const std::string& board, std::int64_t scope,
                                     const std::string& playerId, std::int64_t value, std::int64_t now) {
    SqliteStatement put(db,
                        "INSERT INTO board_scores (board, scope, player_id, value, updated) VALUES (?1, ?2, ?3, ?4, ?5) "
                        "ON CONFLICT(board, scope, player_id) DO UPDATE SET "
                        "updated = CASE WHEN excluded.value > value THEN excluded.updated ELSE updated END, "
                        "value = MAX(value, excluded.value) "
                        "RETURNING value");
    put.BindText(1, board);
    put.BindInt(2, scope);
    put.BindText(3, playerId);
    put.BindInt(4, value);
    put.BindInt(5, now);
    if (!put.Step()) return std::nullopt;
    std::int64_t best = put.ColumnInt(0);
    // RETURNING rows are written when the statement runs to its end.
    while (put.Step()) {
    }
    if (put.Failed()) return std::nullopt;
    return best;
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
    auto lease = db_.Borrow();
    auto write = db_.WriteLock();
    Transaction transaction(lease.Handle());
    std::optional<std::int64_t> allTime, week;
    if (transaction.Began()) {
        allTime = KeepBest(lease.Handle(), board, ALL_TIME, playerId, value, now);
        week = KeepBest(lease.Handle(), board, ServerClock::WeekStart(now), playerId, value, now);
    }
    if (!allTime || !week || !transaction.Commit()) {
        Log::Error("Boards: the score of {} on {} could not be stored", playerId, board);
        return std::nullopt;
    }
    return Best{*allTime, *week};
}

std::optional<std::vector<Boards::Entry>> Boards::Top(const std::string& board, Scope scope, int limit,
                                                      std::int64_t now) {
    auto lease = db_.Borrow();
    SqliteStatement read(lease.Handle(),
                         "SELECT s.player_id, n.name, s.value FROM board_scores s "
                         "JOIN player_names n ON n.player_id = s.player_id "
                         "WHERE s.board = ?1 AND s.scope = ?2 ORDER BY s.value DESC, s.updated, s.player_id LIMIT ?3");
    read.BindText(1, board);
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
    if (!read.Ok() || read.Failed()) {
        Log::Error("Boards: {} could not be read (code {})", board, read.ResultCode());
        return std::nullopt;
    }
    return entries;
}

std::optional<Boards::Standing> Boards::StandingOf(const std::string& board, Scope scope, const std::string& playerId,
                                                   std::int64_t now) {
    const std::int64_t key = ScopeKey(scope, now);
    auto lease = db_.Borrow();
    Standing standing;
    SqliteStatement mine(lease.Handle(), "SELECT value FROM board_scores WHERE board = ? AND scope = ? AND player_id = ?");
    mine.BindText(1, board);
    mine.BindInt(2, key);
    mine.BindText(3, playerId);
    const bool scored = mine.Step();
    if (scored) standing.value = mine.ColumnInt(0);
    SqliteStatement count(lease.Handle(),
                          "SELECT (SELECT COUNT(*) FROM board_scores WHERE board = ?1 AND scope = ?2 AND value > ?3), "
                          "(SELECT COUNT(*) FROM board_scores WHERE board = ?1 AND scope = ?2)");
    count.BindText(1, board);
    count.BindInt(2, key);
    count.BindInt(3, standing.value);
    if (mine.Failed() || !count.Step()) {
        Log::Error("Boards: the standing on {} could not be read (code {})", board, count.ResultCode());
        return std::nullopt;
    }
    if (scored) standing.rank = count.ColumnInt(0) + 1;
    standing.total = count.ColumnInt(1);
    return standing;
}

}  // namespace kav::server
