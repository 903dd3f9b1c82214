// kavrona-server: the game's online backend (device sign-in, accounts,
// profiles, opponents, the random-user service, profile pictures, shared
// posts, boards, achievements, analytics).
//
//   kavrona-server --data-dir DIR [--db ADDRESS] [--db-read URL] [--port N]
//                  [--bind ADDRESS] [--rate-limit R] [--burst B] [--threads T]
//                  [--db-connections N]
//                  [--assets DIR]
//   kavrona-server stats [--db ADDRESS | --data-dir DIR]
//
// ADDRESS is a SQLite file (default: kavrona-server.db in the data folder) or
// postgresql://user:password@host:port/dbname, a database any number of
// instances may share; --db-read names a PostgreSQL replica for the reads
// that dominate (opponents, ranks, top lists).
//
// stats prints the analytics events per day and name, a line each: day,
// name and count, separated by tabs.
//
// The first line on stdout is "listening on http://ADDRESS:PORT"; the log
// goes to stderr. SIGTERM or SIGINT stop it: requests under way finish, the
// database is closed, the exit status is 0.

#include <CLI/CLI.hpp>

#include <csignal>
#include <cstdio>
#include <iostream>
#include <pthread.h>
#include <thread>

#include "platform/base/Log.h"
#include "platform/base/SqliteConnection.h"
#include "server/BackendServer.h"
#include "server/EventStats.h"
#include "server/PostgresAddress.h"
#include "server/Secrets.h"
#include "server/ServerDatabase.h"
#include "server/Sql.h"

namespace {

// The stop signals are blocked in every thread and taken by one watcher, so
// no request thread is interrupted and the stop runs as ordinary code.
sigset_t StopSignals() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGINT);
    return set;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"kavrona-server: the Kavrona backend (sign-in, accounts, profiles, opponents, pictures, boards, analytics)."};
    kav::server::ServerOptions o;
    app.add_option("--data-dir", o.dataDir, "Folder of the server's database (created when missing)");
    app.add_option("--db", o.db, "The database: a SQLite file or a postgresql:// URL (default: kavrona-server.db in --data-dir)");
    app.add_option("--db-read", o.dbRead, "A postgresql:// URL of a replica for the reads that dominate");
    app.add_option("--port", o.port, "TCP port; 0 takes a free one")->check(CLI::Range(0, 65535));
    app.add_option("--bind", o.bind, "Address to listen on")->capture_default_str();
    app.add_option("--rate-limit", o.rateLimit, "Requests a second each token may make")
        ->check(CLI::Range(0.1, 1e6))
        ->capture_default_str();
    app.add_option("--burst", o.rateBurst, "Requests a token may make at once before the rate limit applies")
        ->check(CLI::Range(1.0, 1e6))
        ->capture_default_str();
    app.add_option("--threads", o.threads, "Request threads")->check(CLI::Range(1, 256))->capture_default_str();
    app.add_option("--db-connections", o.dbConnections, "Connections to each database (default: as many as --threads)")
        ->check(CLI::Range(1, 256));
    app.add_option("--assets", o.assetsDir, "Content folder (default: next to the binary, else the source tree's)");
    app.add_option("--clock-file", o.clockFile, "Tests only: read the time (Unix seconds) from this file");
    app.add_flag("--minimal-password-limits", o.minimalPasswordLimits,
                 "Tests only: hash passwords cheaply (no protection for real accounts)");
    CLI::App* stats = app.add_subcommand("stats", "Print the analytics events per day and name");
    // "stats --data-dir DIR" and "stats --db ADDRESS" name the database as the server does.
    stats->fallthrough();
    CLI11_PARSE(app, argc, argv);

    if (*stats) {
        const std::string address =
            o.db.empty() ? kav::server::ServerDatabase::DefaultAddress(o.dataDir.empty() ? "." : o.dataDir) : o.db;
        return kav::server::EventStats::Print(address, std::cout, std::cerr);
    }
    if (!o.dbRead.empty() && !kav::server::SqlAddress::IsPostgres(o.dbRead)) {
        std::cerr << "--db-read takes a postgresql:// URL (a replica of the --db database)\n";
        return 2;
    }
    if (!o.dbRead.empty() && !kav::server::SqlAddress::IsPostgres(o.db)) {
        std::cerr << "--db-read needs a PostgreSQL --db (its primary)\n";
        return 2;
    }
    if (o.dataDir.empty()) {
        std::cerr << "--data-dir is required\n";
        return 2;
    }

    // Before any thread starts (the log's flusher is one), so all inherit it.
    sigset_t stops = StopSignals();
    pthread_sigmask(SIG_BLOCK, &stops, nullptr);
    std::signal(SIGPIPE, SIG_IGN);
    kav::Log::Init("", false);
    if (!kav::SqliteConnection::PrepareForThreads()) kav::Log::Warn("SQLite keeps its allocation counters");
    if (!kav::server::Secrets::Init()) return 1;
    // Any user of the machine can read a command line (ps); libpq takes the
    // password from PGPASSFILE, ~/.pgpass or PGPASSWORD instead.
    for (const std::string* address : {&o.db, &o.dbRead}) {
        if (kav::server::SqlAddress::IsPostgres(*address) && !kav::server::PostgresAddress::Password(*address).empty())
            kav::Log::Warn("The database password is on the command line, where every user of this machine can read "
                           "it: leave it out of {} and give it in PGPASSFILE (or ~/.pgpass, PGPASSWORD)",
                           kav::server::PostgresAddress::WithoutPassword(*address));
    }

    kav::server::BackendServer server(o);
    if (!server.Start()) return 1;
    std::cout << "listening on http://" << o.bind << ":" << server.Port() << std::endl;

    std::thread watcher([&server, stops] {
        int signal = 0;
        sigwait(&stops, &signal);
        kav::Log::Info("Signal {}: stopping", signal);
        server.Stop();
    });
    const bool served = server.Run();
    // Wakes the watcher when serving ended by itself.
    if (!served) pthread_kill(watcher.native_handle(), SIGTERM);
    watcher.join();
    kav::Log::Info("Stopped");
    kav::Log::Flush();
    return served ? 0 : 1;
}
