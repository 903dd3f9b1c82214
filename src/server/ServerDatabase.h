#pragma once
// ServerDatabase: the backend's one SQLite file ("kavrona-server.db" in the
// data folder), its schema and the connections the request threads use.
//
// Open creates the schema or migrates it forward, one step per version, each
// step in a transaction with its version number (the table schema_version);
// a file of a newer version than this server knows is refused, never changed.
//
// Connections are lent out one per request (Lease): a lease is used by one
// thread at a time and returned when it goes out of scope. Reads run side by
// side (write-ahead log); writes take the write lock, so two writers never
// race for SQLite's own lock. All methods are safe from any thread.
//
// Commits are durable as the connections' synchronous=NORMAL in WAL mode
// makes them: a commit survives a crash of the server, while a power loss
// or an operating system crash may lose the last commits (never the file).
// The write-ahead log is copied back into the database by a thread of its
// own (CHECKPOINT_EVERY), so no request waits for a checkpoint's disk
// flushes.

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/base/SqliteConnection.h"

namespace kav::server {

class ServerDatabase {
public:
    static constexpr const char* FILE_NAME = "kavrona-server.db";
    /// How often the write-ahead log is copied back into the database.
    static constexpr std::chrono::milliseconds CHECKPOINT_EVERY{500};
    /// The schema version this server writes.
    static int SchemaVersion();

    class Lease {
    public:
        Lease(ServerDatabase& owner, SqliteConnection* connection) : owner_(owner), connection_(connection) {}
        ~Lease() { owner_.Return(connection_); }
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        sqlite3* Handle() const { return connection_->Handle(); }

    private:
        ServerDatabase& owner_;
        SqliteConnection* connection_;
    };

    /// Opens `folder`/FILE_NAME with `connections` connections (at least 1),
    /// creating or migrating the schema up to `version` (tests make files of
    /// an older version so). false (logged) when it cannot.
    bool Open(const std::string& folder, int connections, int version = SchemaVersion());
    /// Stops the checkpointer and closes every connection (none may be lent out).
    void Close();
    ServerDatabase() = default;
    ~ServerDatabase() { Close(); }
    ServerDatabase(const ServerDatabase&) = delete;
    ServerDatabase& operator=(const ServerDatabase&) = delete;

    /// A connection for this thread; waits while all are lent out.
    Lease Borrow();
    /// Held around every write (a statement or a transaction that changes rows).
    std::unique_lock<std::mutex> WriteLock() { return std::unique_lock<std::mutex>(writeMutex_); }

private:
    bool Migrate(SqliteConnection& db, int target);
    void Return(SqliteConnection* connection);
    void Checkpoints(std::string path);

    std::vector<std::unique_ptr<SqliteConnection>> connections_;
    std::vector<SqliteConnection*> idle_;
    std::mutex poolMutex_;
    std::condition_variable returned_;
    std::mutex writeMutex_;

    std::thread checkpointer_;
    std::mutex checkpointMutex_;
    std::condition_variable checkpointWake_;
    bool closing_ = false;
};

}  // namespace kav::server
