#pragma once
// ServerDatabase: where the backend keeps its rows — a SQLite file (by default
// "kavrona-server.db" in the data folder) or a PostgreSQL database that any
// number of server instances share — its schema, and the connections the
// request threads use.
//
// Open creates the schema or migrates it forward, one step per version, all
// in one transaction with the version numbers (the table schema_version); a
// database of a newer version than this server knows is refused, never
// changed. On PostgreSQL the migration holds an advisory lock, so instances
// starting at once migrate one after the other (the later ones find nothing
// left to do).
//
// Connections are lent out one per request (Lease): a lease is used by one
// thread at a time and returned when it goes out of scope. A connection found
// lost is replaced by a new one the next time it is lent, so the pool outlives
// a restart of PostgreSQL (requests during the outage fail, the ones after it
// work). BorrowRead lends a connection to the read replica when one is set
// and reachable, else one to the primary; a replica found down is tried again
// after REPLICA_RETRY. All methods are safe from any thread.
//
// SQLite: reads run side by side (write-ahead log); writes take the write
// lock, so two writers never race for SQLite's own lock. Commits are durable
// as synchronous=NORMAL in WAL mode makes them: a commit survives a crash of
// the server, while a power loss or an operating system crash may lose the
// last commits (never the file). The write-ahead log is copied back into the
// database by a thread of its own (CHECKPOINT_EVERY), so no request waits for
// a checkpoint's disk flushes.
//
// PostgreSQL: no write lock (WriteLock() returns an unlocked lock); every
// write is correct under READ COMMITTED with other instances writing too.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "server/Sql.h"

namespace kav::server {

/// Where the server keeps its rows.
struct StoreSettings {
    /// A SQLite file path or a postgresql:// URL.
    std::string address;
    /// Optional: a postgresql:// URL of a streaming replica for the reads
    /// that dominate (opponents, ranks, top lists).
    std::string readAddress;
    /// Connections to each database (at least 1).
    int connections = 16;
};

/// `address` as it may be shown in a log: a URL's password replaced by "***".
std::string RedactedAddress(const std::string& address);

class ServerDatabase {
    struct Pool;

public:
    static constexpr const char* FILE_NAME = "kavrona-server.db";
    /// How often the write-ahead log is copied back into the database.
    static constexpr std::chrono::milliseconds CHECKPOINT_EVERY{500};
    /// How long reads stay on the primary after the replica was found down.
    static constexpr std::chrono::milliseconds REPLICA_RETRY{2000};
    /// The schema version this server writes.
    static int SchemaVersion();
    /// The SQLite file of the data folder `folder`.
    static std::string DefaultAddress(const std::string& folder);

    class Lease {
    public:
        Lease(ServerDatabase& owner, Pool& pool, std::unique_ptr<SqlConnection> connection)
            : owner_(owner), pool_(pool), connection_(std::move(connection)) {}
        ~Lease() { owner_.Return(pool_, std::move(connection_)); }
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        SqlConnection& Db() const { return *connection_; }
        bool OnReplica() const { return &pool_ == owner_.replica_.get(); }

    private:
        ServerDatabase& owner_;
        Pool& pool_;
        std::unique_ptr<SqlConnection> connection_;
    };

    /// Opens the store at `settings.address` with `settings.connections`
    /// connections, creating or migrating the schema up to `version` (tests
    /// make databases of an older version so). false (logged) when it cannot.
    /// A replica that cannot be reached now does not fail the open.
    bool Open(const StoreSettings& settings, int version = SchemaVersion());
    /// Stops the checkpointer and closes every connection (none may be lent out).
    void Close();
    ServerDatabase();
    ~ServerDatabase();
    ServerDatabase(const ServerDatabase&) = delete;
    ServerDatabase& operator=(const ServerDatabase&) = delete;

    SqlKind Kind() const { return kind_; }
    /// A connection to the primary for this thread; waits while all are lent out.
    Lease Borrow();
    /// A connection for a read that may lag the primary a little: the
    /// replica's when one is set and reachable, else the primary's.
    Lease BorrowRead();
    /// Runs `read(SqlConnection&)` (an answer, or empty when it failed) on a
    /// BorrowRead lease; when the replica was lost under it, once more on the
    /// primary, so the read that found the replica down is still answered.
    template <typename Read>
    auto Reading(Read read) {
        {
            auto lease = BorrowRead();
            auto answer = read(lease.Db());
            if (answer || !lease.OnReplica() || lease.Db().Usable()) return answer;
        }
        auto lease = Borrow();
        return read(lease.Db());
    }
    /// Whether a lease of this thread found its database lost since
    /// ForgetLossesOnThisThread(): what failed then failed for the outage
    /// (a request answers 503, not as if its rows were missing).
    static bool LostOnThisThread();
    static void ForgetLossesOnThisThread();
    /// Held around every write on SQLite; unlocked on PostgreSQL.
    std::unique_lock<std::mutex> WriteLock() {
        if (kind_ != SqlKind::Sqlite) return {};
        return std::unique_lock<std::mutex>(writeMutex_);
    }

private:
    bool Migrate(SqlConnection& db, int target);
    Lease Lend(Pool& pool);
    void Return(Pool& pool, std::unique_ptr<SqlConnection> connection);
    bool ReplicaResting() const;
    void ReplicaDown(const std::string& why);
    void Checkpoints();

    SqlKind kind_ = SqlKind::Sqlite;
    std::unique_ptr<Pool> primary_;
    std::unique_ptr<Pool> replica_;
    /// Steady-clock time (ns) before which reads skip the replica.
    std::atomic<std::int64_t> replicaRestsUntil_{0};
    std::mutex writeMutex_;

    std::thread checkpointer_;
    std::mutex checkpointMutex_;
    std::condition_variable checkpointWake_;
    bool closing_ = false;
};

}  // namespace kav::server
