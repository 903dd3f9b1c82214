// Both kinds of database migrated from nothing hold the same schema: the
// same tables and view with the same columns (of matching types and
// nullability), the same keys and the same indexes.

#include "server/ServerSchema.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "platform/base/SqliteConnection.h"
#include "platform/base/SqliteStatement.h"
#include "server/TestStore.h"

namespace kav::server {
namespace {

/// One line per fact, the same words for both kinds:
/// "column players.created bigint not null", "key players(player_id)",
/// "unique players(device_hash)", "index tokens_by_player tokens(player_id)".
using Schema = std::set<std::string>;

// Turns a type as declared in the SQLite schema into the name PostgreSQL reports for it, so that
// column lines of both kinds compare as plain text. The match is exact: "INTEGER" becomes
// "bigint", but "INT" would become "unknown INT", a line PostgreSQL never has, so a type not
// listed here fails the test by name.
std::string PostgresTypeOf(const std::string& sqliteType) {
    static const std::map<std::string, std::string> TYPES = {
        {"INTEGER", "bigint"}, {"BLOB", "bytea"}, {"REAL", "double precision"}, {"TEXT", "text"}, {"", "text"}};
    auto found = TYPES.find(sqliteType);
    return found == TYPES.end() ? "unknown " + sqliteType : found->second;
}

// Both readers build their typed column lines here, since the comparison is of whole strings: one
// differing space would count as a schema difference.
std::string Column(const std::string& table, const std::string& column, const std::string& type, bool notNull) {
    return "column " + table + "." + column + " " + type + (notNull ? " not null" : "");
}

/// Adds "kind table(a,b)" lines from rows of (table, label, column) read in order.
template <typename Rows> void AddColumnLists(Schema& schema, Rows& rows, const std::string& kind) {
    // Keyed by (table, label), so the order of tables in the rows does not matter. The order of
    // columns within one list does: they are joined as they arrive, so each query must sort by the
    // position in the key or index.
    std::map<std::pair<std::string, std::string>, std::string> lists;
    while (rows.Step()) {
        auto& list = lists[{std::string(rows.ColumnText(0)), std::string(rows.ColumnText(1))}];
        // A list seen for the first time is empty and takes no comma: the rows board, scope, value
        // give "board", then "board,scope", then "board,scope,value".
        list += (list.empty() ? "" : ",") + std::string(rows.ColumnText(2));
    }
    for (const auto& [where, columns] : lists) {
        // An index has a label and gives "index tokens_by_player tokens(player_id)"; keys pass an
        // empty one and give "key players(player_id)", without a second space.
        schema.insert(kind + (where.second.empty() ? "" : " " + where.second) + " " + where.first + "(" + columns + ")");
    }
}

Schema SqliteSchema(SqliteConnection& db) {
    Schema schema;
    SqliteStatement columns(db.Handle(),
                            "SELECT m.name, m.type, c.name, c.type, c.\"notnull\", c.pk FROM sqlite_schema m, "
                            "pragma_table_info(m.name) c WHERE m.type IN ('table', 'view')");
    while (columns.Step()) {
        const std::string table(columns.ColumnText(0)), kind(columns.ColumnText(1)), name(columns.ColumnText(2));
        // Inserted again for each column of the table; the set keeps one.
        schema.insert(kind + " " + table);
        if (kind == "view") {
            // View columns are compared by name alone, without type or nullability. PostgresSchema
            // does the same, and the two must change together.
            schema.insert("column " + table + "." + name);
        } else {
            // A key column is never NULL (PostgreSQL says so; SQLite means it).
            const bool notNull = columns.ColumnInt(4) != 0 || columns.ColumnInt(5) != 0;
            schema.insert(Column(table, name, PostgresTypeOf(std::string(columns.ColumnText(3))), notNull));
        }
    }
    // Sorting by pk gives the order in which the key names its columns, which can differ from
    // their order in the table.
    SqliteStatement keys(db.Handle(),
                         "SELECT m.name, '', c.name FROM sqlite_schema m, pragma_table_info(m.name) c "
                         "WHERE m.type = 'table' AND c.pk > 0 ORDER BY m.name, c.pk");
    AddColumnLists(schema, keys, "key");
    // Origin 'u' marks an index SQLite made for a UNIQUE constraint. SQLite picks the name of such
    // an index itself, so the label stays empty and only the columns are compared.
    SqliteStatement uniques(db.Handle(),
                            "SELECT m.name, '', i.name FROM sqlite_schema m, pragma_index_list(m.name) l, "
                            "pragma_index_info(l.name) i WHERE m.type = 'table' AND l.origin = 'u' "
                            "ORDER BY l.name, i.seqno");
    AddColumnLists(schema, uniques, "unique");
    // Origin 'c' marks an index made by CREATE INDEX. Its name comes from the migration, so it is
    // compared too.
    SqliteStatement indexes(db.Handle(),
                            "SELECT m.name, l.name, i.name FROM sqlite_schema m, pragma_index_list(m.name) l, "
                            "pragma_index_info(l.name) i WHERE m.type = 'table' AND l.origin = 'c' "
                            "ORDER BY l.name, i.seqno");
    AddColumnLists(schema, indexes, "index");
    return schema;
}

// Reads the same facts as SqliteSchema from PostgreSQL's catalogs and must word them identically.
// Only the 'public' schema is read, which keeps the system tables out.
Schema PostgresSchema(SqlConnection& db) {
    Schema schema;
    SqlStatement tables(db, "SELECT table_name, table_type FROM information_schema.tables WHERE table_schema = 'public'");
    while (tables.Step()) {
        schema.insert((tables.ColumnText(1) == "VIEW" ? "view " : "table ") + std::string(tables.ColumnText(0)));
    }
    // The join brings in table_type, because information_schema.columns does not tell a view's
    // columns from a table's.
    SqlStatement columns(db,
                         "SELECT c.table_name, t.table_type, c.column_name, c.data_type, c.is_nullable "
                         "FROM information_schema.columns c JOIN information_schema.tables t "
                         "ON t.table_schema = c.table_schema AND t.table_name = c.table_name "
                         "WHERE c.table_schema = 'public'");
    while (columns.Step()) {
        const std::string table(columns.ColumnText(0)), name(columns.ColumnText(2));
        if (columns.ColumnText(1) == "VIEW") {
            schema.insert("column " + table + "." + name);
        } else {
            // data_type already reads "bigint" or "bytea", the names PostgresTypeOf maps to, so it
            // is used as it is. is_nullable is the text YES or NO.
            schema.insert(Column(table, name, std::string(columns.ColumnText(3)), columns.ColumnText(4) == "NO"));
        }
    }
    // Both constraint types are read by one query; the first word of each pair starts the line,
    // the second is bound as the type to look for.
    for (const auto& [kind, constraint] : {std::pair{"key", "PRIMARY KEY"}, std::pair{"unique", "UNIQUE"}}) {
        SqlStatement keys(db,
                          "SELECT k.table_name, '', k.column_name FROM information_schema.table_constraints c "
                          "JOIN information_schema.key_column_usage k ON k.constraint_schema = c.constraint_schema "
                          "AND k.constraint_name = c.constraint_name WHERE c.table_schema = 'public' "
                          "AND c.constraint_type = ? ORDER BY k.constraint_name, k.ordinal_position");
        keys.BindText(1, constraint);
        AddColumnLists(schema, keys, kind);
    }
    // generate_series counts through the columns of an index, and pg_get_indexdef with a column
    // number returns just that column. Indexes that back a constraint are left out, as they are
    // already listed as "key" or "unique"; origin 'c' does this on the SQLite side.
    SqlStatement indexes(db,
                         "SELECT t.relname, i.relname, pg_get_indexdef(x.indexrelid, k, true) "
                         "FROM pg_index x JOIN pg_class i ON i.oid = x.indexrelid JOIN pg_class t ON t.oid = x.indrelid "
                         "JOIN pg_namespace n ON n.oid = t.relnamespace, generate_series(1, x.indnatts) k "
                         "WHERE n.nspname = 'public' AND NOT EXISTS "
                         "(SELECT 1 FROM pg_constraint c WHERE c.conindid = x.indexrelid) ORDER BY i.relname, k");
    AddColumnLists(schema, indexes, "index");
    return schema;
}

TEST(ServerSchemaTest, BothKindsMigrateToTheSameSchema) {
    // Comes before the skip, so a migration added for only one kind fails even in a run without
    // PostgreSQL. It also keeps the shared index of the loop below within both lists.
    ASSERT_EQ(Migrations(SqlKind::Sqlite).size(), Migrations(SqlKind::Postgres).size());
    if (!test::OnPostgres()) GTEST_SKIP() << "PostgreSQL runs under the Postgres. prefix";
    const std::string folder =
        (std::filesystem::temp_directory_path() / ("kavrona-schema-" + std::to_string(::getpid()))).string();
    // A process id can come round again, so a folder left by an earlier run is cleared: the
    // migrations must start from an empty file.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);

    SqliteConnection file;
    ASSERT_TRUE(file.Open(folder + "/schema.db")) << file.LastError();
    std::string error;
    auto server = OpenPostgres(test::StoreAddressFor(folder), error);
    ASSERT_TRUE(server) << error;
    // Both databases take each step in turn, and the first failure ends the test. Versions are
    // printed from 1, so index 0 is reported as "1: ".
    for (std::size_t version = 0; version < Migrations(SqlKind::Sqlite).size(); ++version) {
        ASSERT_TRUE(file.Exec(Migrations(SqlKind::Sqlite)[version])) << version + 1 << ": " << file.LastError();
        ASSERT_TRUE(server->Exec(Migrations(SqlKind::Postgres)[version])) << version + 1 << ": " << server->LastError();
    }

    Schema sqlite = SqliteSchema(file);
    const Schema postgres = PostgresSchema(*server);
    // SQLite's rowid tables number their rows themselves; PostgreSQL spells
    // the number out where our SQL reads it.
    for (const char* table : {"profiles", "tokens"}) {
        // The statement is only prepared, which is enough to show that the name rowid can be read
        // from the table.
        EXPECT_TRUE(SqliteStatement(file.Handle(), (std::string("SELECT rowid FROM ") + table).c_str()).Ok()) << table;
    }
    sqlite.insert({"column profiles.rowid bigint not null", "unique profiles(rowid)", "column tokens.rowid bigint not null"});
    // Two empty sets would pass both comparisons below, so a reader that found nothing has to fail
    // here.
    EXPECT_GT(sqlite.size(), 50u) << "the schema was not read";
    // Checks one index with four columns in full, name and column order included.
    EXPECT_TRUE(sqlite.contains("index board_scores_by_value board_scores(board,scope,value,updated)"));
    // Looking from both sides finds lines missing on either, and EXPECT reports every difference
    // in one run.
    for (const std::string& line : sqlite) EXPECT_TRUE(postgres.contains(line)) << "only SQLite has: " << line;
    for (const std::string& line : postgres) EXPECT_TRUE(sqlite.contains(line)) << "only PostgreSQL has: " << line;

    // The connection goes first: PostgreSQL refuses to drop a database while a session is still
    // using it.
    server.reset();
    test::DropStoreFor(folder);
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace kav::server
