#pragma once
// The server's one storage interface: a connection to its database and the
// statements run on it, the same for SQLite (one file, the default) and for
// PostgreSQL (a database server that any number of instances share).
//
// SQL is written once, in the dialect both understand: parameters as `?` or
// `?N` (PostgreSQL connections rewrite them to `$N`), ON CONFLICT upserts,
// RETURNING, COALESCE, CAST(? AS BIGINT) where a parameter's type cannot be
// told from its place. Where the two must differ (schema types, how a write
// transaction begins) the code asks Kind().
//
// A connection is used by one thread at a time (ServerDatabase lends them
// out one per request); a statement must not outlive its connection.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace kav::server {

enum class SqlKind { Sqlite, Postgres };

/// Why a statement failed, in the terms a store decides on.
enum class SqlFailure {
    None,
    /// A unique, foreign key, not-null or check constraint refused the row.
    Constraint,
    /// The database gave up on the transaction to let another one on
    /// (deadlock, serialization failure, busy): run it again from its start.
    Retry,
    /// The connection is lost; the pool opens a new one for the next lease.
    Broken,
    Other,
};

/// A prepared statement as each kind of connection runs it.
class SqlCursor {
public:
    virtual ~SqlCursor() = default;
    virtual bool Ok() const = 0;
    virtual void BindBlob(int index, std::span<const std::uint8_t> bytes) = 0;
    virtual void BindText(int index, std::string_view text) = 0;
    virtual void BindInt(int index, std::int64_t value) = 0;
    virtual void BindDouble(int index, double value) = 0;
    virtual void BindNull(int index) = 0;
    virtual bool Step() = 0;
    virtual SqlFailure Failure() const = 0;
    virtual std::string Reason() const = 0;
    virtual std::int64_t Changes() const = 0;
    virtual void Reset() = 0;
    virtual std::span<const std::uint8_t> ColumnBlob(int column) const = 0;
    virtual std::string_view ColumnText(int column) const = 0;
    virtual std::int64_t ColumnInt(int column) const = 0;
    virtual double ColumnDouble(int column) const = 0;
    virtual bool ColumnIsNull(int column) const = 0;
};

class SqlConnection {
public:
    virtual ~SqlConnection() = default;
    virtual SqlKind Kind() const = 0;
    /// Runs SQL without results (several statements allowed). false when it
    /// fails; the reason is in LastError().
    virtual bool Exec(const std::string& sql) = 0;
    virtual std::string LastError() const = 0;
    /// false once the connection is known to be lost.
    virtual bool Usable() const = 0;
    virtual std::unique_ptr<SqlCursor> Prepare(const char* sql) = 0;

    /// The first failure a statement met on this connection since
    /// ForgetFailures(): a transaction whose first failure is Retry is run again.
    SqlFailure FirstFailure() const { return firstFailure_; }
    void ForgetFailures() { firstFailure_ = SqlFailure::None; }
    void NoteFailure(SqlFailure failure) {
        if (firstFailure_ == SqlFailure::None) firstFailure_ = failure;
    }

private:
    SqlFailure firstFailure_ = SqlFailure::None;
};

/// A statement on a connection, closed when it goes out of scope.
class SqlStatement {
public:
    SqlStatement(SqlConnection& db, const char* sql) : db_(db), cursor_(db.Prepare(sql)) {
        if (!Ok()) db_.NoteFailure(Failure());
    }
    SqlStatement(const SqlStatement&) = delete;
    SqlStatement& operator=(const SqlStatement&) = delete;

    /// false when the statement could not be prepared.
    bool Ok() const { return cursor_ && cursor_->Ok(); }

    /// Parameters count from 1. The bound bytes are copied.
    void BindBlob(int index, std::span<const std::uint8_t> bytes) { cursor_->BindBlob(index, bytes); }
    void BindText(int index, std::string_view text) { cursor_->BindText(index, text); }
    void BindInt(int index, std::int64_t value) { cursor_->BindInt(index, value); }
    void BindDouble(int index, double value) { cursor_->BindDouble(index, value); }
    void BindNull(int index) { cursor_->BindNull(index); }

    /// Runs one step: true while a row is ready, false when done or failed
    /// (Failed() tells which).
    bool Step() {
        if (!Ok()) return false;
        if (cursor_->Step()) return true;
        if (cursor_->Failure() != SqlFailure::None) db_.NoteFailure(cursor_->Failure());
        return false;
    }
    bool Failed() const { return !Ok() || cursor_->Failure() != SqlFailure::None; }
    SqlFailure Failure() const {
        if (!cursor_) return SqlFailure::Other;
        const SqlFailure failure = cursor_->Failure();
        return failure == SqlFailure::None && !cursor_->Ok() ? SqlFailure::Other : failure;
    }
    /// The database's words for the failure, for the log.
    std::string Reason() const { return cursor_ ? cursor_->Reason() : "no statement"; }
    /// Runs a statement that returns no rows (or all of its rows); true on success.
    bool Run() {
        while (Step()) {
        }
        return !Failed();
    }
    /// Rows the statement inserted, changed or deleted, once it has run.
    std::int64_t Changes() const { return Ok() ? cursor_->Changes() : 0; }
    /// Ready to bind and run again.
    void Reset() {
        if (cursor_) cursor_->Reset();
    }

    /// Columns count from 0; valid while Step() returned true.
    std::span<const std::uint8_t> ColumnBlob(int column) const { return cursor_->ColumnBlob(column); }
    std::string_view ColumnText(int column) const { return cursor_->ColumnText(column); }
    std::int64_t ColumnInt(int column) const { return cursor_->ColumnInt(column); }
    double ColumnDouble(int column) const { return cursor_->ColumnDouble(column); }
    bool ColumnIsNull(int column) const { return cursor_->ColumnIsNull(column); }

private:
    SqlConnection& db_;
    std::unique_ptr<SqlCursor> cursor_;
};

/// Where the server keeps its rows: a `postgresql://` (or `postgres://`)
/// address names a PostgreSQL database, anything else a SQLite file.
struct SqlAddress {
    static bool IsPostgres(std::string_view address) {
        return address.starts_with("postgresql://") || address.starts_with("postgres://");
    }
};

/// A new connection to the PostgreSQL database at `url`; null (and the
/// reason in `error`, without the password) when it cannot be had.
std::unique_ptr<SqlConnection> OpenPostgres(const std::string& url, std::string& error);
/// A new connection to the SQLite file at `path` (created when missing).
std::unique_ptr<SqlConnection> OpenSqlite(const std::string& path, std::string& error);

}  // namespace kav::server
