// kavrona_fleet_load: simulated players against several kavrona-server
// instances on one database, on loopback, bounded in count and time.
//
//   kavrona_fleet_load [--store sqlite|postgres] [--instances N] [--[no-]replica]
//                      [--players N] [--threads T] [--seconds S] [--fault]
//                      [--memory-minutes M] [--db-connections N] [--matrix] [--json]
//
// PostgreSQL (the default) is a cluster of the tool's own in a temporary
// folder (scripts/pg-cluster.sh, durable settings) with a streaming standby
// the instances read through (--db-read); SQLite is the first instance's
// file (one instance). The instances are the kavrona-server of this build.
// Every run ends with the checks of FleetChecks.h; the exit status is 1 when
// one fails, a request failed outside a fault, or a server did not stop
// cleanly (2 for a bad command line).
//
//   --fault           SIGKILL an instance at a third of the run and start it
//                     again; restart the PostgreSQL primary at two thirds.
//   --memory-minutes  the long run: each instance's VmRSS every 10 s; flat
//                     when the last sample is within FLAT_MB of the one
//                     after the first minute.
//   --warm-up S       S seconds of load, then ANALYZE, before the measured
//                     run (the matrix: 5 s): a fresh table has no statistics.
//   --keep-logs DIR   the instances' logs, copied into DIR at the end.
//   --db-connections N  PostgreSQL: each instance's database connections.
//   --matrix          requests/s and p99 of GetPlayers, score posting and
//                     rank reads (the mixed run split per endpoint) for
//                     SQLite x1, PostgreSQL x1 and x2, 8 and 64 client threads.

#include <CLI/CLI.hpp>
#include <signal.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>

#include "server/FleetRun.h"
#include "server/LoadFigures.h"

namespace {

using namespace kav::bench;

constexpr double FLAT_MB = 8;
constexpr double WARM_UP_SECONDS = 60;
constexpr int MATRIX_PLAYERS = 2000;
constexpr double MATRIX_SECONDS = 15;
constexpr double MATRIX_WARM_UP_SECONDS = 5;
constexpr std::array<int, 2> MATRIX_THREADS = {8, 64};
// `RunMatrix` stores these under their ENDPOINT_NAMES text and its table reads them back by
// literal names, so a change here needs the same change in that list.
constexpr std::array<Endpoint, 3> MATRIX_ENDPOINTS = {Endpoint::GetPlayers, Endpoint::PostScore, Endpoint::Rank};

// Shared by the signal handler, `RunFleet` and `main`. The handler does nothing but set it, as
// little else is allowed inside a signal handler; the code that runs the load looks at it and ends
// in its own time.
std::atomic<bool> stopAsked{false};

void AskStop(int) { stopAsked = true; }

struct Summary {
    long requests = 0;
    double requestsPerSecond = 0, p50Ms = 0, p99Ms = 0;
};

// `Summarise` expects one list for each thread, so the endpoint's samples are wrapped as a single
// list. They are copied, which leaves the outcome's own order untouched by the sorting. With 200
// samples the p50 is the sorted value at index 99 and the p99 the one at floor(0.99 * 199) = 197.
// Without samples all figures are 0.
Summary Summarised(const EndpointFigures& f, double seconds) {
    std::vector<std::vector<double>> samples = {f.latenciesMs};
    const LatencySummary s = Summarise(samples, seconds);
    return {static_cast<long>(f.latenciesMs.size()), s.requestsPerSecond, s.p50Ms, s.p99Ms};
}

// Merges the figures before any percentile is taken: the p99 of all requests cannot be worked out
// from the p99 of each endpoint.
EndpointFigures AllEndpoints(const LoadResult& load) {
    EndpointFigures all;
    for (const EndpointFigures& f : load.endpoints) all.Add(f);
    return all;
}

// The sample after the warm-up and the last one, per instance: flat when
// every instance's last is within FLAT_MB of its warm-up sample.
bool MemoryFlat(const std::vector<MemorySample>& memory, nlohmann::json& out) {
    // Growth needs two points, so a run too short to give them does not count as flat.
    if (memory.size() < 2) return false;
    // Finds the first sample at or after one minute, or after half the run when that is shorter.
    // With samples every 10 s, a 600 s run compares from 60 s; one stopped at 90 s has the limit
    // min(60, 45) = 45 and compares from 50 s. The size test keeps `warm` within the list.
    std::size_t warm = 0;
    while (warm + 1 < memory.size() && memory[warm].atSeconds < std::min(WARM_UP_SECONDS, memory.back().atSeconds / 2)) ++warm;
    bool flat = true;
    // The same index is used in both samples, so each sample must list the instances in the same
    // order and number.
    for (std::size_t i = 0; i < memory.back().residentKb.size(); ++i) {
        const double growthMb = static_cast<double>(memory.back().residentKb[i] - memory[warm].residentKb[i]) / 1024.0;
        // Only growth counts against an instance, and the bound is inclusive: 8192 kB more is
        // exactly 8 MB and passes, 8200 kB more does not. The loop goes on after a failure so that
        // every instance is reported.
        flat = flat && growthMb <= FLAT_MB;
        out.push_back({{"instance", i + 1}, {"afterWarmUpMB", memory[warm].residentKb[i] / 1024.0},
                       {"lastMB", memory.back().residentKb[i] / 1024.0}, {"growthMB", growthMb}});
    }
    return flat;
}

// Builds the one record of a run that the JSON output, `PrintReport` and the exit status all use.
// The `error` and `memory` keys are there only when they apply, so readers must test for them
// first.
nlohmann::json Report(const FleetConfig& config, const RunPlan& plan, const FleetOutcome& outcome) {
    nlohmann::json out = {{"config", Describe(config)}, {"players", plan.load.players},
                          {"threads", plan.load.threads}, {"seconds", outcome.load.seconds},
                          {"fault", plan.fault},        {"passed", outcome.Passed()}};
    if (!outcome.error.empty()) out["error"] = outcome.error;
    // One turn more than there are endpoints: the last has no entry in the arrays and stands for
    // all of them together, which is why both the figures and the name are chosen by `e <
    // ENDPOINT_COUNT`.
    for (std::size_t e = 0; e < ENDPOINT_COUNT + 1; ++e) {
        const EndpointFigures f = e < ENDPOINT_COUNT ? outcome.load.endpoints[e] : AllEndpoints(outcome.load);
        const Summary s = Summarised(f, outcome.load.seconds);
        out["endpoints"].push_back({{"name", e < ENDPOINT_COUNT ? ENDPOINT_NAMES[e] : "all"}, {"requests", s.requests},
                                    {"requestsPerSecond", s.requestsPerSecond}, {"p50ms", s.p50Ms}, {"p99ms", s.p99Ms},
                                    {"refused429", f.refused}, {"duringFault", f.duringFault},
                                    {"failedOver", f.failedOver}, {"errors", f.errors}});
    }
    long acknowledged = 0;
    // A post without an acknowledgement stays in the posted count, so the two numbers differ by
    // the posts whose outcome the client never learned as a success.
    for (const PostedScore& p : outcome.load.posts) acknowledged += p.acknowledged ? 1 : 0;
    out["scores"] = {{"posted", outcome.load.posts.size()}, {"acknowledged", acknowledged}};
    out["checks"] = {{"passed", outcome.checks.Passed()}, {"failures", outcome.checks.failures},
                     {"bestsCompared", outcome.checks.scoresChecked}, {"totalsCompared", outcome.checks.scopesChecked},
                     {"servedReadsCompared", outcome.checks.listsChecked}};
    out["cores"] = {{"servers", outcome.cores.servers}, {"postgres", outcome.cores.postgres},
                    {"client", outcome.cores.client}};
    out["events"] = outcome.events;
    out["firstErrors"] = outcome.load.firstErrors;
    out["serversNotStoppedCleanly"] = outcome.serversNotStoppedCleanly;
    if (plan.sampleMemory) {
        // Made an array up front, so that it is an empty list rather than null when `MemoryFlat`
        // returns early.
        nlohmann::json growth = nlohmann::json::array();
        const bool flat = MemoryFlat(outcome.memory, growth);
        for (const MemorySample& m : outcome.memory) out["memory"]["series"].push_back({{"at", m.atSeconds}, {"residentKb", m.residentKb}});
        out["memory"]["instances"] = growth;
        out["memory"]["flat"] = flat;
        // Replaces the value set at the top: a memory run passes only when the outcome passed and
        // the memory stayed flat. `main` takes its exit status from this key, so it must be final
        // before the return.
        out["passed"] = outcome.Passed() && flat;
    }
    return out;
}

// Works from the JSON alone, so the keys and types here must match those `Report` writes: get<>()
// throws on a value of another type.
void PrintReport(const nlohmann::json& r) {
    std::printf("%s, %d players on %d client threads, %.1f s%s\n", r["config"].get<std::string>().c_str(),
                r["players"].get<int>(), r["threads"].get<int>(), r["seconds"].get<double>(),
                r["fault"].get<bool>() ? ", with faults" : "");
    if (r.contains("error")) std::printf("could not run: %s\n", r["error"].get<std::string>().c_str());
    std::printf("%-12s %9s %9s %8s %8s %8s %8s %9s %7s\n", "endpoint", "requests", "req/s", "p50 ms", "p99 ms",
                "429", "in fault", "failover", "errors");
    for (const auto& e : r["endpoints"]) {
        long errors = 0;
        std::string kinds;
        // `errors` maps a kind of failure to its count. The column shows the sum and the kinds
        // follow the row: {"a": 2, "b": 1} prints 3, then " a x2 b x1".
        for (const auto& [kind, count] : e["errors"].items()) {
            errors += count.get<long>();
            kinds += " " + kind + " x" + std::to_string(count.get<long>());
        }
        std::printf("%-12s %9ld %9.0f %8.2f %8.2f %8ld %8ld %9ld %7ld%s\n", e["name"].get<std::string>().c_str(),
                    e["requests"].get<long>(), e["requestsPerSecond"].get<double>(), e["p50ms"].get<double>(),
                    e["p99ms"].get<double>(), e["refused429"].get<long>(), e["duringFault"].get<long>(),
                    e["failedOver"].get<long>(), errors, kinds.c_str());
    }
    std::printf("scores posted %ld, acknowledged %ld\n", r["scores"]["posted"].get<long>(),
                r["scores"]["acknowledged"].get<long>());
    std::printf("processor cores used: servers %.1f, PostgreSQL %.1f, this client %.1f\n",
                r["cores"]["servers"].get<double>(), r["cores"]["postgres"].get<double>(),
                r["cores"]["client"].get<double>());
    for (const auto& e : r["events"]) std::printf("  %s\n", e.get<std::string>().c_str());
    if (!r["firstErrors"].empty()) std::printf("first unintended failures:\n");
    for (const auto& e : r["firstErrors"]) std::printf("  %s\n", e.get<std::string>().c_str());
    const auto& c = r["checks"];
    std::printf("checks: %s (%ld bests, %ld totals, %ld top lists and ranks through the instances)\n",
                c["passed"].get<bool>() ? "passed" : "FAILED", c["bestsCompared"].get<long>(),
                c["totalsCompared"].get<long>(), c["servedReadsCompared"].get<long>());
    for (const auto& f : c["failures"]) std::printf("  %s\n", f.get<std::string>().c_str());
    if (r.contains("memory")) {
        std::printf("resident memory (MB) every %d s:\n", MEMORY_SAMPLE_SECONDS);
        for (const auto& m : r["memory"]["series"]) {
            std::printf("  %6.0f s", m["at"].get<double>());
            for (const auto& kb : m["residentKb"]) std::printf(" %8.1f", kb.get<double>() / 1024.0);
            std::printf("\n");
        }
        for (const auto& i : r["memory"]["instances"])
            std::printf("instance %d: %.1f MB after warm-up, %.1f MB at the end (%+.1f MB)\n", i["instance"].get<int>(),
                        i["afterWarmUpMB"].get<double>(), i["lastMB"].get<double>(), i["growthMB"].get<double>());
        std::printf("memory %s (growth at most %.0f MB)\n", r["memory"]["flat"].get<bool>() ? "flat" : "GREW", FLAT_MB);
    }
    std::printf("%s\n", r["passed"].get<bool>() ? "PASSED" : "FAILED");
}

// The measurement: each store and instance count at 8 and 64 threads.
int RunMatrix(const RunPlan& matrix, bool json) {
    const LoadSettings& base = matrix.load;
    const std::array<FleetConfig, 3> configs = {FleetConfig{false, 1, false}, FleetConfig{true, 1, true},
                                                FleetConfig{true, 2, true}};
    nlohmann::json rows = nlohmann::json::array();
    bool passed = true;
    for (const FleetConfig& config : configs)
        for (int threads : MATRIX_THREADS) {
            // Leaves only the thread loop; the remaining configurations then break here at once.
            // Rows already measured are kept and printed.
            if (stopAsked) break;
            // A copy for each cell, so that the thread count of one does not carry over into the
            // shared plan.
            RunPlan plan = matrix;
            plan.load.threads = threads;
            // Progress goes to stderr, so stdout holds nothing but the table or the JSON document.
            std::fprintf(stderr, "%s, %d threads...\n", Describe(config).c_str(), threads);
            const FleetOutcome outcome = RunFleet(config, plan, stopAsked);
            // A failed cell fails the whole matrix but does not end it: the other cells are still
            // measured.
            passed = passed && outcome.Passed();
            nlohmann::json row = {{"config", Describe(config)}, {"instances", config.instances},
                                  {"postgres", config.postgres}, {"threads", threads}, {"passed", outcome.Passed()},
                                  {"errors", outcome.load.Errors()}};
            if (!outcome.error.empty()) row["error"] = outcome.error;
            for (Endpoint e : MATRIX_ENDPOINTS) {
                const Summary s = Summarised(outcome.load.endpoints[static_cast<std::size_t>(e)], outcome.load.seconds);
                row[ENDPOINT_NAMES[static_cast<std::size_t>(e)]] = {{"requestsPerSecond", s.requestsPerSecond}, {"p99ms", s.p99Ms}};
            }
            // The merged figures feed the ratio between two instances and one further down, as
            // well as the table's "all" column.
            const Summary all = Summarised(AllEndpoints(outcome.load), outcome.load.seconds);
            row["all"] = {{"requestsPerSecond", all.requestsPerSecond}, {"p99ms", all.p99Ms}};
            row["cores"] = {{"servers", outcome.cores.servers}, {"postgres", outcome.cores.postgres},
                            {"client", outcome.cores.client}};
            rows.push_back(row);
        }
    nlohmann::json ratios;
    for (int threads : MATRIX_THREADS) {
        // Picks the PostgreSQL rows of this thread count and sorts them by instance count. 4000
        // requests a second on one instance and 6000 on two give 1.50. A cell that was not run
        // leaves its value at 0, and the test on `one` avoids dividing by it.
        double one = 0, two = 0;
        for (const auto& row : rows)
            if (row["postgres"].get<bool>() && row["threads"].get<int>() == threads)
                (row["instances"].get<int>() == 1 ? one : two) = row["all"]["requestsPerSecond"].get<double>();
        // JSON object keys are strings, so the thread count is converted here and again where the
        // ratio is printed.
        ratios[std::to_string(threads)] = one > 0 ? two / one : 0.0;
    }
    if (json) {
        std::printf("%s\n", nlohmann::json{{"players", base.players}, {"seconds", base.seconds}, {"rows", rows},
                                           {"twoOverOneInstances", ratios}, {"passed", passed}}
                                .dump(2)
                                .c_str());
        return passed ? 0 : 1;
    }
    std::printf("mixed run of %d players split per endpoint, %.0f s a cell after %.0f s of warm-up and ANALYZE (req/s, p99 ms)\n",
                base.players, base.seconds, matrix.warmUpSeconds);
    std::printf("%-24s %7s | %16s | %16s | %16s | %16s | %s\n", "store", "threads", "GetPlayers", "post score", "rank",
                "all endpoints", "cores: server db client");
    for (const auto& row : rows) {
        std::printf("%-24s %7d", row["config"].get<std::string>().c_str(), row["threads"].get<int>());
        // These must be spelled as in ENDPOINT_NAMES, under which the rows were filled, apart from
        // "all", which is set by hand.
        for (const char* e : {"GetPlayers", "post score", "rank", "all"})
            std::printf(" | %8.0f %7.2f", row[e]["requestsPerSecond"].get<double>(), row[e]["p99ms"].get<double>());
        std::printf(" | %5.1f %5.1f %5.1f", row["cores"]["servers"].get<double>(), row["cores"]["postgres"].get<double>(),
                    row["cores"]["client"].get<double>());
        std::printf("%s\n", row["passed"].get<bool>() ? "" : "  (FAILED)");
        if (row.contains("error")) std::printf("  %s\n", row["error"].get<std::string>().c_str());
    }
    for (int threads : MATRIX_THREADS)
        std::printf("PostgreSQL two instances / one, %d threads: %.2fx\n", threads, ratios[std::to_string(threads)].get<double>());
    std::printf("%s\n", passed ? "PASSED" : "FAILED");
    return passed && !stopAsked ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"kavrona_fleet_load: simulated players against several kavrona-server instances on loopback"};
    std::string store = "postgres";
    FleetConfig config;
    RunPlan plan;
    // 0 means the option was not given. The range check refuses a 0 from the command line, so the
    // two cannot be confused.
    int threads = 0;
    double memoryMinutes = 0;
    bool matrix = false, json = false;
    app.add_option("--store", store, "Where the instances keep their rows")->check(CLI::IsMember({"sqlite", "postgres"}))->capture_default_str();
    app.add_option("--instances", config.instances, "Server instances (1 or 2)")->check(CLI::Range(1, FleetServers::MAX_INSTANCES))->capture_default_str();
    app.add_flag("--replica,!--no-replica", config.replica, "PostgreSQL: the instances read through a streaming standby");
    app.add_option("--players", plan.load.players, "Simulated players")->check(CLI::Range(1, 20000))->capture_default_str();
    app.add_option("--threads", threads, "Client threads (default: one a player)")->check(CLI::Range(1, 1000));
    app.add_option("--seconds", plan.load.seconds, "Length of the run")->check(CLI::Range(1.0, 600.0))->capture_default_str();
    app.add_flag("--fault", plan.fault, "Kill an instance and restart PostgreSQL during the run");
    app.add_option("--memory-minutes", memoryMinutes, "The long run: minutes, sampling the instances' memory")->check(CLI::Range(1.0, 60.0));
    app.add_flag("--matrix", matrix, "The measurement: SQLite x1, PostgreSQL x1 and x2 at 8 and 64 threads");
    app.add_flag("--json", json, "Print the figures as JSON");
    app.add_option("--warm-up", plan.warmUpSeconds, "Seconds of load, then ANALYZE, before the measured run (matrix: 5)")
        ->check(CLI::Range(0.0, 120.0));
    app.add_option("--db-connections", plan.dbConnections, "PostgreSQL: each instance's database connections")
        ->check(CLI::Range(1, 256))
        ->capture_default_str();
    app.add_option("--keep-logs", plan.logsFolder, "Copy the instances' logs into this folder at the end");
    // The macro returns from `main` by itself on `--help` or an option that does not parse, so
    // nothing below runs then.
    CLI11_PARSE(app, argc, argv);

    // Set up before any load starts. The zeroed flags leave out SA_RESTART, so a signal may also
    // interrupt a blocking call. SIGPIPE is ignored because a write to a connection whose server
    // was killed would otherwise end this tool; the write now fails with an error instead.
    struct sigaction stop {};
    stop.sa_handler = AskStop;
    ::sigaction(SIGINT, &stop, nullptr);
    ::sigaction(SIGTERM, &stop, nullptr);
    ::signal(SIGPIPE, SIG_IGN);

    if (matrix) {
        // count() tells a value that was typed from the default, so the matrix's own figures apply
        // only where the user gave none.
        plan.load.players = app.count("--players") ? plan.load.players : MATRIX_PLAYERS;
        plan.load.seconds = app.count("--seconds") ? plan.load.seconds : MATRIX_SECONDS;
        plan.warmUpSeconds = app.count("--warm-up") ? plan.warmUpSeconds : MATRIX_WARM_UP_SECONDS;
        return RunMatrix(plan, json);
    }
    config.postgres = store == "postgres";
    // Checked after the matrix has returned, since that sets its own instance counts.
    if (!config.postgres && config.instances > 1) {
        std::fprintf(stderr, "SQLite is one instance's file: --instances 1 with --store sqlite\n");
        return 2;
    }
    // A standby exists only with PostgreSQL, so the flag is dropped for SQLite rather than
    // refused.
    config.replica = config.replica && config.postgres;
    // No more threads than players. With 200 players, no option gives 200 threads, `--threads 500`
    // also gives 200, and `--threads 64` stays 64.
    plan.load.threads = std::min(threads > 0 ? threads : plan.load.players, plan.load.players);
    if (memoryMinutes > 0) {
        plan.sampleMemory = true;
        // Takes the place of `--seconds`, and may go past that option's limit of 600:
        // `--memory-minutes 30` runs for 1800 s.
        plan.load.seconds = memoryMinutes * 60;
    }
    const FleetOutcome outcome = RunFleet(config, plan, stopAsked);
    const nlohmann::json report = Report(config, plan, outcome);
    if (json) std::printf("%s\n", report.dump(2).c_str());
    else PrintReport(report);
    if (stopAsked) std::fprintf(stderr, "stopped before its time: not a pass\n");
    // An interrupted run still prints its report, but ends with 1 even when the checks on the part
    // that ran have passed.
    return report["passed"].get<bool>() && !stopAsked ? 0 : 1;
}
