#include "platform/base/SqliteFile.h"

#include "platform/base/Log.h"
#include "platform/base/DamagedCopy.h"
#include "platform/base/RegularFile.h"
#include "platform/base/SqliteStatement.h"

#include <sqlite3.h>

#include <stdlib.h>
#include <sys/resource.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

namespace kav {

namespace fs = std::filesystem;

namespace {

// The prefs tool may run while the game holds the file; a short wait lets
// one of them finish its commit instead of failing at once.
constexpr int BUSY_TIMEOUT_MS = 2000;

constexpr std::size_t HEADER_BYTES = 100;
// SQLite refuses to write a file whose write version is above this, and to
// read one whose read version is.
constexpr unsigned MAX_FILE_VERSION = 2;
constexpr std::uint32_t MAX_SCHEMA_FORMAT = 4;

constexpr const char* COMPANIONS[] = {"-wal", "-shm"};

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
    for (const char* suffix : COMPANIONS) fs::remove(path + suffix, ec);
}

// What in the first bytes of a database file makes SQLite refuse to use it,
// or takes it outside the file format; empty when nothing does. SQLite opens
// such a file without complaint and only fails later (a write version above 2
// makes every write fail as "read-only"), so they are caught before it does.
std::string HeaderProblem(const std::string& header) {
    if (header.size() < HEADER_BYTES) return fmt::format("{} bytes, too short for a database", header.size());
    if (header.compare(0, 16, std::string("SQLite format 3\0", 16)) != 0) return "not a SQLite database";
    auto byte = [&](std::size_t i) { return static_cast<unsigned>(static_cast<unsigned char>(header[i])); };
    if (byte(18) > MAX_FILE_VERSION) return fmt::format("its header has write version {}", byte(18));
    if (byte(19) > MAX_FILE_VERSION) return fmt::format("its header has read version {}", byte(19));
    const std::uint32_t schemaFormat = byte(44) << 24 | byte(45) << 16 | byte(46) << 8 | byte(47);
    if (schemaFormat > MAX_SCHEMA_FORMAT) return fmt::format("its header has schema format {}", schemaFormat);
    return {};
}

// Every object of a database, as SQLite records it, one per line.
bool SchemaOf(sqlite3* db, std::string& schema, int& code) {
    SqliteStatement rows(db, "SELECT type, name, tbl_name, sql FROM sqlite_schema ORDER BY type, name");
    schema.clear();
    while (rows.Step()) {
        for (int c = 0; c < 4; ++c) {
            schema += rows.ColumnText(c);
            schema += '|';
        }
        schema += '\n';
    }
    code = rows.ResultCode();
    return rows.Ok() && !rows.Failed();
}

// The objects `schemaSql` makes in an empty database, recorded the way
// SQLite records them (it rewrites the statement text), for comparison.
std::string ExpectedSchema(const std::string& schemaSql) {
    sqlite3* memory = nullptr;
    std::string schema;
    int code = 0;
    if (sqlite3_open(":memory:", &memory) == SQLITE_OK &&
        sqlite3_exec(memory, schemaSql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK)
        SchemaOf(memory, schema, code);
    sqlite3_close(memory);
    return schema;
}

// SQLite's message for the last failure on `db`. SIGXFSZ is ignored, so the
// file-size limit shows up as a failed write that SQLite reports as a full
// disk or an I/O error (a short write leaves no errno behind); when a limit
// is set, the message names it.
std::string ErrorOf(sqlite3* db) {
    std::string message = sqlite3_errmsg(db);
    int primary = sqlite3_errcode(db) & 0xFF;
    rlimit limit{};
    if ((primary == SQLITE_FULL || primary == SQLITE_IOERR) && ::getrlimit(RLIMIT_FSIZE, &limit) == 0 &&
        limit.rlim_cur != RLIM_INFINITY)
        message += fmt::format(" (files are limited to {} bytes here: ulimit -f)", limit.rlim_cur);
    return message;
}

std::string MakePrivateFolder() {
    std::string pattern = (fs::temp_directory_path() / "kavrona-store-XXXXXX").string();
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (::mkdtemp(buffer.data()) == nullptr) return {};
    return buffer.data();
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
    RemoveCopy();
}

void SqliteFile::RemoveCopy() {
    if (copyFolder_.empty()) return;
    std::error_code ec;
    fs::remove_all(copyFolder_, ec);
    copyFolder_.clear();
}

bool SqliteFile::Exec(const char* sql) {
    if (!db_) {
        lastError_ = "not open";
        return false;
    }
    if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
        lastError_ = ErrorOf(db_);
        lastCode_ = sqlite3_extended_errcode(db_);
        return false;
    }
    return true;
}

std::string SqliteFile::LastError() const {
    if (!db_ || sqlite3_errcode(db_) == SQLITE_OK) return lastError_;
    return ErrorOf(db_);
}

int SqliteFile::LastErrorCode() const {
    if (db_ && sqlite3_errcode(db_) != SQLITE_OK) return sqlite3_extended_errcode(db_);
    return lastCode_;
}

SqliteFile::Outcome SqliteFile::Damage(const std::string& why) {
    lastError_ = why;
    lastCode_ = SQLITE_NOTADB;
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
    writable_ = false;
    return Outcome::Damaged;
}

SqliteFile::Outcome SqliteFile::TryOpen(const std::string& file, const std::string& schemaSql) {
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
    writable_ = false;
    lastError_.clear();
    lastCode_ = 0;
    damagedCompanion_.clear();

    // A FIFO would hold SQLite's first read forever; nothing that is not a
    // regular file is opened at all.
    RegularFile::Look look = RegularFile::LookAt(file);
    if (look.kind == RegularFile::Kind::Unavailable) {
        lastError_ = look.problem;
        lastCode_ = SQLITE_CANTOPEN;
        return Outcome::Unavailable;
    }
    if (look.kind == RegularFile::Kind::Other) return Damage("it is " + look.problem);
    for (const char* suffix : COMPANIONS) {
        RegularFile::Look companion = RegularFile::LookAt(file + suffix);
        if (companion.kind == RegularFile::Kind::Other) {
            damagedCompanion_ = file + suffix;
            return Damage(fmt::format("{} is {}", damagedCompanion_, companion.problem));
        }
    }
    if (look.kind == RegularFile::Kind::Regular && look.size > 0) {
        std::string problem;
        auto header = RegularFile::ReadStart(file, HEADER_BYTES, problem);
        if (!header) {
            lastError_ = problem;
            lastCode_ = SQLITE_CANTOPEN;
            return Outcome::Unavailable;
        }
        if (std::string why = HeaderProblem(*header); !why.empty()) return Damage(why);
    }

    int code = sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    auto fail = [&](int failure) {
        lastError_ = db_ ? ErrorOf(db_) : sqlite3_errstr(failure);
        lastCode_ = failure;
        if (db_) sqlite3_close_v2(db_);
        db_ = nullptr;
        return IsDamage(failure) ? Outcome::Damaged : Outcome::Unavailable;
    };
    if (code != SQLITE_OK) return fail(code);
    sqlite3_extended_result_codes(db_, 1);
    if (lengthLimit_ > 0) sqlite3_limit(db_, SQLITE_LIMIT_LENGTH, lengthLimit_);
    sqlite3_busy_timeout(db_, BUSY_TIMEOUT_MS);

    {
        // A store is a few kilobytes, so checking every page on open is cheap
        // and finds a truncated file before any of it is trusted. It is also
        // the first read: SQLite reads the file lazily.
        SqliteStatement check(db_, "PRAGMA quick_check");
        bool row = check.Step();
        if (check.Failed() || !check.Ok()) return fail(check.ResultCode());
        if (!row || check.ColumnText(0) != "ok") return Damage(row ? std::string(check.ColumnText(0)) : "no check result");
    }
    {
        // Checked before anything is written, so a foreign database is kept
        // aside exactly as it was found.
        std::string stored;
        int schemaCode = 0;
        if (!SchemaOf(db_, stored, schemaCode)) return fail(schemaCode);
        if (!stored.empty() && stored != ExpectedSchema(schemaSql))
            return Damage("it holds tables that are not the store's (another program's database)");
    }
    {
        SqliteStatement mode(db_, "PRAGMA journal_mode=WAL");
        bool row = mode.Step();
        if (mode.Failed() || !mode.Ok()) return fail(mode.ResultCode());
        if (row && mode.ColumnText(0) != "wal")
            Log::Warn("{}: the write-ahead log is not available here (journal mode {})", path_, mode.ColumnText(0));
    }
    if (sqlite3_exec(db_, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr) != SQLITE_OK)
        return fail(sqlite3_extended_errcode(db_));
    if (sqlite3_exec(db_, schemaSql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
        return fail(sqlite3_extended_errcode(db_));
    if (sqlite3_db_readonly(db_, "main") == 1) {
        lastError_ = "the file is read-only";
        lastCode_ = SQLITE_READONLY;
        sqlite3_close_v2(db_);
        db_ = nullptr;
        return Outcome::Unavailable;
    }
    writable_ = true;
    return Outcome::Opened;
}

SqliteFile::Outcome SqliteFile::OpenAsItIs(const std::string& path, const std::string& schemaSql) {
    Close();
    path_ = path;
    return TryOpen(path_, schemaSql);
}

bool SqliteFile::Open(const std::string& path, const std::string& schemaSql) {
    Outcome outcome = OpenAsItIs(path, schemaSql);
    // A log or index that is not a regular file holds nothing of the store:
    // it is moved out of SQLite's way and the database itself is kept.
    for (int tries = 0; outcome == Outcome::Damaged && !damagedCompanion_.empty() && tries < 2; ++tries) {
        const std::string companion = damagedCompanion_;
        const std::string why = lastError_;
        const std::string aside = DamagedCopy::MoveAside(companion);
        if (aside.empty()) return false;
        Log::Warn("{}; moved it aside as {}", why, aside);
        outcome = TryOpen(path_, schemaSql);
    }
    switch (outcome) {
        case Outcome::Opened: return true;
        case Outcome::Unavailable: return false;
        case Outcome::Damaged: break;
    }
    return ResetKeepingCopy(schemaSql, "cannot be used as it is (" + lastError_ + ")");
}

SqliteFile::Outcome SqliteFile::OpenCopy(const std::string& path, const std::string& schemaSql) {
    Close();
    path_ = path;
    lastError_.clear();
    lastCode_ = 0;
    RegularFile::Look look = RegularFile::LookAt(path);
    if (look.kind == RegularFile::Kind::Missing || look.kind == RegularFile::Kind::Unavailable) {
        lastError_ = look.kind == RegularFile::Kind::Missing ? "no such file" : look.problem;
        lastCode_ = SQLITE_CANTOPEN;
        return Outcome::Unavailable;
    }
    if (look.kind == RegularFile::Kind::Other) return Damage("it is " + look.problem);

    copyFolder_ = MakePrivateFolder();
    if (copyFolder_.empty()) {
        lastError_ = std::string("cannot make a temporary folder: ") + std::strerror(errno);
        lastCode_ = SQLITE_CANTOPEN;
        return Outcome::Unavailable;
    }
    const std::string copy = (fs::path(copyFolder_) / fs::path(path).filename()).string();
    std::string problem;
    bool copied = RegularFile::CopyTo(path, copy, problem);
    if (copied) {
        // The log holds commits the main file may not have yet.
        // One that is not a regular file holds nothing (the game moves it
        // aside) and is not opened.
        RegularFile::Look log = RegularFile::LookAt(path + "-wal");
        if (log.kind == RegularFile::Kind::Regular) copied = RegularFile::CopyTo(path + "-wal", copy + "-wal", problem);
    }
    if (!copied) {
        RemoveCopy();
        lastError_ = problem;
        lastCode_ = SQLITE_CANTOPEN;
        return Outcome::Unavailable;
    }
    Outcome outcome = TryOpen(copy, schemaSql);
    if (outcome != Outcome::Opened) RemoveCopy();
    return outcome;
}

bool SqliteFile::ResetKeepingCopy(const std::string& schemaSql, const std::string& why) {
    Close();
    std::error_code ec;
    // An empty log left by the failed open is not worth keeping.
    if (RegularFile::LookAt(path_ + "-wal").kind == RegularFile::Kind::Regular && fs::file_size(path_ + "-wal", ec) == 0)
        fs::remove(path_ + "-wal", ec);
    // What is not a regular file cannot be copied without opening it, so it
    // is moved aside instead, out of SQLite's way.
    const bool regular = RegularFile::LookAt(path_).kind == RegularFile::Kind::Regular;
    std::string kept = regular ? DamagedCopy::Copy(path_) : DamagedCopy::MoveAside(path_);
    if (kept.empty()) return false;
    for (const char* suffix : COMPANIONS) {
        const std::string companion = path_ + suffix;
        if (RegularFile::LookAt(companion).kind == RegularFile::Kind::Other && DamagedCopy::MoveAside(companion).empty())
            return false;
    }
    RemoveDatabaseFiles(path_);
    if (TryOpen(path_, schemaSql) != Outcome::Opened) {
        Log::Error("{} {}; kept it as {} but cannot start a fresh one: {}", path_, why, kept, lastError_);
        return false;
    }
    Log::Warn("{} {}; kept it as {} and started afresh", path_, why, kept);
    return true;
}

bool SqliteFile::OpenReadOnly(const std::string& path) {
    Close();
    path_ = path;
    if (RegularFile::LookAt(path).kind != RegularFile::Kind::Regular) return false;
    // immutable: no lock, log or index files are made, which a read-only
    // folder would refuse.
    std::string uri = UriFor(path) + "?immutable=1";
    int code = sqlite3_open_v2(uri.c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    if (code == SQLITE_OK && lengthLimit_ > 0) sqlite3_limit(db_, SQLITE_LIMIT_LENGTH, lengthLimit_);
    if (code != SQLITE_OK || !Exec("SELECT count(*) FROM sqlite_schema")) {
        if (code != SQLITE_OK) lastError_ = sqlite3_errstr(code);
        Close();
        return false;
    }
    writable_ = false;
    return true;
}

}  // namespace kav
