/*
 * Owns one SQLite handle, sets it up for write-ahead logging and foreign keys, and keeps the text
 * of the latest failure. Success does not clear that text, so it is meaningful only after a call
 * returned false.
 */
#include "platform/base/SqliteConnection.h"

#include <sqlite3.h>

namespace kav {

// SQLite accepts this setting only before it is initialised, so it must precede the first Open.
bool SqliteConnection::PrepareForThreads() { return sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0) == SQLITE_OK; }

SqliteConnection::~SqliteConnection() { Close(); }

bool SqliteConnection::Open(const std::string& path) {
    Close();
    int code = sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                               nullptr);
    if (code != SQLITE_OK) {
        // A failed open usually still yields a handle, which holds the message and must be closed.
        lastError_ = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code);
        Close();
        return false;
    }
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, BUSY_TIMEOUT_MS);
    if (!Exec("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA foreign_keys=ON")) {
        std::string why = lastError_;
        Close();
        lastError_ = why;
        return false;
    }
    return true;
}

void SqliteConnection::Close() {
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

bool SqliteConnection::Exec(const std::string& sql) {
    if (!db_) {
        lastError_ = "the database is not open";
        return false;
    }
    char* message = nullptr;
    if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
        lastError_ = message ? message : sqlite3_errmsg(db_);
        // SQLite allocated this text, so SQLite must free it.
        sqlite3_free(message);
        return false;
    }
    return true;
}

std::string SqliteConnection::LastError() const { return lastError_; }

}  // namespace kav
