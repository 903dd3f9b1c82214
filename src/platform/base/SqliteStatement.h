#pragma once
// A prepared statement of a SqliteFile or SqliteConnection, finalised when it goes out of scope.
// Used by one thread at a time, the one that holds its connection (the
// game's main thread, a server's request thread); must not outlive its file.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace kav {

class SqliteStatement {
public:
    SqliteStatement(sqlite3* db, const char* sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    /// false when the statement could not be prepared.
    bool Ok() const { return stmt_ != nullptr; }

    /// Parameters count from 1. The bound bytes are copied.
    void BindBlob(int index, std::span<const std::uint8_t> bytes);
    void BindText(int index, std::string_view text);
    void BindInt(int index, std::int64_t value);
    void BindDouble(int index, double value);
    void BindNull(int index);

    /// Runs one step: true while a row is ready, false when done or failed
    /// (Failed() tells which; ResultCode() gives SQLite's code).
    bool Step();
    bool Failed() const { return failed_; }
    int ResultCode() const { return code_; }
    /// Runs a statement that returns no rows; true on success.
    bool Run();
    void Reset();
    /// Rows the last run inserted, changed or deleted.
    std::int64_t Changes() const;
    /// SQLite's words for the last failure (empty when none).
    const std::string& Message() const { return message_; }
    /// Whether the last failure was a constraint's refusal, or SQLite
    /// giving up on a lock another connection held.
    bool FailedOnConstraint() const;
    bool FailedOnLock() const;

    /// Columns count from 0; valid while Step() returned true.
    std::span<const std::uint8_t> ColumnBlob(int column) const;
    std::string_view ColumnText(int column) const;
    std::int64_t ColumnInt(int column) const;
    double ColumnDouble(int column) const;
    /// SQLite's storage class (SQLITE_INTEGER, SQLITE_FLOAT, SQLITE_TEXT, …).
    int ColumnKind(int column) const;
    bool ColumnIsNull(int column) const;

private:
    sqlite3_stmt* stmt_ = nullptr;
    bool failed_ = false;
    int code_ = 0;
    std::string message_;
};

}  // namespace kav
