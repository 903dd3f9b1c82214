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
//
// The peak is the game's own high-water mark (VmHWM), read while the child
// stops on its way out (ptrace's exit stop, before its memory is released).
// The child's ru_maxrss from wait4 would not do: Linux carries the parent's
// resident size into a child made by fork or posix_spawn (the memory it had
// when it exec'd), so it reports this benchmark process, not the game.

#include "BenchGoal.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/ptrace.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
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
    double maxRssMb = 0;  // PeakOfGame only
};

/// The game's command line, ready for exec.
struct GameArgv {
    std::vector<std::string> all;
    std::vector<char*> argv;
    explicit GameArgv(const std::vector<std::string>& args) : all{KAVRONA_BINARY} {
        all.insert(all.end(), args.begin(), args.end());
        for (std::string& a : all) argv.push_back(a.data());
        argv.push_back(nullptr);
    }
};

/// Starts the game binary with `args` (stdout and stderr to /dev/null) and
/// waits for it.
ChildResult RunGame(const std::vector<std::string>& args) {
    GameArgv game(args);
    std::vector<char*>& argv = game.argv;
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
    if (::waitpid(pid, &status, 0) != pid) return r;
    r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    r.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return r;
}

/// VmHWM of a live (or stopped) process in kilobytes; -1 when unreadable.
long HighWaterKb(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
    return -1;
}

/// Runs the game as RunGame does, traced only to stop it on its way out and
/// read its high-water mark there (see the top of the file).
ChildResult PeakOfGame(const std::vector<std::string>& args) {
    GameArgv game(args);
    ChildResult r;
    const pid_t pid = ::fork();
    if (pid < 0) return r;
    if (pid == 0) {
        const int null = ::open("/dev/null", O_WRONLY);
        if (null >= 0) {
            ::dup2(null, 1);
            ::dup2(null, 2);
        }
        ::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
        ::execve(game.argv[0], game.argv.data(), environ);
        ::_exit(127);
    }
    int status = 0;
    long peakKb = -1;
    bool options = false;
    while (::waitpid(pid, &status, 0) == pid && WIFSTOPPED(status)) {
        const int signal = WSTOPSIG(status);
        if (!options) {  // the stop after exec: from here on, stop at the exit too
            ::ptrace(PTRACE_SETOPTIONS, pid, nullptr, PTRACE_O_TRACEEXIT | PTRACE_O_EXITKILL);
            options = true;
            ::ptrace(PTRACE_CONT, pid, nullptr, nullptr);
            continue;
        }
        if ((status >> 8) == (SIGTRAP | (PTRACE_EVENT_EXIT << 8))) {
            peakKb = HighWaterKb(pid);
            ::ptrace(PTRACE_CONT, pid, nullptr, nullptr);
            continue;
        }
        // Any other signal is the game's own: hand it on.
        ::ptrace(PTRACE_CONT, pid, nullptr, reinterpret_cast<void*>(static_cast<long>(signal == SIGTRAP ? 0 : signal)));
    }
    r.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0 && peakKb > 0;
    r.maxRssMb = static_cast<double>(peakKb) / 1024.0;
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
        const ChildResult r = PeakOfGame({"sim", "--matches", "1", "--seed", "1"});
        ok = r.ok;
        peak = r.maxRssMb;
    }
    if (!ok) state.SkipWithError("the simulated match did not finish");
    bench::ReportGoal(state, peak, 0, RSS_GOAL_MB, peak <= RSS_GOAL_MB,
                      "peak RSS of a process playing a whole match " + bench::Num(peak, 1) + " MB, goal <= 64 MB");
}
BENCHMARK(BM_MatchPeakRss)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
