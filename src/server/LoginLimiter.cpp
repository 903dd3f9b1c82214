#include "server/LoginLimiter.h"

#include <span>

#include "platform/base/Log.h"
#include "server/Secrets.h"
#include "server/Transaction.h"

namespace kav::server {

namespace {

constexpr std::string_view NAME_PURPOSE = "kavrona login name";
constexpr std::string_view ADDRESS_PURPOSE = "kavrona login address";

std::span<const std::uint8_t> Bytes(const Secrets::Hash& hash) { return {hash.data(), hash.size()}; }

// Tries of `key` since `since`; -1 when the query failed.
std::int64_t TriesSince(SqlConnection& db, const Secrets::Hash& key, std::int64_t since) {
    SqlStatement count(db, "SELECT COUNT(*) FROM login_tries WHERE key = ? AND at > ?");
    count.BindBlob(1, Bytes(key));
    count.BindInt(2, since);
    if (!count.Step()) return -1;
    return count.ColumnInt(0);
}

bool Record(SqlConnection& db, const Secrets::Hash& key, std::int64_t now) {
    SqlStatement add(db, "INSERT INTO login_tries (key, at) VALUES (?, ?)");
    add.BindBlob(1, Bytes(key));
    add.BindInt(2, now);
    return add.Run();
}

// On PostgreSQL tries of one name or address on other servers wait until
// this one is counted (the lock goes with the transaction); on SQLite the
// write lock does that. Taken in one order, so two tries never wait on
// each other.
bool SerialiseTries(SqlConnection& db, const Secrets::Hash& name, const Secrets::Hash& from) {
    if (db.Kind() == SqlKind::Sqlite) return true;
    SqlStatement lock(db, "SELECT pg_advisory_xact_lock(k) FROM "
                          "(VALUES (hashtext(encode(CAST(?1 AS BYTEA), 'hex'))), "
                          "(hashtext(encode(CAST(?2 AS BYTEA), 'hex')))) AS keys(k) ORDER BY k");
    lock.BindBlob(1, Bytes(name));
    lock.BindBlob(2, Bytes(from));
    return lock.Run();
}

}  // namespace

LoginLimiter::Verdict LoginLimiter::Try(const std::string& nameKey, const std::string& address, std::int64_t now) {
    const Secrets::Hash name = Secrets::HashOf(NAME_PURPOSE, nameKey);
    const Secrets::Hash from = Secrets::HashOf(ADDRESS_PURPOSE, address);
    const std::int64_t since = now - WINDOW_SECONDS;

    Verdict verdict = Verdict::Failed;
    const bool counted = Writes::InTransaction(db_, [&](SqlConnection& db) {
        verdict = Verdict::Failed;
        if (!SerialiseTries(db, name, from)) return false;
        // Tries older than the window count for nothing: they go as they pass.
        SqlStatement forget(db, "DELETE FROM login_tries WHERE at <= ?");
        forget.BindInt(1, since);
        const bool forgotten = forget.Run();
        const std::int64_t byName = forgotten ? TriesSince(db, name, since) : -1;
        const std::int64_t byAddress = byName >= 0 ? TriesSince(db, from, since) : -1;
        if (byAddress < 0) return false;
        if (byName >= NAME_TRIES || byAddress >= ADDRESS_TRIES) {
            verdict = Verdict::Refused;
            return false;
        }
        if (!Record(db, name, now) || !Record(db, from, now)) return false;
        verdict = Verdict::Allowed;
        return true;
    });
    if (verdict == Verdict::Allowed && !counted) verdict = Verdict::Failed;
    if (verdict == Verdict::Failed) Log::Error("Login: the try limits could not be read or counted");
    return verdict;
}

}  // namespace kav::server
