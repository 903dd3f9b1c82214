#include "server/LoginLimiter.h"

#include <span>

#include "platform/base/Log.h"
#include "platform/base/SqliteStatement.h"
#include "server/Secrets.h"
#include "server/Transaction.h"

namespace kav::server {

namespace {

constexpr std::string_view NAME_PURPOSE = "kavrona login name";
constexpr std::string_view ADDRESS_PURPOSE = "kavrona login address";

std::span<const std::uint8_t> Bytes(const Secrets::Hash& hash) { return {hash.data(), hash.size()}; }

// Tries of `key` since `since`; -1 when the query failed.
std::int64_t TriesSince(sqlite3* db, const Secrets::Hash& key, std::int64_t since) {
    SqliteStatement count(db, "SELECT COUNT(*) FROM login_tries WHERE key = ? AND at > ?");
    count.BindBlob(1, Bytes(key));
    count.BindInt(2, since);
    if (!count.Step()) return -1;
    return count.ColumnInt(0);
}

bool Record(sqlite3* db, const Secrets::Hash& key, std::int64_t now) {
    SqliteStatement add(db, "INSERT INTO login_tries (key, at) VALUES (?, ?)");
    add.BindBlob(1, Bytes(key));
    add.BindInt(2, now);
    return add.Run();
}

}  // namespace

LoginLimiter::Verdict LoginLimiter::Try(const std::string& nameKey, const std::string& address, std::int64_t now) {
    const Secrets::Hash name = Secrets::HashOf(NAME_PURPOSE, nameKey);
    const Secrets::Hash from = Secrets::HashOf(ADDRESS_PURPOSE, address);
    const std::int64_t since = now - WINDOW_SECONDS;

    auto lease = db_.Borrow();
    auto write = db_.WriteLock();
    Transaction transaction(lease.Handle());
    if (!transaction.Began()) {
        Log::Error("Login: cannot start a transaction for the try limits");
        return Verdict::Failed;
    }
    // Tries older than the window count for nothing: they go as they pass.
    SqliteStatement forget(lease.Handle(), "DELETE FROM login_tries WHERE at <= ?");
    forget.BindInt(1, since);
    const bool forgotten = forget.Run();
    const std::int64_t byName = TriesSince(lease.Handle(), name, since);
    const std::int64_t byAddress = TriesSince(lease.Handle(), from, since);
    if (!forgotten || byName < 0 || byAddress < 0) {
        Log::Error("Login: the try limits could not be read");
        return Verdict::Failed;
    }
    if (byName >= NAME_TRIES || byAddress >= ADDRESS_TRIES) return Verdict::Refused;
    if (!Record(lease.Handle(), name, now) || !Record(lease.Handle(), from, now) || !transaction.Commit()) {
        Log::Error("Login: the try could not be counted");
        return Verdict::Failed;
    }
    return Verdict::Allowed;
}

}  // namespace kav::server
