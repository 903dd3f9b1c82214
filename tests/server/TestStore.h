#pragma once
// The store a test's server keeps its data in. By default that is SQLite in
// the server's data folder. When KAVRONA_TEST_PG_DIR names the folder of a
// running test cluster (scripts/pg-cluster.sh start), each data folder gets a
// PostgreSQL database of its own on that cluster instead:
//
//   if (kav::test::OnPostgres()) args += {"--db", kav::test::StoreAddressFor(dir)};
//   ...
//   kav::test::DropStoreFor(dir);  // when the folder is removed
//
// The same folder gives the same database, so a server restarted on its
// folder finds its data again; a folder made anew (no marker file in it yet)
// starts from an empty database, as a new SQLite file would. When the
// variable is set but the cluster cannot be used, StoreAddressFor throws
// std::runtime_error with the reason: a test fails, it never falls back to
// SQLite. SQL runs through psql with the password in its environment, never on
// a command line. No test framework needed.

#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace kav::test {

/// A PostgreSQL address split into what psql takes from its environment.
struct PgAddress {
    std::string user, password, host, port, database;

    /// Parses postgresql://user:password@host:port/database; false when the
    /// text is not one.
    static bool Parse(const std::string& url, PgAddress& out) {
        const std::string scheme = "postgresql://";
        if (url.compare(0, scheme.size(), scheme) != 0) return false;
        std::string rest = url.substr(scheme.size());
        const auto at = rest.rfind('@');
        const auto slash = rest.find('/', at == std::string::npos ? 0 : at);
        if (at == std::string::npos || slash == std::string::npos) return false;
        const std::string credentials = rest.substr(0, at);
        const std::string hostPort = rest.substr(at + 1, slash - at - 1);
        const auto colon = credentials.find(':');
        const auto portColon = hostPort.rfind(':');
        if (colon == std::string::npos || portColon == std::string::npos) return false;
        out.user = credentials.substr(0, colon);
        out.password = credentials.substr(colon + 1);
        out.host = hostPort.substr(0, portColon);
        out.port = hostPort.substr(portColon + 1);
        out.database = rest.substr(slash + 1);
        return !out.user.empty() && !out.host.empty() && !out.port.empty() && !out.database.empty();
    }

    std::string Url() const { return "postgresql://" + user + ":" + password + "@" + host + ":" + port + "/" + database; }
    /// The address without its password, for messages.
    std::string Shown() const { return "postgresql://" + user + "@" + host + ":" + port + "/" + database; }
};

/// The URL of the same database on another instance: `url` with the host,
/// port and database of its own but the database name `database`.
inline std::string PgUrlWithDatabase(const std::string& url, const std::string& database) {
    PgAddress address;
    if (!PgAddress::Parse(url, address)) throw std::runtime_error("not a PostgreSQL address");
    address.database = database;
    return address.Url();
}

/// The first line of a file, "" when it cannot be read.
inline std::string ReadFirstLine(const std::string& path) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    return line;
}

/// Runs PostgreSQL's client program `program` (psql, pg_dump) with `args` on
/// the database at `url`: its output, trailing blank lines removed. Throws
/// std::runtime_error with the program's message when it fails.
inline std::string RunPgProgram(const std::string& program, std::vector<std::string> args, const std::string& url) {
    PgAddress address;
    if (!PgAddress::Parse(url, address)) throw std::runtime_error("not a PostgreSQL address");
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry = *e;
        if (entry.compare(0, 2, "PG") != 0) env.push_back(entry);
    }
    env.push_back("PGHOST=" + address.host);
    env.push_back("PGPORT=" + address.port);
    env.push_back("PGUSER=" + address.user);
    env.push_back("PGPASSWORD=" + address.password);
    env.push_back("PGDATABASE=" + address.database);
    env.push_back("PGCONNECT_TIMEOUT=10");
    env.push_back("PGOPTIONS=-c client_min_messages=warning");
    // The server's own version first: pg_dump refuses a newer server.
    std::vector<std::string> paths;
    for (const char* dir : {"/usr/lib/postgresql/15/bin", "/usr/bin", "/usr/local/bin"})
        paths.push_back(std::string(dir) + "/" + program);
    args.insert(args.begin(), program);

    // Made before the fork: the child of a threaded process must not allocate.
    std::vector<char*> argv, envp;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    const std::string missing = program + " not found (install the postgresql package: scripts/setup.sh)\n";

    int out[2];
    if (::pipe(out) != 0) throw std::runtime_error("cannot make a pipe for " + program);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(out[1], STDOUT_FILENO);
        ::dup2(out[1], STDERR_FILENO);
        ::close(out[0]);
        ::close(out[1]);
        for (auto& path : paths) ::execve(path.c_str(), argv.data(), envp.data());
        [[maybe_unused]] auto written = ::write(STDERR_FILENO, missing.data(), missing.size());
        ::_exit(127);
    }
    ::close(out[1]);
    if (pid < 0) {
        ::close(out[0]);
        throw std::runtime_error("cannot start " + program);
    }
    std::string output;
    char buffer[4096];
    ssize_t n = 0;
    while ((n = ::read(out[0], buffer, sizeof buffer)) > 0) output.append(buffer, static_cast<size_t>(n));
    ::close(out[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    while (!output.empty() && (output.back() == '\n' || output.back() == ' ')) output.pop_back();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error(program + " on " + address.Shown() + " failed: " + output);
    return output;
}

/// Runs `sql` through psql on the database at `url`, unaligned and without
/// headers: rows one a line, columns split by '|'.
inline std::string RunSql(const std::string& url, const std::string& sql) {
    return RunPgProgram("psql", {"-X", "-q", "-A", "-t", "-v", "ON_ERROR_STOP=1", "-c", sql}, url);
}

/// The folder of the test cluster the tests run on, "" for SQLite.
inline std::string PgClusterDir() {
    const char* dir = std::getenv("KAVRONA_TEST_PG_DIR");
    return dir == nullptr ? "" : dir;
}

inline bool OnPostgres() { return !PgClusterDir().empty(); }

/// The test cluster's primary (postgresql://…/postgres). Throws when the
/// variable is set but names no running cluster.
inline std::string PgPrimaryUrl() {
    const std::string dir = PgClusterDir();
    const std::string url = ReadFirstLine(dir + "/primary.url");
    if (url.empty())
        throw std::runtime_error("KAVRONA_TEST_PG_DIR=" + dir +
                                 " holds no primary.url: start the test cluster with scripts/pg-cluster.sh start");
    return url;
}

namespace detail {

// The marker a data folder keeps while its database is in use.
inline const char* StoreMarker() { return "postgres-test-database"; }

inline std::string DatabaseNameFor(const std::string& dataDir) {
    std::error_code ec;
    std::string path = std::filesystem::weakly_canonical(dataDir, ec).string();
    if (ec) path = dataDir;
    std::uint64_t hash = 1469598103934665603ull;  // FNV-1a
    for (unsigned char c : path) hash = (hash ^ c) * 1099511628211ull;
    char name[24];
    std::snprintf(name, sizeof name, "t_%016llx", static_cast<unsigned long long>(hash));
    return name;
}

inline bool DatabaseExists(const std::string& primary, const std::string& name) {
    return RunSql(primary, "SELECT 1 FROM pg_database WHERE datname = '" + name + "'") == "1";
}

inline std::mutex& StoreLock() {
    static std::mutex lock;
    return lock;
}

}  // namespace detail

/// The address of the database the server of `dataDir` keeps its data in on
/// the test cluster, made on first use; "" when the tests run on SQLite.
inline std::string StoreAddressFor(const std::string& dataDir) {
    if (!OnPostgres()) return "";
    std::lock_guard<std::mutex> hold(detail::StoreLock());
    const std::string primary = PgPrimaryUrl();
    const std::string name = detail::DatabaseNameFor(dataDir);
    const std::string marker = dataDir + "/" + detail::StoreMarker();
    const bool folderKnown = std::filesystem::exists(marker);
    try {
        // A new folder gets an empty database even when an older folder of
        // the same path left one behind.
        if (!folderKnown) RunSql(primary, "DROP DATABASE IF EXISTS " + name + " WITH (FORCE)");
        if (folderKnown && detail::DatabaseExists(primary, name)) return PgUrlWithDatabase(primary, name);
        try {
            RunSql(primary, "CREATE DATABASE " + name);
        } catch (const std::runtime_error&) {
            // Another process made it at the same moment.
            if (!detail::DatabaseExists(primary, name)) throw;
        }
    } catch (const std::runtime_error& e) {
        throw std::runtime_error(std::string("the test cluster in KAVRONA_TEST_PG_DIR cannot be used: ") + e.what());
    }
    std::ofstream(marker) << name << "\n";
    return PgUrlWithDatabase(primary, name);
}

/// Drops the database of `dataDir` (when the tests run on PostgreSQL and it
/// was made). Never throws: it runs while a test cleans up.
inline void DropStoreFor(const std::string& dataDir) {
    if (!OnPostgres()) return;
    std::lock_guard<std::mutex> hold(detail::StoreLock());
    try {
        RunSql(PgPrimaryUrl(), "DROP DATABASE IF EXISTS " + detail::DatabaseNameFor(dataDir) + " WITH (FORCE)");
    } catch (const std::runtime_error&) {
        // A cluster that is gone takes its databases with it.
    }
    std::error_code ec;
    std::filesystem::remove(dataDir + "/" + detail::StoreMarker(), ec);
}

}  // namespace kav::test
