/*
 * Wraps one SQLite statement from prepare to finalize. Values are bound first, then Step() or
 * Run() executes it, and columns are read while a row is current; Reset() readies it for another
 * round. The last outcome stays in failed_, code_ and message_. After a failed prepare stmt_ is
 * null, so binds and steps do nothing.
 */
#include "platform/base/SqliteStatement.h"

#include <sqlite3.h>

namespace kav {

SqliteStatement::SqliteStatement(sqlite3* db, const char* sql) {
    if (db == nullptr) {
        failed_ = true;
        code_ = SQLITE_MISUSE;
        return;
    }
    // Blank or comment-only SQL gives SQLITE_OK with a null stmt_: Ok() is then false, yet
    // Failed() is too.
    code_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr);
    if (code_ != SQLITE_OK) {
        message_ = sqlite3_errmsg(db);
        sqlite3_finalize(stmt_);
        stmt_ = nullptr;
        failed_ = true;
    }
}

SqliteStatement::~SqliteStatement() { sqlite3_finalize(stmt_); }

void SqliteStatement::BindBlob(int index, std::span<const std::uint8_t> bytes) {
    // A span whose data() is null binds SQL NULL, not an empty blob.
    if (stmt_) sqlite3_bind_blob64(stmt_, index, bytes.data(), bytes.size(), SQLITE_TRANSIENT);
}

void SqliteStatement::BindText(int index, std::string_view text) {
    if (stmt_) sqlite3_bind_text64(stmt_, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

void SqliteStatement::BindInt(int index, std::int64_t value) {
    if (stmt_) sqlite3_bind_int64(stmt_, index, value);
}

void SqliteStatement::BindDouble(int index, double value) {
    if (stmt_) sqlite3_bind_double(stmt_, index, value);
}

bool SqliteStatement::Step() {
    if (!stmt_) return false;
    code_ = sqlite3_step(stmt_);
    if (code_ == SQLITE_ROW) return true;
    failed_ = code_ != SQLITE_DONE;
    if (failed_) message_ = sqlite3_errmsg(sqlite3_db_handle(stmt_));
    return false;
}

bool SqliteStatement::Run() {
    // If the prepare failed, Step() returns false at once and failed_ is still set from the
    // constructor.
    while (Step()) {
    }
    return !failed_;
}

void SqliteStatement::Reset() {
    if (!stmt_) return;
    sqlite3_reset(stmt_);
    // sqlite3_reset keeps the bound values, so they are cleared separately.
    sqlite3_clear_bindings(stmt_);
    failed_ = false;
    code_ = SQLITE_OK;
    message_.clear();
}

void SqliteStatement::BindNull(int index) {
    if (stmt_) sqlite3_bind_null(stmt_, index);
}

// SQLite counts per connection, so read this before another statement there writes.
std::int64_t SqliteStatement::Changes() const { return stmt_ ? sqlite3_changes64(sqlite3_db_handle(stmt_)) : 0; }

// The mask drops the extended part: 2067 (unique constraint) & 0xff is 19, SQLITE_CONSTRAINT.
bool SqliteStatement::FailedOnConstraint() const { return failed_ && (code_ & 0xff) == SQLITE_CONSTRAINT; }

bool SqliteStatement::FailedOnLock() const {
    return failed_ && ((code_ & 0xff) == SQLITE_BUSY || (code_ & 0xff) == SQLITE_LOCKED);
}

std::span<const std::uint8_t> SqliteStatement::ColumnBlob(int column) const {
    auto* data = static_cast<const std::uint8_t*>(sqlite3_column_blob(stmt_, column));
    // Asked after the value, since fetching it may convert it and change its length.
    auto size = static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column));
    // A zero-length blob also ends here; ColumnIsNull() tells it from NULL.
    if (data == nullptr) return {};
    return {data, size};
}

std::string_view SqliteStatement::ColumnText(int column) const {
    auto* data = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    auto size = static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column));
    if (data == nullptr) return {};
    return {data, size};
}

std::int64_t SqliteStatement::ColumnInt(int column) const { return sqlite3_column_int64(stmt_, column); }

double SqliteStatement::ColumnDouble(int column) const { return sqlite3_column_double(stmt_, column); }

int SqliteStatement::ColumnKind(int column) const { return sqlite3_column_type(stmt_, column); }

bool SqliteStatement::ColumnIsNull(int column) const { return sqlite3_column_type(stmt_, column) == SQLITE_NULL; }

}  // namespace kav
