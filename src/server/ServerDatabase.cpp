#include "server/ServerDatabase.h"

#include <algorithm>
#include <filesystem>

#include "platform/base/Log.h"
#include "platform/base/SqliteStatement.h"

namespace kav::server {

namespace {

// Each entry moves the schema from version i to i + 1. Entries are never
// edited once released: a change is a new entry.
const std::vector<const char*> MIGRATIONS = {
    // 1: players signed in by device, their tokens, profiles and pictures.
    R"sql(
    CREATE TABLE players (
        player_id   TEXT PRIMARY KEY,
        device_hash BLOB NOT NULL UNIQUE,
        created     INTEGER NOT NULL
    );
    CREATE TABLE tokens (
        token_hash BLOB PRIMARY KEY,
        player_id  TEXT NOT NULL REFERENCES players(player_id),
        created    INTEGER NOT NULL
    );
    CREATE INDEX tokens_by_player ON tokens(player_id);
    CREATE TABLE profiles (
        player_id  TEXT PRIMARY KEY REFERENCES players(player_id),
        user_id    TEXT NOT NULL,
        name       TEXT NOT NULL,
        level      INTEGER NOT NULL,
        race_index INTEGER NOT NULL,
        egg_index  INTEGER NOT NULL,
        updated    INTEGER NOT NULL
    );
    CREATE INDEX profiles_by_level ON profiles(level);
    CREATE INDEX profiles_by_user ON profiles(user_id);
    CREATE TABLE pictures (
        player_id TEXT PRIMARY KEY REFERENCES players(player_id),
        png       BLOB NOT NULL
    );
    )sql",
    // 2: accounts with names and passwords, the login limiter, the social
    // profile, shared posts, boards, achievements and analytics events.
    R"sql(
    CREATE TABLE accounts (
        player_id     TEXT PRIMARY KEY REFERENCES players(player_id),
        name          TEXT NOT NULL,
        name_key      TEXT NOT NULL UNIQUE,
        password_hash TEXT NOT NULL,
        created       INTEGER NOT NULL
    );
    CREATE TABLE login_tries (
        key BLOB NOT NULL,
        at  INTEGER NOT NULL
    );
    CREATE INDEX login_tries_by_key ON login_tries(key, at);
    CREATE INDEX login_tries_by_time ON login_tries(at);
    CREATE TABLE social_profiles (
        player_id   TEXT PRIMARY KEY REFERENCES players(player_id),
        first_name  TEXT,
        last_name   TEXT,
        name        TEXT,
        locale      TEXT,
        gender      TEXT,
        level_score INTEGER,
        updated     INTEGER NOT NULL
    );
    CREATE TABLE shares (
        share_id  TEXT PRIMARY KEY,
        player_id TEXT NOT NULL REFERENCES players(player_id),
        message   TEXT NOT NULL,
        link      TEXT NOT NULL,
        created   INTEGER NOT NULL
    );
    -- board: the board's place in the server's list of boards; scope: 0
    -- for all time, else the Unix time of the Monday that starts the week.
    CREATE TABLE board_scores (
        board     INTEGER NOT NULL,
        scope     INTEGER NOT NULL,
        player_id TEXT NOT NULL REFERENCES players(player_id),
        value     INTEGER NOT NULL,
        updated   INTEGER NOT NULL,
        PRIMARY KEY (board, scope, player_id)
    ) WITHOUT ROWID;
    -- A rank counts the better values; a top list reads this index in order.
    CREATE INDEX board_scores_by_value ON board_scores(board, scope, value DESC, updated);
    -- How many players a board's scope holds, kept as scores arrive.
    CREATE TABLE board_totals (
        board INTEGER NOT NULL,
        scope INTEGER NOT NULL,
        total INTEGER NOT NULL,
        PRIMARY KEY (board, scope)
    ) WITHOUT ROWID;
    CREATE TABLE achievements (
        player_id      TEXT NOT NULL REFERENCES players(player_id),
        achievement_id TEXT NOT NULL,
        percent        REAL NOT NULL,
        updated        INTEGER NOT NULL,
        PRIMARY KEY (player_id, achievement_id)
    ) WITHOUT ROWID;
    CREATE TABLE analytics_events (
        player_id TEXT NOT NULL,
        name      TEXT NOT NULL,
        time      TEXT NOT NULL,
        day       TEXT NOT NULL,
        params    TEXT NOT NULL,
        received  INTEGER NOT NULL
    );
    CREATE INDEX analytics_events_by_day ON analytics_events(day, name);
    -- The name a player is shown under on boards and shared posts: the one
    -- it set on its social profile, else its account name, else the name
    -- its game uploaded.
    CREATE VIEW player_names AS
        SELECT players.player_id AS player_id,
               COALESCE(NULLIF(social_profiles.name, ''), accounts.name, profiles.name, '') AS name
        FROM players
        LEFT JOIN social_profiles ON social_profiles.player_id = players.player_id
        LEFT JOIN accounts ON accounts.player_id = players.player_id
        LEFT JOIN profiles ON profiles.player_id = players.player_id;
    )sql",
};

int StoredVersion(SqliteConnection& db, bool& ok) {
    ok = db.Exec("CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)");
    if (!ok) return 0;
    SqliteStatement read(db.Handle(), "SELECT MAX(version) FROM schema_version");
    bool row = read.Step();
    ok = read.Ok() && !read.Failed();
    return row ? static_cast<int>(read.ColumnInt(0)) : 0;
}

}  // namespace

int ServerDatabase::SchemaVersion() { return static_cast<int>(MIGRATIONS.size()); }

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
        ok = db.Exec(MIGRATIONS[version]);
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
