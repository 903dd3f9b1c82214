#pragma once
// EventStats: `kavrona-server stats`, the analytics events of a server's
// database counted per day and name. Reads the database as it is (a running
// server may share it); never creates or migrates one.

#include <ostream>
#include <string>

namespace kav::server::EventStats {

/// Writes a line per day and name to `out` ("YYYY-MM-DD\tname\tcount", by day
/// then name): the exit status, 0, or 1 with the reason on `err` when the
/// database (a SQLite file or a postgresql:// URL) is missing or holds no
/// events table.
int Print(const std::string& address, std::ostream& out, std::ostream& err);

}  // namespace kav::server::EventStats
