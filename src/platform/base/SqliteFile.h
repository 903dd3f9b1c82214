#pragma once
// One SQLite database file of a preference store, opened the way the stores
// need it: write-ahead log with synchronous=FULL (a commit survives a crash
// and a power loss), its table created, and the file checked on open.
//
// A file that cannot be used as it is counts as damage: it is not a database,
// its pages are malformed or truncated, its header is one SQLite cannot write
// or read (a write or read version above 2, a schema format above 4), it
// holds tables other than the store's own (another program's database), or
// it is not a regular file at all (a FIFO, a device, a folder: refused
// without being opened). Damage is never written over: the file is copied
// aside (DamagedCopy; moved aside when it is not a regular file) and a fresh
// database takes its place. A log ("-wal") or index ("-shm") file that is not
// a regular file is moved aside alone and the database kept. A file that merely cannot be opened now
// (permissions, a read-only folder, a full disk, a lock held by another
// process, an I/O error) is left alone.
// Main thread only.

#include <string>

struct sqlite3;

namespace kav {

class SqliteFile {
public:
    /// What an open found.
    enum class Outcome {
        Opened,       ///< open and usable
        Damaged,      ///< cannot be used as it is (see above); the file is closed and untouched
        Unavailable,  ///< cannot be opened now; the file is closed and untouched
    };

    SqliteFile() = default;
    ~SqliteFile();
    SqliteFile(const SqliteFile&) = delete;
    SqliteFile& operator=(const SqliteFile&) = delete;

    /// The longest string, blob or row SQLite may load from or write to this
    /// file, from the next open on (default: SQLite's own, 1 GB). A longer
    /// field fails its statement with SQLITE_TOOBIG before any of it is read
    /// into memory, so a planted 400 MB value costs nothing.
    void SetLengthLimit(int bytes) { lengthLimit_ = bytes; }

    /// Opens (creating when missing) the database at `path` for reading and
    /// writing with `schemaSql` (CREATE TABLE IF NOT EXISTS …) as its only
    /// content. A damaged file is kept aside and replaced (logged). false when
    /// no writable database could be had (the reason is in LastError(), not
    /// logged); nothing on disk was changed then.
    bool Open(const std::string& path, const std::string& schemaSql);
    /// Opens the database at `path` like Open, but never repairs: a damaged
    /// file is reported as Damaged and left as it is.
    Outcome OpenAsItIs(const std::string& path, const std::string& schemaSql);
    /// Opens a private copy of the existing database at `path` and of its
    /// write-ahead log, made in the system's temporary folder and removed at
    /// Close(). Nothing in `path`'s folder is opened for writing or changed,
    /// and commits still in the log are seen. Damage is reported, not
    /// repaired. Path() stays `path`. For tools that only look.
    Outcome OpenCopy(const std::string& path, const std::string& schemaSql);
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
    /// Why the last operation on this file failed (SQLite's message; a write
    /// stopped by the file-size limit says so).
    std::string LastError() const;
    /// SQLite's result code of the last failure (0 when none).
    int LastErrorCode() const;

    /// Whether a SQLite result code means the file's content is damaged (as
    /// opposed to the file being unavailable).
    static bool IsDamage(int code);

private:
    Outcome TryOpen(const std::string& file, const std::string& schemaSql);
    Outcome Damage(const std::string& why);
    void RemoveCopy();

    sqlite3* db_ = nullptr;
    bool writable_ = false;
    std::string path_;
    std::string copyFolder_;  ///< OpenCopy's private folder, removed at Close
    std::string damagedCompanion_;  ///< the -wal or -shm file that made the last open Damaged
    std::string lastError_;
    int lastCode_ = 0;
    int lengthLimit_ = -1;
};

}  // namespace kav
