/*
 * Keeps one row per player and achievement holding the best percent reported so far. Report merges
 * a new value in a single statement under the write lock and returns what the row holds
 * afterwards; Of reads a player's rows back.
 */
#include "server/Achievements.h"

#include "platform/base/Log.h"

namespace kav::server {

std::optional<double> Achievements::Report(const std::string& playerId, const std::string& id, double percent,
                                           std::int64_t now) {
    auto lease = db_.Borrow();
    auto write = db_.WriteLock();
    // The comparison is done inside the upsert, so no separate read is needed. With 40 stored, a
    // report of 25 returns 40 and leaves the old time; a report of 60 stores 60 and `now`. An
    // equal report also keeps the old time.
    SqlStatement put(lease.Db(),
                     "INSERT INTO achievements (player_id, achievement_id, percent, updated) VALUES (?1, ?2, ?3, ?4) "
                     "ON CONFLICT(player_id, achievement_id) DO UPDATE SET "
                     "updated = CASE WHEN excluded.percent > achievements.percent THEN excluded.updated "
                     "ELSE achievements.updated END, "
                     "percent = CASE WHEN excluded.percent > achievements.percent THEN excluded.percent "
                     "ELSE achievements.percent END "
                     "RETURNING percent");
    put.BindText(1, playerId);
    put.BindText(2, id);
    put.BindDouble(3, percent);
    put.BindInt(4, now);
    std::optional<double> kept;
    if (put.Step()) kept = put.ColumnDouble(0);
    // RETURNING rows are written when the statement runs to its end.
    while (put.Step()) {
    }
    // A row may have been returned before a later step failed, so having `kept` alone does not
    // prove the write.
    if (!kept || put.Failed()) {
        Log::Error("Achievements: {} of {} could not be stored: {}", id, playerId, put.Reason());
        return std::nullopt;
    }
    return kept;
}

std::optional<std::vector<Achievements::Progress>> Achievements::Of(const std::string& playerId) {
    auto lease = db_.Borrow();
    SqlStatement read(lease.Db(),
                      "SELECT achievement_id, percent FROM achievements WHERE player_id = ? ORDER BY achievement_id");
    read.BindText(1, playerId);
    std::vector<Progress> all;
    while (read.Step()) all.push_back({std::string(read.ColumnText(0)), read.ColumnDouble(1)});
    // Drops the rows read before an error, so a partial list is not taken for the full one.
    if (read.Failed()) {
        Log::Error("Achievements: those of {} could not be read: {}", playerId, read.Reason());
        return std::nullopt;
    }
    return all;
}

}  // namespace kav::server
