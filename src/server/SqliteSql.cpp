// The storage interface over SQLite: a connection of platform/base, opened
// the way the server's file wants it (write-ahead log, synchronous=NORMAL,
// foreign keys, a busy timeout), and its statements.

#include <memory>

#include "platform/base/SqliteConnection.h"
#include "platform/base/SqliteStatement.h"
#include "server/Sql.h"

namespace kav::server {

namespace {

// Adapts one prepared SQLite statement to SqlCursor. It is built on the raw handle of a SqliteSql
// and does not keep that connection alive, so it must be destroyed first.
class SqliteCursor final : public SqlCursor {
public:
    SqliteCursor(sqlite3* db, const char* sql) : statement_(db, sql) {}

    bool Ok() const override { return statement_.Ok(); }
    void BindBlob(int index, std::span<const std::uint8_t> bytes) override { statement_.BindBlob(index, bytes); }
    void BindText(int index, std::string_view text) override { statement_.BindText(index, text); }
    void BindInt(int index, std::int64_t value) override { statement_.BindInt(index, value); }
    void BindDouble(int index, double value) override { statement_.BindDouble(index, value); }
    void BindNull(int index) override { statement_.BindNull(index); }
    bool Step() override { return statement_.Step(); }
    // Sorts a failure by what the caller can do about it. A duplicate key gives Constraint, which
    // running again would not cure; a lock held elsewhere gives Retry, which lets the whole
    // transaction run again. Broken is never reported from here.
    SqlFailure Failure() const override {
        if (!statement_.Failed()) return SqlFailure::None;
        if (statement_.FailedOnConstraint()) return SqlFailure::Constraint;
        if (statement_.FailedOnLock()) return SqlFailure::Retry;
        return SqlFailure::Other;
    }
    std::string Reason() const override { return statement_.Message(); }
    std::int64_t Changes() const override { return statement_.Changes(); }
    void Reset() override { statement_.Reset(); }
    std::span<const std::uint8_t> ColumnBlob(int column) const override { return statement_.ColumnBlob(column); }
    // This is a view of the current row, not a copy; take a std::string before the next Step or
    // Reset.
    std::string_view ColumnText(int column) const override { return statement_.ColumnText(column); }
    std::int64_t ColumnInt(int column) const override { return statement_.ColumnInt(column); }
    double ColumnDouble(int column) const override { return statement_.ColumnDouble(column); }
    bool ColumnIsNull(int column) const override { return statement_.ColumnIsNull(column); }

private:
    SqliteStatement statement_;
};

// Owns the SQLite connection and makes the cursors that run on it. Open is not part of
// SqlConnection, so it has to succeed before the object is handed out as one; OpenSqlite sees to
// that.
class SqliteSql final : public SqlConnection {
public:
    bool Open(const std::string& path) { return connection_.Open(path); }

    SqlKind Kind() const override { return SqlKind::Sqlite; }
    bool Exec(const std::string& sql) override { return connection_.Exec(sql); }
    std::string LastError() const override { return connection_.LastError(); }
    bool Usable() const override { return connection_.IsOpen(); }
    // The result is not null even when the SQL does not compile. The failure shows through the
    // cursor's Ok(), which SqlStatement checks on construction and notes on the connection.
    std::unique_ptr<SqlCursor> Prepare(const char* sql) override {
        return std::make_unique<SqliteCursor>(connection_.Handle(), sql);
    }

private:
    SqliteConnection connection_;
};

}  // namespace

// `error` is written only on failure, and the reason is copied out before the return destroys the
// connection that holds it.
std::unique_ptr<SqlConnection> OpenSqlite(const std::string& path, std::string& error) {
    auto connection = std::make_unique<SqliteSql>();
    if (!connection->Open(path)) {
        error = connection->LastError();
        return nullptr;
    }
    return connection;
}

}  // namespace kav::server
