/*
 * Keeps the profile fields and the level score of a player in one social_profiles row. Either
 * writer may create that row, so readers must expect the other's columns to be unset, and Of works
 * out the fallbacks at read time instead of storing them. Both writers borrow a connection first
 * and take the write lock second; with mixed orders, a thread holding the lock could wait for a
 * connection whose holder waits for the lock.
 */
#include "server/SocialProfiles.h"

#include "platform/base/Log.h"

namespace kav::server {

namespace {

// An empty string counts as set and is bound as text, so it overwrites; only an absent value
// becomes NULL.
void BindIfSet(SqlStatement& statement, int index, const std::optional<std::string>& value) {
    // NULL keeps the stored value.
    if (value) statement.BindText(index, *value);
    else statement.BindNull(index);
}

}  // namespace

std::optional<SocialProfile> SocialProfiles::Of(const std::string& playerId) {
    auto lease = db_.Borrow();
    // Starting from players gives a row even when all three joined tables have none. NULLIF turns
    // a stored '' into NULL so that the fallback goes on: first_name '' with the account name
    // "Ann" reads as "Ann".
    SqlStatement read(lease.Db(),
                      "SELECT COALESCE(NULLIF(s.first_name, ''), a.name, p.name, ''), COALESCE(s.last_name, ''), "
                      "COALESCE(NULLIF(s.name, ''), a.name, p.name, ''), COALESCE(NULLIF(s.locale, ''), ?2), "
                      "COALESCE(s.gender, '') "
                      "FROM players pl "
                      "LEFT JOIN social_profiles s ON s.player_id = pl.player_id "
                      "LEFT JOIN accounts a ON a.player_id = pl.player_id "
                      "LEFT JOIN profiles p ON p.player_id = pl.player_id "
                      "WHERE pl.player_id = ?1");
    read.BindText(1, playerId);
    read.BindText(2, DEFAULT_LOCALE);
    // A playerId that is not in players gives no row and ends here too.
    if (!read.Step()) {
        Log::Error("Me: the profile of {} could not be read: {}", playerId, read.Reason());
        return std::nullopt;
    }
    return SocialProfile{std::string(read.ColumnText(0)), std::string(read.ColumnText(1)),
                         std::string(read.ColumnText(2)), std::string(read.ColumnText(3)),
                         std::string(read.ColumnText(4))};
}

bool SocialProfiles::Change(const std::string& playerId, const SocialProfileChange& change, std::int64_t now) {
    auto lease = db_.Borrow();
    auto write = db_.WriteLock();
    // On a conflict COALESCE takes the parameter, or the stored column where the parameter is
    // NULL. A change with just the locale "fr_FR" leaves names and gender alone, yet still moves
    // updated to now.
    SqlStatement put(lease.Db(),
                     "INSERT INTO social_profiles (player_id, first_name, last_name, name, locale, gender, updated) "
                     "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7) "
                     "ON CONFLICT(player_id) DO UPDATE SET first_name = COALESCE(?2, social_profiles.first_name), "
                     "last_name = COALESCE(?3, social_profiles.last_name), name = COALESCE(?4, social_profiles.name), "
                     "locale = COALESCE(?5, social_profiles.locale), gender = COALESCE(?6, social_profiles.gender), updated = ?7");
    put.BindText(1, playerId);
    BindIfSet(put, 2, change.firstName);
    BindIfSet(put, 3, change.lastName);
    BindIfSet(put, 4, change.name);
    BindIfSet(put, 5, change.locale);
    BindIfSet(put, 6, change.gender);
    put.BindInt(7, now);
    if (!put.Run()) {
        Log::Error("Me: the profile of {} could not be stored: {}", playerId, put.Reason());
        return false;
    }
    return true;
}

// The last score posted wins, not the highest: 900 followed by 300 leaves 300. The profile fields
// of an existing row are not touched.
bool SocialProfiles::SetLevelScore(const std::string& playerId, std::int64_t score, std::int64_t now) {
    auto lease = db_.Borrow();
    auto write = db_.WriteLock();
    SqlStatement put(lease.Db(),
                     "INSERT INTO social_profiles (player_id, level_score, updated) VALUES (?1, ?2, ?3) "
                     "ON CONFLICT(player_id) DO UPDATE SET level_score = ?2, updated = ?3");
    put.BindText(1, playerId);
    put.BindInt(2, score);
    put.BindInt(3, now);
    if (!put.Run()) {
        Log::Error("Scores: the level score of {} could not be stored: {}", playerId, put.Reason());
        return false;
    }
    return true;
}

std::optional<std::int64_t> SocialProfiles::LevelScore(const std::string& playerId) {
    auto lease = db_.Borrow();
    // The NOT NULL test makes a row that Change created, with no score yet, read like a missing
    // row.
    SqlStatement read(lease.Db(),
                      "SELECT level_score FROM social_profiles WHERE player_id = ? AND level_score IS NOT NULL");
    read.BindText(1, playerId);
    if (!read.Step()) return std::nullopt;
    return read.ColumnInt(0);
}

}  // namespace kav::server
