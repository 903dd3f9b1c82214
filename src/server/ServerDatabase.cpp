/*
 * Keeps pools of database connections, lends them out and brings the schema up to date. Open fills
 * the primary pool, migrates over its first connection, may add a replica pool of empty slots, and
 * for SQLite starts a checkpoint thread. Borrow and BorrowRead take a connection out, waiting
 * while none is idle; Return puts it back and wakes one waiter. A lost connection goes back as it
 * is and is replaced when next borrowed. Reads fall back to the primary while the replica rests
 * after a failure.
 */
#include "server/ServerDatabase.h"

#include <algorithm>
#include <filesystem>

#include "platform/base/Log.h"
#include "server/PostgresAddress.h"
#include "server/ServerSchema.h"

namespace kav::server {

/// Connections to one database, lent one at a time. A slot may hold no
/// connection yet (a replica not reached so far).
struct ServerDatabase::Pool {
    std::string address;
    // Taken and given back at the end, so the connection used last is lent first. An empty pointer
    // still counts as a slot: whatever is taken must come back through Return, or the pool shrinks
    // and waiters may block for good.
    std::vector<std::unique_ptr<SqlConnection>> idle;
    std::mutex mutex;
    std::condition_variable returned;
    /// Set while the database cannot be reached, so an outage is logged once.
    std::atomic<bool> outage{false};
};

namespace {

/// Two instances starting at once take turns at the schema under this
/// advisory lock (any number; it is the server's own).
constexpr std::int64_t SCHEMA_LOCK = 0x4b6176726f6e61;

// Set when this thread meets a lost connection in Lend or Return, and kept until
// ForgetLossesOnThisThread, so a caller clears it before the work it wants to judge.
thread_local bool lostOnThisThread = false;

std::int64_t SteadyNow() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

std::unique_ptr<SqlConnection> Connect(const std::string& address, std::string& error) {
    if (SqlAddress::IsPostgres(address)) return OpenPostgres(address, error);
    auto connection = OpenSqlite(address, error);
    // Checkpoints are the checkpointer's, never a committing request's.
    if (connection && !connection->Exec("PRAGMA wal_autocheckpoint=0"))
        Log::Warn("Checkpoints stay with the commits: {}", connection->LastError());
    return connection;
}

// MAX over an empty table still gives one row, holding NULL, which reads as version 0. A 0 also
// comes back on failure, so `ok` must be checked first.
int StoredVersion(SqlConnection& db, bool& ok) {
    ok = db.Exec(db.Kind() == SqlKind::Postgres ? "CREATE TABLE IF NOT EXISTS schema_version (version BIGINT NOT NULL)"
                                                : "CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)");
    if (!ok) return 0;
    SqlStatement read(db, "SELECT MAX(version) FROM schema_version");
    const bool row = read.Step();
    ok = !read.Failed();
    return row && !read.ColumnIsNull(0) ? static_cast<int>(read.ColumnInt(0)) : 0;
}

}  // namespace

std::string RedactedAddress(const std::string& address) {
    return SqlAddress::IsPostgres(address) ? PostgresAddress::WithoutPassword(address) : address;
}

bool ServerDatabase::LostOnThisThread() { return lostOnThisThread; }

void ServerDatabase::ForgetLossesOnThisThread() { lostOnThisThread = false; }

// The SQLite steps are counted for both kinds of database, so the two lists must stay equally
// long: Migrate indexes PostgreSQL's list up to this number.
int ServerDatabase::SchemaVersion() { return static_cast<int>(Migrations(SqlKind::Sqlite).size()); }

std::string ServerDatabase::DefaultAddress(const std::string& folder) {
    return (std::filesystem::path(folder) / FILE_NAME).string();
}

ServerDatabase::ServerDatabase() = default;

ServerDatabase::~ServerDatabase() { Close(); }

// A `version` below SchemaVersion stops the migration there; a higher one is cut down to it. When
// this returns false there is no primary pool, and nothing may be borrowed.
bool ServerDatabase::Open(const StoreSettings& settings, int version) {
    Close();
    kind_ = SqlAddress::IsPostgres(settings.address) ? SqlKind::Postgres : SqlKind::Sqlite;
    const std::string shown = RedactedAddress(settings.address);
    if (kind_ == SqlKind::Sqlite) {
        const auto folder = std::filesystem::path(settings.address).parent_path();
        std::error_code ec;
        if (!folder.empty()) std::filesystem::create_directories(folder, ec);
    }
    // Filled locally and moved into primary_ only when complete, so a failure halfway drops the
    // connections already made.
    auto primary = std::make_unique<Pool>();
    primary->address = settings.address;
    for (int i = 0; i < std::max(1, settings.connections); ++i) {
        std::string error;
        auto connection = Connect(settings.address, error);
        if (!connection) {
            Log::Error("Cannot open the database {}: {}", Log::Quoted(shown), error);
            return false;
        }
        // Only the first connection migrates, before the others are opened.
        if (i == 0 && !Migrate(*connection, std::min(version, SchemaVersion()))) return false;
        primary->idle.push_back(std::move(connection));
    }
    primary_ = std::move(primary);
    if (!settings.readAddress.empty()) {
        replica_ = std::make_unique<Pool>();
        replica_->address = settings.readAddress;
        // Reached when the first read asks for it.
        replica_->idle.resize(static_cast<std::size_t>(std::max(1, settings.connections)));
        replicaRestsUntil_ = 0;
        Log::Info("Reads that may lag go to the replica {}", Log::Quoted(RedactedAddress(settings.readAddress)));
    }
    if (kind_ == SqlKind::Sqlite) {
        // An earlier Close leaves this true, which would end the new thread at once.
        closing_ = false;
        checkpointer_ = std::thread([this] { Checkpoints(); });
    }
    return true;
}

// Runs on a connection of its own, so it takes no slot from the pool. wait_for gives false when
// the interval runs out, which leads to a checkpoint, and true once Close has set closing_, which
// ends the loop.
void ServerDatabase::Checkpoints() {
    std::string error;
    auto db = OpenSqlite(primary_->address, error);
    if (!db) {
        Log::Error("The checkpointer cannot open the database: {}", error);
        return;
    }
    std::unique_lock lock(checkpointMutex_);
    while (!checkpointWake_.wait_for(lock, CHECKPOINT_EVERY, [this] { return closing_; })) {
        // Unlocked during the checkpoint, so Close can set closing_ meanwhile; its join still
        // waits for the checkpoint to finish.
        lock.unlock();
        // PASSIVE copies what no reader still needs and never blocks a writer.
        db->Exec("PRAGMA wal_checkpoint(PASSIVE)");
        lock.lock();
    }
}

// All steps and their version marks share one transaction, so a failure undoes the whole move. The
// lock comes before the version is read: otherwise two servers could read the same version and
// both run its steps. SQLite gets the write lock from BEGIN IMMEDIATE; PostgreSQL's advisory lock
// lasts until COMMIT or ROLLBACK.
bool ServerDatabase::Migrate(SqlConnection& db, int target) {
    const bool postgres = db.Kind() == SqlKind::Postgres;
    if (!db.Exec(postgres ? "BEGIN" : "BEGIN IMMEDIATE")) {
        Log::Error("Cannot lock the database for its schema: {}", db.LastError());
        return false;
    }
    bool ok = true;
    if (postgres) {
        SqlStatement lock(db, "SELECT pg_advisory_xact_lock(CAST(? AS BIGINT))");
        lock.BindInt(1, SCHEMA_LOCK);
        ok = lock.Run();
    }
    int version = ok ? StoredVersion(db, ok) : 0;
    if (ok && version > SchemaVersion()) {
        Log::Error("The database has schema version {}, newer than this server's {}: left as it is", version,
                   SchemaVersion());
        db.Exec("ROLLBACK");
        return false;
    }
    const auto& steps = Migrations(db.Kind());
    // steps[n] leads from version n to n + 1: with 3 stored and a target of 5, steps[3] and
    // steps[4] run and the rows 4 and 5 are added. A database already at or past the target is
    // left alone.
    for (; ok && version < target; ++version) {
        ok = db.Exec(steps[static_cast<std::size_t>(version)]);
        SqlStatement mark(db, "INSERT INTO schema_version (version) VALUES (?)");
        mark.BindInt(1, version + 1);
        ok = ok && mark.Run();
        if (ok) Log::Info("Database schema moved to version {}", version + 1);
    }
    if (!ok || !db.Exec("COMMIT")) {
        Log::Error("Cannot create or migrate the database schema: {}", db.LastError());
        db.Exec("ROLLBACK");
        return false;
    }
    return true;
}

// The checkpointer is joined before the pools go, as it reads primary_'s address. No thread may
// still be waiting for a connection here, since the pool's mutex and condition variable go with
// it. Calling it again does nothing.
void ServerDatabase::Close() {
    if (checkpointer_.joinable()) {
        {
            std::lock_guard stop(checkpointMutex_);
            // Set under the mutex, so the change cannot fall between the thread's check and its
            // sleep, where the wake-up would be missed.
            closing_ = true;
        }
        checkpointWake_.notify_all();
        checkpointer_.join();
    }
    replica_.reset();
    primary_.reset();
}

ServerDatabase::Lease ServerDatabase::Borrow() { return Lend(*primary_); }

ServerDatabase::Lease ServerDatabase::BorrowRead() {
    if (!replica_ || ReplicaResting()) return Borrow();
    std::unique_ptr<SqlConnection> connection;
    {
        std::unique_lock lock(replica_->mutex);
        replica_->returned.wait(lock, [this] { return !replica_->idle.empty(); });
        connection = std::move(replica_->idle.back());
        replica_->idle.pop_back();
    }
    // Connecting happens outside the pool's lock, so a slow replica does not keep others from
    // returning or taking connections.
    if (!connection || !connection->Usable()) {
        std::string error;
        connection = Connect(replica_->address, error);
        if (!connection) {
            // The empty slot goes back before the primary is asked, so the replica pool keeps its
            // size and this thread does not hold a slot in both.
            Return(*replica_, nullptr);
            ReplicaDown(error);
            return Borrow();
        }
        // exchange gives the former value, so only the thread that ends the outage logs it.
        if (replica_->outage.exchange(false)) Log::Info("Reads go to the replica again");
    }
    return Lease(*this, *replica_, std::move(connection));
}

ServerDatabase::Lease ServerDatabase::Lend(Pool& pool) {
    std::unique_ptr<SqlConnection> connection;
    {
        std::unique_lock lock(pool.mutex);
        pool.returned.wait(lock, [&pool] { return !pool.idle.empty(); });
        connection = std::move(pool.idle.back());
        pool.idle.pop_back();
    }
    // No check for an empty slot here: Open puts only made connections into the primary pool,
    // unlike the replica's.
    if (!connection->Usable()) {
        // A lost connection is replaced; while the database stays away the
        // lost one is lent, and its statements fail.
        std::string error;
        if (auto fresh = Connect(pool.address, error)) {
            connection = std::move(fresh);
            if (pool.outage.exchange(false)) Log::Info("The database can be reached again");
        } else {
            lostOnThisThread = true;
            if (!pool.outage.exchange(true)) Log::Error("The database cannot be reached: {}", error);
        }
    }
    return Lease(*this, pool, std::move(connection));
}

void ServerDatabase::Return(Pool& pool, std::unique_ptr<SqlConnection> connection) {
    // An empty pointer is a replica slot that could not connect; BorrowRead reports that itself.
    if (connection && !connection->Usable()) {
        lostOnThisThread = true;
        if (&pool == replica_.get()) ReplicaDown("the connection was lost");
    }
    {
        std::lock_guard lock(pool.mutex);
        pool.idle.push_back(std::move(connection));
    }
    pool.returned.notify_one();
}

bool ServerDatabase::ReplicaResting() const { return SteadyNow() < replicaRestsUntil_.load(); }

void ServerDatabase::ReplicaDown(const std::string& why) {
    // Measured on the steady clock, so setting the system time neither shortens nor stretches the
    // rest. Each new failure starts it afresh, while the warning comes once per outage.
    replicaRestsUntil_ = SteadyNow() + std::chrono::duration_cast<std::chrono::nanoseconds>(REPLICA_RETRY).count();
    if (!replica_->outage.exchange(true)) Log::Warn("The read replica cannot be reached ({}): reads go to the primary", why);
}

}  // namespace kav::server
