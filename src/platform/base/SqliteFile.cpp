#include "platform/base/SqliteFile.h"

#include "platform/base/Log.h"
#include "platform/base/DamagedCopy.h"
#include "platform/base/SqliteStatement.h"

#include <sqlite3.h>

#include <cctype>
#include <filesystem>
#include <system_error>

namespace kav {

namespace fs = std::filesystem;

namespace {

// The prefs tool may run while the game holds the file; a short wait lets
// one of them finish its commit instead of failing at once.
constexpr int BUSY_TIMEOUT_MS = 2000;

std::string UriFor(const std::string& path) {
    std::string uri = "file:";
    for (unsigned char c : fs::absolute(path).string()) {
        if (std::isalnum(c) || c == '/' || c == '.' || c == '-' || c == '_') {
            uri += static_cast<char>(c);
        } else {
            uri += fmt::format("%{:02X}", c);
        }
    }
    return uri;
}

void RemoveDatabaseFiles(const std::string& path) {
    std::error_code ec;
    fs::remove(path, ec);
    fs::remove(path + "-wal", ec);
    fs::remove(path + "-shm", ec);
}

}  // namespace

SqliteFile::~SqliteFile() { Close(); }

bool SqliteFile::IsDamage(int code) {
    int primary = code & 0xFF;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

void SqliteFile::Close() {
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
    writable_ = false;
}

bool SqliteFile::Exec(const char* sql) {
    if (!db_) {
        lastError_ = "not open";
        return false;
    }
    if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
        lastError_ = sqlite3_errmsg(db_);
        return false;
    }
    return true;
}

std::string SqliteFile::LastError() const {
    if (db_ && sqlite3_errcode(db_) != SQLITE_OK) return sqlite3_errmsg(db_);
    return lastError_;
}

SqliteFile::Attempt SqliteFile::TryOpen(const std::string& schemaSql) {
    Close();
    int code = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    auto fail = [&](int failure) {
        lastError_ = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(failure);
        Close();
        return IsDamage(failure) ? Attempt::Damaged : Attempt::Unavailable;
    };
    if (code != SQLITE_OK) return fail(code);
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, BUSY_TIMEOUT_MS);

    // SQLite reads the file lazily, so the first statements are the ones that
    // find a file that is not a database.
    {
        SqliteStatement mode(db_, "PRAGMA journal_mode=WAL");
        bool row = mode.Step();
        if (mode.Failed() || !mode.Ok()) return fail(mode.ResultCode());
        if (row && mode.ColumnText(0) != "wal")
            Log::Warn("{}: the write-ahead log is not available here (journal mode {})", path_, mode.ColumnText(0));
    }
    if (sqlite3_exec(db_, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr) != SQLITE_OK)
        return fail(sqlite3_errcode(db_));
    {
        // A store is a few kilobytes, so checking every page on open is cheap
        // and finds a truncated file before any of it is trusted.
        SqliteStatement check(db_, "PRAGMA quick_check");
        bool row = check.Step();
        if (check.Failed() || !check.Ok()) return fail(check.ResultCode());
        if (!row || check.ColumnText(0) != "ok") {
            lastError_ = row ? std::string(check.ColumnText(0)) : "no check result";
            Close();
            return Attempt::Damaged;
        }
    }
    if (sqlite3_exec(db_, schemaSql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
        return fail(sqlite3_errcode(db_));
    if (sqlite3_db_readonly(db_, "main") == 1) {
        lastError_ = "the file is read-only";
        Close();
        return Attempt::Unavailable;
    }
    writable_ = true;
    return Attempt::Opened;
}

bool SqliteFile::Open(const std::string& path, const std::string& schemaSql) {
    path_ = path;
    switch (TryOpen(schemaSql)) {
        case Attempt::Opened: return true;
        case Attempt::Unavailable: return false;
        case Attempt::Damaged: break;
    }
    return ResetKeepingCopy(schemaSql, "is damaged (" + lastError_ + ")");
}

bool SqliteFile::ResetKeepingCopy(const std::string& schemaSql, const std::string& why) {
    Close();
    std::error_code ec;
    // An empty log left by the failed open is not worth keeping.
    if (fs::exists(path_ + "-wal", ec) && fs::file_size(path_ + "-wal", ec) == 0) fs::remove(path_ + "-wal", ec);
    std::string copy = DamagedCopy::Copy(path_);
    if (copy.empty()) return false;
    RemoveDatabaseFiles(path_);
    if (TryOpen(schemaSql) != Attempt::Opened) {
        Log::Error("{} {}; kept a copy as {} but cannot start a fresh one: {}", path_, why, copy, lastError_);
        return false;
    }
    Log::Warn("{} {}; kept a copy as {} and started afresh", path_, why, copy);
    return true;
}

bool SqliteFile::OpenReadOnly(const std::string& path) {
    Close();
    path_ = path;
    std::error_code ec;
    if (!fs::exists(path, ec)) return false;
    // immutable: no lock, log or index files are made, which a read-only
    // folder would refuse.
    std::string uri = UriFor(path) + "?immutable=1";
    int code = sqlite3_open_v2(uri.c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    if (code != SQLITE_OK || !Exec("SELECT count(*) FROM sqlite_schema")) {
        if (code != SQLITE_OK) lastError_ = sqlite3_errstr(code);
        Close();
        return false;
    }
    writable_ = false;
    return true;
}

}  // namespace kav
