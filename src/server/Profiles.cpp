#include "server/Profiles.h"

#include <algorithm>
#include <ctime>
#include <random>

#include "platform/base/Log.h"

namespace kav::server {

namespace {

// Two steps, so a request never sorts every match: the row ids of the matches
// come from the level index alone, a random few of them are drawn here, and
// only those rows are read. ORDER BY random() read and sorted every matching
// row (a thousand on a grown server) for each request. Empty when a query
// failed (logged).
std::optional<std::vector<Profile>> Draw(SqlConnection& db, std::int64_t lowest, std::int64_t highest, int limit,
                                         const std::string& callerId) {
    std::vector<std::int64_t> rows;
    {
        SqlStatement matches(db, "SELECT rowid FROM profiles WHERE level BETWEEN ?1 AND ?2");
        matches.BindInt(1, lowest);
        matches.BindInt(2, highest);
        while (matches.Step()) rows.push_back(matches.ColumnInt(0));
        if (matches.Failed()) {
            Log::Error("GetPlayers: the query failed: {}", matches.Reason());
            return std::nullopt;
        }
    }
    // PostgreSQL reads the drawn rows a batch at a time (one round trip for
    // as many as are still wanted, and one more: it may be the caller's);
    // SQLite, in process, one at a time.
    const bool batched = db.Kind() == SqlKind::Postgres;
    SqlStatement read(db, batched ? "SELECT user_id, name, level, race_index, egg_index, player_id FROM profiles "
                                    "WHERE rowid = ANY(CAST(?1 AS BIGINT[])) AND level BETWEEN ?2 AND ?3"
                                  : "SELECT user_id, name, level, race_index, egg_index, player_id FROM profiles "
                                    "WHERE rowid = ?1 AND level BETWEEN ?2 AND ?3");
    const std::size_t wanted = static_cast<std::size_t>(limit);
    std::vector<Profile> found;
    bool ok = read.Ok();
    // A partial shuffle: each drawn row is a fresh random pick of those left.
    thread_local std::mt19937_64 random{std::random_device{}()};
    for (std::size_t drawn = 0; ok && drawn < rows.size() && found.size() < wanted;) {
        const std::size_t end = std::min(rows.size(), drawn + (batched ? wanted - found.size() + 1 : 1));
        std::string ids = "{";
        for (; drawn < end; ++drawn) {
            std::swap(rows[drawn], rows[std::uniform_int_distribution<std::size_t>(drawn, rows.size() - 1)(random)]);
            if (ids.size() > 1) ids += ',';
            ids += std::to_string(rows[drawn]);
        }
        read.Reset();
        if (batched) read.BindText(1, ids + "}");
        else read.BindInt(1, rows[drawn - 1]);
        read.BindInt(2, lowest);
        read.BindInt(3, highest);
        // A row changed since the first step (a new level) is passed over.
        while (found.size() < wanted && read.Step())
            if (read.ColumnText(5) != callerId)
                found.push_back({std::string(read.ColumnText(0)), std::string(read.ColumnText(1)), read.ColumnInt(2),
                                 read.ColumnInt(3), read.ColumnInt(4)});
        ok = !read.Failed();
    }
    // A batch comes back in the database's order, not the draw's.
    std::shuffle(found.begin(), found.end(), random);
    if (!ok) {
        Log::Error("GetPlayers: the query failed: {}", read.Reason());
        return std::nullopt;
    }
    return found;
}

}  // namespace

bool Profiles::Store(const std::string& playerId, const Profile& profile) {
    auto lease = db_.Borrow();
    auto write = db_.WriteLock();
    SqlStatement put(lease.Db(),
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
        Log::Error("UserData: cannot store the profile of {}: {}", playerId, put.Reason());
        return false;
    }
    return true;
}

std::vector<Profile> Profiles::Between(std::int64_t lowest, std::int64_t highest, int limit,
                                       const std::string& callerId, bool& ok) {
    auto found = db_.Reading([&](SqlConnection& db) { return Draw(db, lowest, highest, limit, callerId); });
    ok = found.has_value();
    return found ? *found : std::vector<Profile>{};
}

std::optional<std::string> Profiles::PlayerListedAs(const std::string& userId) {
    auto lease = db_.Borrow();
    SqlStatement find(lease.Db(), "SELECT player_id FROM profiles WHERE user_id = ? LIMIT 1");
    find.BindText(1, userId);
    if (!find.Step()) return std::nullopt;
    return std::string(find.ColumnText(0));
}

}  // namespace kav::server
