/*
 * Takes one load run from setup to verdict: it starts the database and the server instances, warms
 * them up if asked, runs the players on a second thread while the calling thread ticks a Schedule,
 * then checks the stored scores and stops the instances. One FleetOutcome gathers the results.
 * During the load the runner thread writes its load member while the Schedule writes events,
 * memory and check failures, so neither needs a lock. RunFleet hands its outcome through Redacted
 * on each return, and an early return leaves the teardown to the destructors.
 */
#include "server/FleetRun.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <thread>

#include "server/FleetCluster.h"
#include "server/FleetServers.h"
#include "server/ProcessCpu.h"
#include "server/ServerDatabase.h"

namespace kav::bench {

namespace {

/// How long a killed instance stays down before it is started again.
constexpr double DOWN_SECONDS = 3;
// Bounds how late a step can begin: about 0.1 s after its time, unless an earlier step is still
// blocking the loop.
constexpr std::chrono::milliseconds SCHEDULE_TICK{100};

std::string At(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%6.1f s: ", seconds);
    return text;
}

// The faults and memory samples of a run, on the thread that owns the
// servers and the cluster, while the players run on their own.
class Schedule {
public:
    Schedule(const RunPlan& plan, bool postgres, FleetServers& servers, FleetCluster& cluster, FaultWindows& faults,
             FleetOutcome& outcome)
        : plan_(plan), postgres_(postgres), servers_(servers), cluster_(cluster), faults_(faults), outcome_(outcome) {}

    // Each fault has its own flag or time, so it happens once however often this is called. In a
    // 60 s run the kill comes at 20 s, the new start from 23 s and the PostgreSQL restart from 40
    // s. Both restarts block this thread, so later steps and samples wait for them.
    void Tick(double t) {
        const double third = plan_.load.seconds / 3;
        // The last instance is the one killed. With two or more, instance 0 stays up, whose folder
        // holds the SQLite file that OpenStore reads.
        const int victim = servers_.Count() - 1;
        if (plan_.fault && killedAt_ < 0 && t >= third) {
            // The window opens before the kill, so that requests broken by it already fall inside.
            faults_.Open();
            servers_.Kill(victim);
            killedAt_ = t;
            outcome_.events.push_back(At(t) + "instance " + std::to_string(victim + 1) + " killed (SIGKILL)");
        }
        if (killedAt_ >= 0 && !restarted_ && t >= killedAt_ + DOWN_SECONDS) {
            std::string error;
            if (servers_.Restart(victim, error))
                outcome_.events.push_back(At(t) + "instance " + std::to_string(victim + 1) + " started again");
            else
                outcome_.checks.failures.push_back("instance " + std::to_string(victim + 1) + " did not start again: " + error);
            // Closed after a failed start too, and restarted_ is set either way: there is no
            // second try.
            faults_.Close();
            restarted_ = true;
        }
        if (plan_.fault && postgres_ && !databaseRestarted_ && t >= 2 * third) {
            faults_.Open();
            outcome_.events.push_back(At(t) + "PostgreSQL primary restarting");
            std::string error;
            if (!cluster_.RestartPrimary(error)) outcome_.checks.failures.push_back(error);
            faults_.Close();
            databaseRestarted_ = true;
            // t was taken before the restart blocked, so the difference is how long it took;
            // adding 0.5 rounds it, 2.6 s becoming 3.
            outcome_.events.push_back(At(t) + "PostgreSQL primary restarted (done after " +
                                      std::to_string(static_cast<int>(Elapsed() - t + 0.5)) + " s)");
        }
        if (plan_.sampleMemory && t >= nextSample_) {
            outcome_.memory.push_back({t, servers_.ResidentKb()});
            // Counts on from the planned time, not from t, so a late tick does not shift the
            // samples after it.
            nextSample_ += MEMORY_SAMPLE_SECONDS;
        }
    }

    double Elapsed() const { return std::chrono::duration<double>(FleetClock::now() - start_).count(); }

private:
    const RunPlan& plan_;
    bool postgres_;
    FleetServers& servers_;
    FleetCluster& cluster_;
    FaultWindows& faults_;
    FleetOutcome& outcome_;
    // Set when the Schedule is built, just after the runner thread starts, so its times leave out
    // the warm-up.
    FleetClock::time_point start_ = FleetClock::now();
    // Negative until the kill; the restart step tests for this, since 0 would be a valid time.
    double killedAt_ = -1;
    bool restarted_ = false;
    bool databaseRestarted_ = false;
    double nextSample_ = 0;
};

// The texts of a run with no password left in them: a server's start error
// quotes its log, and its log its command line.
FleetOutcome Redacted(FleetOutcome outcome) {
    outcome.error = FleetCluster::WithoutPasswords(outcome.error);
    for (std::string& failure : outcome.checks.failures) failure = FleetCluster::WithoutPasswords(failure);
    return outcome;
}

// An instance serves one keep-alive connection per thread of its pool, and
// every client thread keeps one open to each instance.
int ServerThreadsFor(int clientThreads) { return std::clamp(clientThreads + 8, 16, 256); }

// Opens the store the instances write to: the primary, not the standby, or the SQLite file in the
// first instance's folder. That folder goes with the FleetServers object, so this has to be called
// while it lives.
std::unique_ptr<server::SqlConnection> OpenStore(const FleetConfig& config, const FleetDatabase& database,
                                                const FleetServers& servers, std::string& error) {
    return config.postgres ? server::OpenPostgres(database.primary, error)
                           : server::OpenSqlite(servers.DataDirOf(0) + "/" + server::ServerDatabase::FILE_NAME, error);
}

// The warm-up load, then ANALYZE; its result (the posts) in outcome.load.
bool WarmUp(const FleetConfig& config, const RunPlan& plan, const FleetDatabase& database, const FleetServers& servers,
            const FaultWindows& faults, const std::atomic<bool>& stop, FleetOutcome& outcome) {
    // Same players, threads and seed as the measured load; only the duration differs.
    LoadSettings warm = plan.load;
    warm.seconds = plan.warmUpSeconds;
    outcome.load = FleetPlayers(servers, faults).Run(warm, stop);
    std::string error;
    auto db = OpenStore(config, database, servers, error);
    if (!db || !db->Exec("ANALYZE")) {
        // Without a connection the reason is in error; with one, ANALYZE failed and the connection
        // holds it.
        outcome.error = "the statistics could not be gathered after the warm-up: " + (db ? db->LastError() : error);
        return false;
    }
    return true;
}

}  // namespace

// The replica flag counts for PostgreSQL only: two SQLite instances give "SQLite x2" even with it
// set.
std::string Describe(const FleetConfig& config) {
    std::string text = std::string(config.postgres ? "PostgreSQL" : "SQLite") + " x" + std::to_string(config.instances);
    if (config.postgres && config.replica) text += " (replica)";
    return text;
}

FleetOutcome RunFleet(const FleetConfig& config, const RunPlan& plan, const std::atomic<bool>& stop) {
    FleetOutcome outcome;
    // Declared first, so it is stopped last: after the instances.
    FleetCluster cluster;
    FleetDatabase database;
    std::vector<std::string> args = {"--threads", std::to_string(ServerThreadsFor(plan.load.threads))};
    if (config.postgres) {
        if (!cluster.Start(config.replica, outcome.error)) return Redacted(std::move(outcome));
        database = cluster.CreateDatabase("kavrona_fleet", outcome.error);
        // An empty primary is how a failed CreateDatabase shows; its reason is already in
        // outcome.error.
        if (database.primary.empty()) return Redacted(std::move(outcome));
        args.insert(args.end(), {"--db", database.primary, "--db-connections", std::to_string(plan.dbConnections)});
        if (!database.replica.empty()) args.insert(args.end(), {"--db-read", database.replica});
    }
    FleetServers servers(config.instances, args);
    if (!servers.Started()) {
        outcome.error = servers.StartError();
        return Redacted(std::move(outcome));
    }

    FaultWindows faults;
    FleetPlayers players(servers, faults);
    if (plan.warmUpSeconds > 0 && !WarmUp(config, plan, database, servers, faults, stop, outcome))
        return Redacted(std::move(outcome));
    // Set by the runner as its last act, after outcome.load is in place.
    std::atomic<bool> loadDone{false};
    auto postgresCpu = [&cluster] {
        double seconds = 0;
        for (int pid : cluster.Postmasters()) seconds += TreeCpuSeconds(pid);
        return seconds;
    };
    // Read after the warm-up, so its processor time is not counted. The figures are differences
    // from here: 120 processor seconds over a 60 s load make 2 cores.
    const CpuUse before{servers.CpuSeconds(), postgresCpu(), OwnCpuSeconds()};
    std::thread runner([&] {
        LoadResult measured = players.Run(plan.load, stop);
        // The warm-up's posts are checked too.
        measured.posts.insert(measured.posts.begin(), outcome.load.posts.begin(), outcome.load.posts.end());
        outcome.load = std::move(measured);
        loadDone = true;
    });
    Schedule schedule(plan, config.postgres, servers, cluster, faults, outcome);
    // Ends when the players return, whether their time is up or stop was set; faults not yet due
    // are then left out.
    while (!loadDone) {
        schedule.Tick(schedule.Elapsed());
        std::this_thread::sleep_for(SCHEDULE_TICK);
    }
    runner.join();
    // Guards the divisions below. The processor times must be read before StopAll, because
    // CpuSeconds skips instances that are gone.
    if (outcome.load.seconds > 0) {
        outcome.cores.servers = (servers.CpuSeconds() - before.servers) / outcome.load.seconds;
        outcome.cores.postgres = (postgresCpu() - before.postgres) / outcome.load.seconds;
        outcome.cores.client = (OwnCpuSeconds() - before.client) / outcome.load.seconds;
    }

    std::string error;
    std::unique_ptr<server::SqlConnection> db = OpenStore(config, database, servers, error);
    if (!db) {
        outcome.checks.failures.push_back("cannot open the database to check it: " + error);
    } else {
        // The checks run while the instances are still up, as the last one takes the servers as
        // well as the database.
        CheckScoresKept(*db, outcome.load, outcome.checks);
        CheckTotals(*db, outcome.checks);
        CheckServedBoards(*db, servers, outcome.load, outcome.checks);
    }
    db.reset();
    outcome.serversNotStoppedCleanly = servers.StopAll();
    // Must come before servers is destroyed, which deletes the folders the logs are in.
    if (!plan.logsFolder.empty()) servers.CopyLogsTo(plan.logsFolder);
    return Redacted(std::move(outcome));
}

}  // namespace kav::bench
