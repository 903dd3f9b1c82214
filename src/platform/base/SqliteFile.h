#pragma once
// One SQLite database file of a preference store, opened the way the stores
// need it: write-ahead log with synchronous=FULL (a commit survives a crash
// and a power loss), its table created, and its pages checked on open.
//
// A file that is not a database or is damaged (truncated, malformed pages) is
// never written over: it is copied aside (DamagedCopy) and a fresh database
// takes its place. A file that merely cannot be opened now (read-only folder,
// full disk, locked by another process) is left alone.
// Main thread only.

#include <string>

struct sqlite3;

namespace kav {

class SqliteFile {
public:
    SqliteFile() = default;
    ~SqliteFile();
    SqliteFile(const SqliteFile&) = delete;
    SqliteFile& operator=(const SqliteFile&) = delete;

    /// Opens (creating when missing) the database at `path` for reading and
    /// writing and runs `schemaSql` (CREATE TABLE IF NOT EXISTS …). A damaged
    /// file is kept aside and replaced (logged). false when no writable
    /// database could be had (the reason is in LastError(), not logged);
    /// nothing on disk was changed then.
    bool Open(const std::string& path, const std::string& schemaSql);
    /// Opens an existing database for reading only, without creating the
    /// files SQLite would need for writing (for a folder that cannot be
    /// written). false when that is not possible either.
    bool OpenReadOnly(const std::string& path);
    /// Closes the database, keeps a copy of it and opens a fresh empty one in
    /// its place (the caller found the content unusable; `why` completes the
    /// one log line, e.g. "holds values but the key file is missing"). false
    /// (logged, file closed) when the copy could not be kept or the fresh file
    /// not opened; the original is then left in place.
    bool ResetKeepingCopy(const std::string& schemaSql, const std::string& why);
    void Close();

    bool IsOpen() const { return db_ != nullptr; }
    bool IsWritable() const { return db_ != nullptr && writable_; }
    sqlite3* Handle() const { return db_; }
    const std::string& Path() const { return path_; }

    /// Runs SQL without results. false when it fails; the error is in LastError().
    bool Exec(const char* sql);
    /// Why the last operation on this file failed (SQLite's message).
    std::string LastError() const;

    /// Whether a SQLite result code means the file's content is damaged (as
    /// opposed to the file being unavailable).
    static bool IsDamage(int code);

private:
    enum class Attempt { Opened, Damaged, Unavailable };
    Attempt TryOpen(const std::string& schemaSql);

    sqlite3* db_ = nullptr;
    bool writable_ = false;
    std::string path_;
    std::string lastError_;
};

}  // namespace kav
