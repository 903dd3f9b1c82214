#pragma once
// Transaction: BEGIN IMMEDIATE on a leased connection, rolled back when it
// goes out of scope without Commit. Hold the database's write lock around it.

#include "platform/base/SqliteStatement.h"

namespace kav::server {

class Transaction {
public:
    explicit Transaction(sqlite3* db) : db_(db) { open_ = SqliteStatement(db_, "BEGIN IMMEDIATE").Run(); }
    ~Transaction() {
        if (open_) SqliteStatement(db_, "ROLLBACK").Run();
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    /// false when BEGIN failed: nothing may be written.
    bool Began() const { return open_; }
    /// true when the changes are stored; false (rolled back) otherwise.
    bool Commit() {
        if (!open_) return false;
        open_ = false;
        if (SqliteStatement(db_, "COMMIT").Run()) return true;
        SqliteStatement(db_, "ROLLBACK").Run();
        return false;
    }

private:
    sqlite3* db_;
    bool open_ = false;
};

}  // namespace kav::server
