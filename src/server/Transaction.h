#pragma once
// Transaction: a write transaction on a leased connection (BEGIN IMMEDIATE on
// SQLite, BEGIN on PostgreSQL), rolled back when it goes out of scope without
// Commit. On SQLite hold the database's write lock around it.
//
// Writes: runs a write in a transaction of its own, again from its start when
// the database gave it up for another one (SqlFailure::Retry: a deadlock, a
// serialization failure, SQLite's lock held by another process); or a write
// that is one statement, atomic by itself, without BEGIN and COMMIT.

#include <functional>

#include "server/ServerDatabase.h"
#include "server/Sql.h"

namespace kav::server {

class Transaction {
public:
    explicit Transaction(SqlConnection& db) : db_(db) {
        open_ = SqlStatement(db_, db_.Kind() == SqlKind::Sqlite ? "BEGIN IMMEDIATE" : "BEGIN").Run();
    }
    ~Transaction() {
        if (open_) SqlStatement(db_, "ROLLBACK").Run();
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    /// false when BEGIN failed: nothing may be written.
    bool Began() const { return open_; }
    /// true when the changes are stored; false (rolled back) otherwise.
    bool Commit() {
        if (!open_) return false;
        open_ = false;
        if (SqlStatement(db_, "COMMIT").Run()) return true;
        SqlStatement(db_, "ROLLBACK").Run();
        return false;
    }

private:
    SqlConnection& db_;
    bool open_ = false;
};

namespace Writes {

/// Runs of a write in all before it counts as failed.
constexpr int MAX_TRIES = 5;

/// A write inside its transaction; false rolls it back.
using Write = std::function<bool(SqlConnection& db)>;

/// Runs `write` in a transaction of its own on a leased connection to the
/// primary (under the write lock on SQLite), up to MAX_TRIES times while it
/// fails with SqlFailure::Retry. `write` must leave its results alone until
/// it succeeds, or set them afresh on each run. true when it was committed.
bool InTransaction(ServerDatabase& database, const Write& write);

/// Runs `write`, a single statement that is atomic on its own, on a leased
/// connection to the primary with no transaction around it (two round trips
/// fewer than InTransaction), retried as InTransaction retries.
bool OneStatement(ServerDatabase& database, const Write& write);

}  // namespace Writes

}  // namespace kav::server
