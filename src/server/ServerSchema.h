#pragma once
// The server's schema, as each kind of database is told to make it.
//
// Migrations(kind)[i] moves a database from schema version i to i + 1. Both
// kinds make the same tables, columns, keys, indexes and view under the same
// names; only the types are spelt each kind's way (PostgreSQL: BIGINT for our
// 64-bit integers, BYTEA for bytes, DOUBLE PRECISION for reals). An entry is
// never edited once released: a change is a new entry, for both kinds.

#include <string>
#include <vector>

#include "server/Sql.h"

namespace kav::server {

/// The steps from version 0 up to the newest, for a database of `kind`.
/// Both lists have the same length.
const std::vector<std::string>& Migrations(SqlKind kind);

}  // namespace kav::server
