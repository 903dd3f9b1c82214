#include "server/ServerDatabase.h"

#include <algorithm>
#include <filesystem>

#include "platform/base/Log.h"
#include "platform/base/SqliteStatement.h"
#include "server/ServerSchema.h"

namespace kav::server {

namespace {

int StoredVersion(SqliteConnection& db, bool& ok) {
    ok = db.Exec("CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)");
    if (!ok) return 0;
    SqliteStatement read(db.Handle(), "SELECT MAX(version) FROM schema_version");
    bool row = read.Step();
    ok = read.Ok() && !read.Failed();
    return row ? static_cast<int>(read.ColumnInt(0)) : 0;
}

}  // namespace

int ServerDatabase::SchemaVersion() { return static_cast<int>(Migrations(SqlKind::Sqlite).size()); }

bool ServerDatabase::Open(const std::string& folder, int connections, int version) {
    Close();
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    const std::string path = (std::filesystem::path(folder) / FILE_NAME).string();
    for (int i = 0; i < std::max(1, connections); ++i) {
        auto connection = std::make_unique<SqliteConnection>();
        if (!connection->Open(path)) {
            Log::Error("Cannot open the database {}: {}", Log::Quoted(path), connection->LastError());
            Close();
            return false;
        }
        if (i == 0 && !Migrate(*connection, std::min(version, SchemaVersion()))) {
            Close();
            return false;
        }
        // Checkpoints are the checkpointer's, never a committing request's.
        if (!connection->Exec("PRAGMA wal_autocheckpoint=0")) Log::Warn("Checkpoints stay with the commits: {}", connection->LastError());
        idle_.push_back(connection.get());
        connections_.push_back(std::move(connection));
    }
    closing_ = false;
    checkpointer_ = std::thread([this, path] { Checkpoints(path); });
    return true;
}

void ServerDatabase::Checkpoints(std::string path) {
    SqliteConnection db;
    if (!db.Open(path)) {
        Log::Error("The checkpointer cannot open the database: {}", db.LastError());
        return;
    }
    std::unique_lock lock(checkpointMutex_);
    while (!checkpointWake_.wait_for(lock, CHECKPOINT_EVERY, [this] { return closing_; })) {
        lock.unlock();
        // PASSIVE copies what no reader still needs and never blocks a writer.
        db.Exec("PRAGMA wal_checkpoint(PASSIVE)");
        lock.lock();
    }
}

bool ServerDatabase::Migrate(SqliteConnection& db, int target) {
    bool ok = false;
    if (!db.Exec("BEGIN IMMEDIATE")) {
        Log::Error("Cannot lock the database for its schema: {}", db.LastError());
        return false;
    }
    int version = StoredVersion(db, ok);
    if (ok && version > SchemaVersion()) {
        Log::Error("The database has schema version {}, newer than this server's {}: left as it is", version,
                   SchemaVersion());
        db.Exec("ROLLBACK");
        return false;
    }
    for (; ok && version < target; ++version) {
        ok = db.Exec(Migrations(SqlKind::Sqlite)[version]);
        SqliteStatement mark(db.Handle(), "INSERT INTO schema_version (version) VALUES (?)");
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

void ServerDatabase::Close() {
    if (checkpointer_.joinable()) {
        {
            std::lock_guard stop(checkpointMutex_);
            closing_ = true;
        }
        checkpointWake_.notify_all();
        checkpointer_.join();
    }
    std::lock_guard lock(poolMutex_);
    idle_.clear();
    connections_.clear();
}

ServerDatabase::Lease ServerDatabase::Borrow() {
    std::unique_lock lock(poolMutex_);
    returned_.wait(lock, [this] { return !idle_.empty(); });
    SqliteConnection* connection = idle_.back();
    idle_.pop_back();
    return Lease(*this, connection);
}

void ServerDatabase::Return(SqliteConnection* connection) {
    {
        std::lock_guard lock(poolMutex_);
        idle_.push_back(connection);
    }
    returned_.notify_one();
}

}  // namespace kav::server
