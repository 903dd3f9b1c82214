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
    CREATE TABLE board_scores (
        board     TEXT NOT NULL,
        scope     INTEGER NOT NULL,
        player_id TEXT NOT NULL REFERENCES players(player_id),
        value     INTEGER NOT NULL,
        updated   INTEGER NOT NULL,
        PRIMARY KEY (board, scope, player_id)
    ) WITHOUT ROWID;
    CREATE INDEX board_scores_by_value ON board_scores(board, scope, value);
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

bool ServerDatabase::Open(const std::string& folder, int connections) {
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
        if (i == 0 && !Migrate(*connection)) {
            Close();
            return false;
        }
        idle_.push_back(connection.get());
        connections_.push_back(std::move(connection));
    }
    return true;
}

bool ServerDatabase::Migrate(SqliteConnection& db) {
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
    for (; ok && version < SchemaVersion(); ++version) {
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
