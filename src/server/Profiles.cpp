#include "server/Profiles.h"

#include <ctime>

#include "platform/base/Log.h"
#include "platform/base/SqliteStatement.h"

namespace kav::server {

bool Profiles::Store(const std::string& playerId, const Profile& profile) {
    auto lease = db_.Borrow();
    auto write = db_.WriteLock();
    SqliteStatement put(lease.Handle(),
                        "INSERT INTO profiles (player_id, user_id, name, level, race_index, egg_index, updated) "
                        "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7) "
                        "ON CONFLICT(player_id) DO UPDATE SET user_id = ?2, name = ?3, level = ?4, "
                        "race_index = ?5, egg_index = ?6, updated = ?7");
    put.BindText(1, playerId);
    put.BindText(2, profile.userId.empty() ? playerId : profile.userId);
    put.BindText(3, profile.name);
    put.BindInt(4, profile.level);
    put.BindInt(5, profile.raceIndex);
    put.BindInt(6, profile.eggIndex);
    put.BindInt(7, std::time(nullptr));
    if (!put.Run()) {
        Log::Error("UserData: cannot store the profile of {} (code {})", playerId, put.ResultCode());
        return false;
    }
    return true;
}

std::vector<Profile> Profiles::Between(std::int64_t lowest, std::int64_t highest, int limit,
                                       const std::string& callerId, bool& ok) {
    auto lease = db_.Borrow();
    // random() orders the matches afresh for every request; SQLite keeps only
    // the best `limit` while it scans the level index, so this stays cheap.
    SqliteStatement find(lease.Handle(),
                         "SELECT user_id, name, level, race_index, egg_index FROM profiles "
                         "WHERE level BETWEEN ?1 AND ?2 AND player_id <> ?3 ORDER BY random() LIMIT ?4");
    find.BindInt(1, lowest);
    find.BindInt(2, highest);
    find.BindText(3, callerId);
    find.BindInt(4, limit);
    std::vector<Profile> found;
    while (find.Step())
        found.push_back({std::string(find.ColumnText(0)), std::string(find.ColumnText(1)), find.ColumnInt(2),
                         find.ColumnInt(3), find.ColumnInt(4)});
    ok = find.Ok() && !find.Failed();
    if (!ok) {
        Log::Error("GetPlayers: the query failed (code {})", find.ResultCode());
        found.clear();
    }
    return found;
}

std::optional<std::string> Profiles::PlayerListedAs(const std::string& userId) {
    auto lease = db_.Borrow();
    SqliteStatement find(lease.Handle(), "SELECT player_id FROM profiles WHERE user_id = ? LIMIT 1");
    find.BindText(1, userId);
    if (!find.Step()) return std::nullopt;
    return std::string(find.ColumnText(0));
}

}  // namespace kav::server
