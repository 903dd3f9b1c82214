/*
 * Holds the SQL that builds the server's tables, as two parallel lists with one string of
 * statements per version step. The position in a list is the version number, so a step added to
 * one list needs its counterpart at the same place in the other, or the two kinds of database
 * would mean different schemas by the same version. Order inside a step matters too: players is
 * created first because the other tables refer to its key, and the player_names view comes last
 * because it reads tables from both steps. The function at the end picks the list.
 */
#include "server/ServerSchema.h"

namespace kav::server {

namespace {

// Each entry moves the schema from version i to i + 1. Entries are never
// edited once released: a change is a new entry.
const std::vector<std::string> SQLITE_MIGRATIONS = {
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

// The same steps in PostgreSQL's types. A SQLite table has a rowid of its own
// (numbered in the order rows arrive, kept by an update); where our SQL reads
// it (the newest tokens, the profiles drawn for GetPlayers) the PostgreSQL
// table spells it out as a column of that name, unique where rows are looked
// up by it.
const std::vector<std::string> POSTGRES_MIGRATIONS = {
    // 1: players signed in by device, their tokens, profiles and pictures.
    R"sql(
    CREATE TABLE players (
        player_id   TEXT PRIMARY KEY,
        device_hash BYTEA NOT NULL UNIQUE,
        created     BIGINT NOT NULL
    );
    CREATE TABLE tokens (
        token_hash BYTEA PRIMARY KEY,
        player_id  TEXT NOT NULL REFERENCES players(player_id),
        created    BIGINT NOT NULL,
        rowid      BIGSERIAL NOT NULL
    );
    CREATE INDEX tokens_by_player ON tokens(player_id);
    CREATE TABLE profiles (
        player_id  TEXT PRIMARY KEY REFERENCES players(player_id),
        user_id    TEXT NOT NULL,
        name       TEXT NOT NULL,
        level      BIGINT NOT NULL,
        race_index BIGINT NOT NULL,
        egg_index  BIGINT NOT NULL,
        updated    BIGINT NOT NULL,
        rowid      BIGSERIAL NOT NULL UNIQUE
    );
    CREATE INDEX profiles_by_level ON profiles(level);
    CREATE INDEX profiles_by_user ON profiles(user_id);
    CREATE TABLE pictures (
        player_id TEXT PRIMARY KEY REFERENCES players(player_id),
        png       BYTEA NOT NULL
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
        created       BIGINT NOT NULL
    );
    CREATE TABLE login_tries (
        key BYTEA NOT NULL,
        at  BIGINT NOT NULL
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
        level_score BIGINT,
        updated     BIGINT NOT NULL
    );
    CREATE TABLE shares (
        share_id  TEXT PRIMARY KEY,
        player_id TEXT NOT NULL REFERENCES players(player_id),
        message   TEXT NOT NULL,
        link      TEXT NOT NULL,
        created   BIGINT NOT NULL
    );
    -- board: the board's place in the server's list of boards; scope: 0
    -- for all time, else the Unix time of the Monday that starts the week.
    CREATE TABLE board_scores (
        board     BIGINT NOT NULL,
        scope     BIGINT NOT NULL,
        player_id TEXT NOT NULL REFERENCES players(player_id),
        value     BIGINT NOT NULL,
        updated   BIGINT NOT NULL,
        PRIMARY KEY (board, scope, player_id)
    );
    -- A rank counts the better values; a top list reads this index in order.
    CREATE INDEX board_scores_by_value ON board_scores(board, scope, value DESC, updated);
    -- How many players a board's scope holds, kept as scores arrive.
    CREATE TABLE board_totals (
        board BIGINT NOT NULL,
        scope BIGINT NOT NULL,
        total BIGINT NOT NULL,
        PRIMARY KEY (board, scope)
    );
    CREATE TABLE achievements (
        player_id      TEXT NOT NULL REFERENCES players(player_id),
        achievement_id TEXT NOT NULL,
        percent        DOUBLE PRECISION NOT NULL,
        updated        BIGINT NOT NULL,
        PRIMARY KEY (player_id, achievement_id)
    );
    CREATE TABLE analytics_events (
        player_id TEXT NOT NULL,
        name      TEXT NOT NULL,
        time      TEXT NOT NULL,
        day       TEXT NOT NULL,
        params    TEXT NOT NULL,
        received  BIGINT NOT NULL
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

}  // namespace

// Hands out a reference to a list that lives until the program ends, so no SQL text is copied. The
// lists are filled during static initialisation, so a static initialiser in another source file
// must not count on them. The index is the version being left: a database at version 0 needs
// entries 0 and 1, one at version 1 needs only entry 1, and one at version 2 has no step left.
// Entry 1 only creates new tables, indexes and a view, so the rows stored under version 1 stay as
// they are.
const std::vector<std::string>& Migrations(SqlKind kind) {
    // A kind other than Postgres gets the SQLite list, so a new SqlKind needs its own case here.
    // The lists differ in more than types: WITHOUT ROWID exists only in SQLite, and a table made
    // with it has no rowid to read. A query that starts reading rowid from another table needs
    // that column added on PostgreSQL by a new step. The view acts alike in both: with a social
    // name of '' and an account name of 'Bo', NULLIF turns '' into NULL and COALESCE goes on to
    // 'Bo'; a player with no name anywhere gets '', not NULL.
    return kind == SqlKind::Postgres ? POSTGRES_MIGRATIONS : SQLITE_MIGRATIONS;
}

}  // namespace kav::server
