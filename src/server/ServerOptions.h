#pragma once
// What kavrona-server is started with (its command line).

#include <string>

namespace kav::server {

struct ServerOptions {
    std::string dataDir;
    /// Where the rows are: a SQLite file path or a postgresql:// URL; empty:
    /// ServerDatabase::FILE_NAME in dataDir.
    std::string db;
    /// Optional: a postgresql:// URL of a replica for the reads that dominate.
    std::string dbRead;
    std::string bind = "127.0.0.1";
    int port = 0;  ///< 0: a free port
    /// Requests a second each token may make, and how many at once.
    double rateLimit = 20;
    double rateBurst = 60;
    /// Request threads.
    int threads = 16;
    /// Connections to each database, lent to the requests in turn (a request
    /// waits for one while all are lent out); 0: as many as threads.
    int dbConnections = 0;
    /// Where the content is; empty: found next to the binary or in the source tree.
    std::string assetsDir;
    /// Tests only: hash passwords at libsodium's minimal limits (cheap,
    /// and no protection for real accounts). Off: the interactive limits.
    bool minimalPasswordLimits = false;
    /// Tests only: the server's clock reads the Unix seconds in this file.
    /// Empty: the system clock.
    std::string clockFile;
};

}  // namespace kav::server
