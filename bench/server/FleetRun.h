#pragma once
// FleetRun: one load run of the fleet tool from start to end: the database
// (a PostgreSQL cluster of its own with a standby, or the first instance's
// SQLite file), the server instances, the simulated players for the run's
// time with its faults or memory samples on the side, the checks, and the
// teardown (always, also when something fails or a stop is asked for).

#include <atomic>
#include <string>
#include <vector>

#include "server/FleetChecks.h"
#include "server/FleetPlayers.h"

namespace kav::bench {

struct FleetConfig {
    bool postgres = true;
    int instances = 2;
    bool replica = true;  ///< PostgreSQL only: instances read through a standby
};

struct RunPlan {
    LoadSettings load;
    /// Kill an instance (SIGKILL) at a third of the run and start it again;
    /// restart PostgreSQL's primary at two thirds.
    bool fault = false;
    /// Sample each instance's resident memory every MEMORY_SAMPLE_SECONDS.
    bool sampleMemory = false;
    /// Seconds of load before the measured run, after which the database's
    /// statistics are gathered (ANALYZE), as autovacuum would have done in a
    /// store that has run for a while: a fresh table has none, and the
    /// planner then picks poor indexes. Its scores are checked with the rest.
    double warmUpSeconds = 0;
    /// When set, the instances' logs are copied here at the end.
    std::string logsFolder;
    /// PostgreSQL: each instance's connections (--db-connections). Fewer
    /// than the request threads (64 client threads: 72) keep the backends
    /// down; at 16 the requests queued for a lease and the p99 rose by half.
    int dbConnections = 40;
};

struct MemorySample {
    double atSeconds = 0;
    std::vector<long> residentKb;  ///< one per instance
};

/// Processor cores each part used on average over the load (processor
/// seconds / wall seconds): where the work went.
struct CpuUse {
    double servers = 0;
    double postgres = 0;
    double client = 0;
};

struct FleetOutcome {
    std::string error;  ///< why the run could not be made; empty when it ran
    LoadResult load;
    CheckOutcome checks;
    std::vector<MemorySample> memory;
    CpuUse cores;
    std::vector<std::string> events;  ///< the faults as they happened
    int serversNotStoppedCleanly = 0;
    bool Passed() const { return error.empty() && checks.Passed() && load.Errors() == 0 && serversNotStoppedCleanly == 0; }
};

constexpr int MEMORY_SAMPLE_SECONDS = 10;

/// Runs `plan` on `config`. `stop` (set from a signal) ends the load early;
/// everything is still checked and torn down.
FleetOutcome RunFleet(const FleetConfig& config, const RunPlan& plan, const std::atomic<bool>& stop);

/// A description of the config for a report ("PostgreSQL x2 (replica)").
std::string Describe(const FleetConfig& config);

}  // namespace kav::bench
