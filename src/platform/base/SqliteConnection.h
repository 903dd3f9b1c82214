#pragma once
// One connection to a SQLite database that a program owns outright (the
// backend server's), opened for many rows and many threads of use: the
// write-ahead log (readers do not wait for the writer), synchronous=NORMAL
// (in WAL mode a commit survives a crash of the program; a power loss may
// lose the last commits, never the file), foreign keys on and a busy timeout,
// so a connection that finds another one writing waits instead of failing.
//
// Unlike SqliteFile (a preference store of a few kilobytes) nothing is checked
// or repaired on open: the owner creates and migrates its schema itself.
//
// A connection may be used by one thread at a time; open one per thread, or
// hand them out under a lock.

#include <string>

struct sqlite3;

namespace kav {

class SqliteConnection {
public:
    /// How long a statement waits for another connection's write to end.
    static constexpr int BUSY_TIMEOUT_MS = 5000;

    /// Readies SQLite for a program whose threads each hold connections:
    /// without the allocation counters, whose one lock every thread's every
    /// allocation would take. Call first thing, before any SQLite use (it
    /// does nothing after). false when SQLite refused.
    static bool PrepareForThreads();

    SqliteConnection() = default;
    ~SqliteConnection();
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    /// Opens (creating when missing) the database at `path`. false when it
    /// cannot be had; the reason is in LastError().
    bool Open(const std::string& path);
    void Close();

    bool IsOpen() const { return db_ != nullptr; }
    sqlite3* Handle() const { return db_; }

    /// Runs SQL without results (several statements allowed). false when it
    /// fails; the reason is in LastError().
    bool Exec(const std::string& sql);
    std::string LastError() const;

private:
    sqlite3* db_ = nullptr;
    std::string lastError_;
};

}  // namespace kav
