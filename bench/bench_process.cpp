// Goals measured on the game binary itself, as a player or a tool starts it:
//
//   BM_StartToFirstFrame  from starting the process to the end of its first
//                         frame, in a window of SDL's dummy video driver
//                         (`kavrona --video-driver dummy --run 0`: the run
//                         stops after that frame, so the time measured also
//                         holds the shut-down — an upper bound). Goal 100 ms.
//   BM_MatchPeakRss       the peak resident memory of a process that plays
//                         one whole match (`kavrona sim --matches 1`).
//                         Goal 64 MB.
//
// Each runs the binary several times and reports the median (start-up) or
// the largest (memory).

#include "BenchGoal.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

using namespace kav;
namespace fs = std::filesystem;

constexpr double START_GOAL_MS = 100;
constexpr double RSS_GOAL_MB = 64;
constexpr int START_RUNS = 15;

struct ChildResult {
    bool ok = false;
    double seconds = 0;
    double maxRssMb = 0;
};

/// Starts the game binary with `args` (stdout and stderr to /dev/null) and
/// waits for it.
ChildResult RunGame(const std::vector<std::string>& args) {
    std::vector<std::string> all{KAVRONA_BINARY};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    ChildResult r;
    const auto t0 = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return r;
    int status = 0;
    rusage usage{};
    if (::wait4(pid, &status, 0, &usage) != pid) return r;
    r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    r.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    r.maxRssMb = static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
    return r;
}

/// A save folder for the started game, removed afterwards.
struct Folder {
    fs::path path = fs::current_path() / ("bench-process-" + std::to_string(::getpid()));
    Folder() {
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~Folder() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

void BM_StartToFirstFrame(benchmark::State& state) {
    Folder folder;
    std::vector<double> ms;
    bool ok = true;
    for (auto _ : state) {
        for (int i = 0; i < START_RUNS; ++i) {
            const ChildResult r = RunGame({"--video-driver", "dummy", "--run", "0", "--data-dir", folder.path.string()});
            ok = ok && r.ok;
            ms.push_back(r.seconds * 1000);
        }
    }
    if (!ok) state.SkipWithError("the game did not start and stop cleanly");
    std::vector<double> sorted = ms;
    const double median = bench::Percentile(sorted, 50);
    const double worst = sorted.empty() ? 0 : sorted.back();
    bench::ReportGoal(state, median, 0, START_GOAL_MS, median <= START_GOAL_MS,
                      "start to first frame median " + bench::Num(median, 1) + " ms (worst " + bench::Num(worst, 1) +
                          " ms, shut-down included), goal <= 100 ms");
}
BENCHMARK(BM_StartToFirstFrame)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MatchPeakRss(benchmark::State& state) {
    double peak = 0;
    bool ok = true;
    for (auto _ : state) {
        const ChildResult r = RunGame({"sim", "--matches", "1", "--seed", "1"});
        ok = r.ok;
        peak = r.maxRssMb;
    }
    if (!ok) state.SkipWithError("the simulated match did not finish");
    bench::ReportGoal(state, peak, 0, RSS_GOAL_MB, peak <= RSS_GOAL_MB,
                      "peak RSS of a process playing a whole match " + bench::Num(peak, 1) + " MB, goal <= 64 MB");
}
BENCHMARK(BM_MatchPeakRss)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
