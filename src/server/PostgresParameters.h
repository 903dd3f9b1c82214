#pragma once
// Our SQL names its parameters the SQLite way (`?` and `?N`); PostgreSQL
// wants `$N`. RewriteParameters turns one into the other, leaving quoted
// strings, quoted names and comments as they are.
//
// A bare `?` takes the number after the largest one used so far, as SQLite
// numbers it: "?2, ?" is "$2, $3".

#include <string>
#include <string_view>

namespace kav::server {

struct PostgresParameters {
    /// The statement in PostgreSQL's spelling.
    std::string sql;
    /// The largest parameter number it uses (0 for none).
    int count = 0;
    /// The statement starts with INSERT, UPDATE, DELETE or MERGE (its
    /// affected rows are changes; a SELECT's are not).
    bool writes = false;
    /// false when a number is out of range (`?0`, or more than MAX_PARAMETERS).
    bool ok = true;
};

/// PostgreSQL takes at most this many parameters in a statement.
inline constexpr int MAX_PARAMETERS = 65535;

PostgresParameters RewriteParameters(std::string_view sql);

}  // namespace kav::server
