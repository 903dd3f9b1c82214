// kavrona_board_load: kavrona-server's boards under a bounded load on loopback.
//
//   kavrona_board_load [--accounts N] [--scores M] [--seconds S] [--threads T] [--json]
//
// Builds a server database in a temporary folder (N players with tokens and
// names, M stored board scores: every player on the five boards, all time and
// week after week back from this one), starts a real kavrona-server (the
// binary of this build) on it, and for S seconds each with T client threads
// on keep-alive connections:
//   ranks    GET /boards/{board}/me?scope=all|week for random players;
//   top 50   GET /boards/{board}?scope=all|week;
//   posting  POST /boards/{board}/scores with random values.
// Each request uses a random one of the N tokens, so no token comes near the
// server's rate limit: the figures are the server's, not the limiter's.
//
// Prints requests a second, p50 and p99 latency of each. Goals (defaults:
// 10 000 accounts, 1 000 000 scores, 8 threads): rank p99 at most 5 ms,
// at least 3000 posted scores a second. Exit status 1 when a goal is missed
// or a request failed.

#include <httplib.h>
#include <stdlib.h>

#include <nlohmann/json.hpp>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "server/Sql.h"
#include "server/Accounts.h"
#include "server/Boards.h"
#include "server/LoadFigures.h"
#include "server/Secrets.h"
#include "server/ServerClock.h"
#include "server/ServerDatabase.h"
#include "server/ServerProcess.h"
#include "server/SocialProfiles.h"
#include "server/Transaction.h"

namespace {

using Clock = std::chrono::steady_clock;
using kav::server::Boards;

// Every number here can come from the command line. `main` clamps them before use, so the code
// below may count on at least one account, one score and one thread, and on a run of at least half
// a second.
struct Settings {
    int accounts = 10000;
    long scores = 1000000;
    double seconds = 5;
    int threads = 8;
    bool json = false;
};

// The result of one measured run. `DirectRanks` and `Load` fill it, and `main` judges and prints
// it. `failures` counts requests with a wrong or missing answer, and a single one is enough to
// miss the goals.
struct Figures {
    std::string what;
    double requestsPerSecond = 0;
    double p50Ms = 0, p99Ms = 0;
    long failures = 0;
};

constexpr double GOAL_RANK_P99_MS = 5;
constexpr double GOAL_POSTS_PER_SECOND = 3000;
constexpr std::int64_t WEEK = 7 * kav::server::ServerClock::SECONDS_PER_DAY;

// Fills in the rate and the percentiles only; `what` and `failures` stay with the caller. The
// elapsed time is taken at this call, so it must come right after the threads are joined: requests
// still in flight at the deadline are then counted together with the time they took.
void Summarised(Figures& f, const std::vector<std::vector<double>>& latencies, Clock::time_point start) {
    const auto s = kav::bench::Summarise(latencies, std::chrono::duration<double>(Clock::now() - start).count());
    f.requestsPerSecond = s.requestsPerSecond;
    f.p50Ms = s.p50Ms;
    f.p99Ms = s.p99Ms;
}

// The database the server will find: players with tokens and names, and the
// scores written straight into the board table in one transaction. The
// tokens, one per player.
std::vector<std::string> Seed(const std::string& folder, const Settings& settings) {
    kav::server::ServerDatabase db;
    if (!db.Open({kav::server::ServerDatabase::DefaultAddress(folder), "", 1})) return {};
    kav::server::Accounts accounts(db);
    kav::server::SocialProfiles profiles(db);
    std::vector<std::string> tokens;
    std::vector<std::string> players;
    // One `now` serves the whole seeding, so names, week scopes and update times all agree on
    // which week is the current one.
    const std::int64_t now = std::time(nullptr);
    for (int i = 0; i < settings.accounts; ++i) {
        // The prefix has 15 characters and the padded number 17, which makes 32 and the closing
        // null, within the 40 bytes. The number makes each device id distinct, so each turn signs
        // in a player of its own.
        char device[40];
        std::snprintf(device, sizeof device, "boardloaddevice%017d", i);
        auto signedIn = accounts.SignIn(device);
        // An empty list is how this function reports failure. `main` clamps the accounts to at
        // least 1, so a seeding that worked never returns one.
        if (!signedIn) return {};
        tokens.push_back(signedIn->token);
        players.push_back(signedIn->playerId);
        kav::server::SocialProfileChange name;
        name.name = "Oyuncu " + std::to_string(i);
        profiles.Change(signedIn->playerId, name, now);
    }
    // Scopes: all time, this week, then the weeks before it, as many as the
    // count of scores needs.
    const long perPlayerAndBoard = std::max<long>(1, settings.scores / (settings.accounts * static_cast<long>(Boards::BOARD_IDS.size())));
    // The fixed seed gives the same sequence of values and ages on every run, so runs with the
    // same settings measure against comparable tables.
    std::mt19937_64 random(7);
    // The order of these declarations matters: destruction runs backwards, so the statements and
    // the transaction end while the write lock is still held, and the connection is given back
    // last.
    auto lease = db.Borrow();
    auto write = db.WriteLock();
    kav::server::Transaction transaction(lease.Db());
    // Prepared once and reused with Reset() for each row, so the SQL is not parsed again a million
    // times.
    kav::server::SqlStatement add(lease.Db(),
                             "INSERT INTO board_scores (board, scope, player_id, value, updated) VALUES (?, ?, ?, ?, ?)");
    long written = 0;
    for (std::size_t board = 0; board < Boards::BOARD_IDS.size(); ++board)
        for (long s = 0; s < perPlayerAndBoard; ++s) {
            // Scope 0 is all time, and the others are named by the second their week starts. s = 1
            // gives this week's start, s = 2 the start one WEEK earlier, and s = 19 the start 18
            // weeks back. Each board, scope and player therefore meet in one row only.
            const std::int64_t scope = s == 0 ? 0 : kav::server::ServerClock::WeekStart(now) - (s - 1) * WEEK;
            for (const std::string& player : players) {
                // Caps the rows when the rounded-up minimum of one scope would write more than was
                // asked. The break leaves only the player loop; the outer loops run on, but each
                // of their turns ends here at once.
                if (written >= settings.scores) break;
                add.Reset();
                // The column holds the board's position in BOARD_IDS, not its text id, so changing
                // the order of that array changes which board a row belongs to.
                add.BindInt(1, static_cast<std::int64_t>(board));
                add.BindInt(2, scope);
                add.BindText(3, player);
                add.BindInt(4, static_cast<std::int64_t>(random() % 100000));
                add.BindInt(5, now - static_cast<std::int64_t>(random() % WEEK));
                if (!add.Run()) return {};
                ++written;
            }
        }
    // The totals are counted from the rows just written, inside the same transaction, so the two
    // tables are committed together and agree from the start.
    kav::server::SqlStatement totals(lease.Db(), "INSERT INTO board_totals (board, scope, total) "
                                                "SELECT board, scope, COUNT(*) FROM board_scores GROUP BY board, scope");
    // Commit() is tried only when the totals were written; a failure of either is reported as the
    // empty list.
    if (!totals.Run() || !transaction.Commit()) return {};
    std::printf("seeded %d accounts and %ld scores\n", settings.accounts, written);
    return tokens;
}

// The rank query alone, in this process on the seeded file: what the
// database costs without HTTP, the token check or the machine's scheduling
// of two processes.
Figures DirectRanks(const std::string& folder, const Settings& settings) {
    kav::server::ServerDatabase db;
    Figures f;
    f.what = "rank (in-process)";
    // A database that does not open is reported as one failure with all figures 0, which makes
    // `main` miss the goals without a separate error path.
    if (!db.Open({kav::server::ServerDatabase::DefaultAddress(folder), "", settings.threads})) {
        f.failures = 1;
        return f;
    }
    std::vector<std::string> players;
    {
        // The inner block ends the statement and the lease before the workers start, so listing
        // the players holds no connection during the measurement.
        auto lease = db.Borrow();
        kav::server::SqlStatement read(lease.Db(), "SELECT player_id FROM players");
        while (read.Step()) players.emplace_back(read.ColumnText(0));
    }
    Boards boards(db);
    // Each thread appends to its own vector, so recording a latency needs no lock. The outer
    // vector has its full size before the threads start and must not grow while they run.
    std::vector<std::vector<double>> latencies(settings.threads);
    std::atomic<long> failures{0};
    const std::int64_t now = std::time(nullptr);
    const auto start = Clock::now();
    const auto end = start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(settings.seconds));
    std::vector<std::thread> threads;
    for (int t = 0; t < settings.threads; ++t)
        threads.emplace_back([&, t] {
            std::mt19937 random(2000 + t);
            // The deadline is tested only between queries, so the last one of each thread may end
            // after it.
            while (Clock::now() < end) {
                const std::string board(Boards::BOARD_IDS[random() % Boards::BOARD_IDS.size()]);
                const auto scope = random() % 2 ? Boards::Scope::All : Boards::Scope::Week;
                const auto sent = Clock::now();
                auto standing = boards.StandingOf(board, scope, players[random() % players.size()], now);
                latencies[t].push_back(std::chrono::duration<double, std::milli>(Clock::now() - sent).count());
                // Seeded players are expected to have a standing, so no answer and rank 0 both
                // count as failures. The latency of a failed query stays in the samples.
                if (!standing || standing->rank == 0) ++failures;
            }
        });
    for (auto& t : threads) t.join();
    Summarised(f, latencies, start);
    f.failures = failures;
    return f;
}

using Request = std::function<bool(httplib::Client&, std::mt19937&, const std::string& token)>;

// Runs `request` in a closed loop: each thread sends its next request only after the last was
// answered. The rate is thus bounded by the latency: 8 threads at 2 ms a request reach at most
// 4000 a second.
Figures Load(const std::string& what, const kav::test::ServerProcess& server, const std::vector<std::string>& tokens,
             const Settings& settings, const Request& request) {
    std::vector<std::vector<double>> latencies(settings.threads);
    std::atomic<long> failures{0};
    std::vector<std::thread> clients;
    const auto start = Clock::now();
    const auto end = start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(settings.seconds));
    for (int t = 0; t < settings.threads; ++t)
        clients.emplace_back([&, t] {
            // One client for each thread, living as long as the loop, so requests reuse the
            // thread's connection and connecting is not measured each time.
            httplib::Client http(server.Host(), server.Port());
            http.set_keep_alive(true);
            http.set_tcp_nodelay(true);  // as the game's libcurl does
            std::mt19937 random(1000 + t);
            while (Clock::now() < end) {
                const std::string& token = tokens[random() % tokens.size()];
                // The measured time covers the whole of `request`: building the path and body, the
                // exchange, and the check of the answer.
                const auto sent = Clock::now();
                const bool ok = request(http, random, token);
                latencies[t].push_back(std::chrono::duration<double, std::milli>(Clock::now() - sent).count());
                if (!ok) ++failures;
            }
        });
    for (auto& c : clients) c.join();
    Figures f;
    f.what = what;
    Summarised(f, latencies, start);
    f.failures = failures;
    return f;
}

std::string RandomBoard(std::mt19937& random) { return std::string(Boards::BOARD_IDS[random() % Boards::BOARD_IDS.size()]); }
const char* RandomScope(std::mt19937& random) { return random() % 2 ? "all" : "week"; }
httplib::Headers Bearer(const std::string& token) { return {{"Authorization", "Bearer " + token}}; }

}  // namespace

int main(int argc, char** argv) {
    Settings settings;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Takes the following argument and moves `i` past it. A missing value or one that is not a
        // number gives 0, which the clamps below raise to the minimum: a trailing `--threads` runs
        // with 1 thread.
        auto next = [&] { return i + 1 < argc ? std::atof(argv[++i]) : 0.0; };
        if (arg == "--accounts") settings.accounts = static_cast<int>(next());
        else if (arg == "--scores") settings.scores = static_cast<long>(next());
        else if (arg == "--seconds") settings.seconds = next();
        else if (arg == "--threads") settings.threads = static_cast<int>(next());
        else if (arg == "--json") settings.json = true;
        else {
            std::fprintf(stderr,
                         "usage: kavrona_board_load [--accounts N] [--scores M] [--seconds S] [--threads T] [--json]\n");
            return 2;
        }
    }
    // The lower bounds keep the division in `Seed` and the modulo by the token count in `Load`
    // away from zero.
    settings.accounts = std::clamp(settings.accounts, 1, 1000000);
    settings.scores = std::clamp<long>(settings.scores, 1, 20000000);
    settings.seconds = std::clamp(settings.seconds, 0.5, 120.0);
    settings.threads = std::clamp(settings.threads, 1, 64);

    // mkdtemp() writes the folder's final name over the six X characters, so the string must be
    // modifiable and hold the real path afterwards.
    std::string folder = (std::filesystem::temp_directory_path() / "kavrona-board-load-XXXXXX").string();
    if (::mkdtemp(folder.data()) == nullptr || !kav::server::Secrets::Init()) return 1;
    const auto seedStart = Clock::now();
    const std::vector<std::string> tokens = Seed(folder, settings);
    const double seedSeconds = std::chrono::duration<double>(Clock::now() - seedStart).count();
    if (tokens.empty()) {
        std::fprintf(stderr, "the database could not be seeded\n");
        return 1;
    }

    // Runs before the server starts, so the two do not compete for the processor or the file. It
    // is added to `runs` only at the end, because the goals below read runs[0] as rank and runs[2]
    // as posting.
    const Figures direct = DirectRanks(folder, settings);
    std::vector<Figures> runs;
    int stopped = -1;
    {
        kav::test::ServerProcess server({}, folder);
        if (!server.Started()) {
            std::fprintf(stderr, "%s\n", server.StartError().c_str());
            return 1;
        }
        runs.push_back(Load("rank", server, tokens, settings, [](httplib::Client& http, std::mt19937& random, const std::string& token) {
            const std::string path = "/boards/" + RandomBoard(random) + "/me?scope=" + RandomScope(random);
            auto r = http.Get(path.c_str(), Bearer(token));
            return r && r->status == 200 && r->body.find("\"rank\"") != std::string::npos;
        }));
        runs.push_back(Load("top 50", server, tokens, settings, [](httplib::Client& http, std::mt19937& random, const std::string& token) {
            const std::string path = "/boards/" + RandomBoard(random) + "?scope=" + RandomScope(random);
            auto r = http.Get(path.c_str(), Bearer(token));
            return r && r->status == 200 && r->body.find("\"entries\"") != std::string::npos;
        }));
        // Posting comes last, so both read runs measure the table as it was seeded.
        runs.push_back(Load("posting", server, tokens, settings, [](httplib::Client& http, std::mt19937& random, const std::string& token) {
            const std::string path = "/boards/" + RandomBoard(random) + "/scores";
            const std::string body = nlohmann::json{{"value", random() % 100000}}.dump();
            auto r = http.Post(path.c_str(), Bearer(token), body, "application/json");
            return r && r->status == 200;
        }));
        // The server is stopped, and its object destroyed at the end of the block, before the
        // folder under it is removed.
        stopped = server.Stop();
    }
    runs.push_back(direct);
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);

    // The latency goal is judged on the HTTP rank run, not the in-process one, but failures count
    // in all four. A p99 of 4.8 ms and 3200 posts a second still miss when one request failed.
    bool met = stopped == 0 && runs[0].p99Ms <= GOAL_RANK_P99_MS && runs[2].requestsPerSecond >= GOAL_POSTS_PER_SECOND;
    for (const Figures& f : runs) met = met && f.failures == 0;

    if (settings.json) {
        nlohmann::json out = {{"accounts", settings.accounts}, {"scores", settings.scores}, {"threads", settings.threads},
                              {"seedSeconds", seedSeconds}, {"met", met}};
        for (const Figures& f : runs)
            out["runs"].push_back({{"what", f.what}, {"requestsPerSecond", f.requestsPerSecond}, {"p50ms", f.p50Ms},
                                   {"p99ms", f.p99Ms}, {"failures", f.failures}});
        std::printf("%s\n", out.dump(2).c_str());
    } else {
        std::printf("boards with %d accounts and %ld scores, %d client threads (seeded in %.1f s)\n", settings.accounts,
                    settings.scores, settings.threads, seedSeconds);
        std::printf("%18s %12s %9s %9s %9s\n", "", "requests/s", "p50 ms", "p99 ms", "failures");
        for (const Figures& f : runs)
            std::printf("%18s %12.0f %9.2f %9.2f %9ld\n", f.what.c_str(), f.requestsPerSecond, f.p50Ms, f.p99Ms, f.failures);
        std::printf("goals (rank p99 <= %.0f ms, >= %.0f posted scores a second): %s\n", GOAL_RANK_P99_MS,
                    GOAL_POSTS_PER_SECOND, met ? "met" : "MISSED");
    }
    return met ? 0 : 1;
}
