#pragma once
// ProcessCpu: processor time processes have used, from /proc, to tell where
// a load run's work went (the server instances, PostgreSQL, the client).

#include <sys/resource.h>
#include <sys/types.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace kav::bench {

struct ProcessTimes {
    pid_t parent = 0;
    double ownSeconds = 0;       ///< user + system of the process itself
    double childrenSeconds = 0;  ///< of its children that ended and were reaped
};

/// The times of `pid`; all 0 when it is gone.
inline ProcessTimes TimesOf(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ProcessTimes times;
    // The name (field 2) is in parentheses and may hold spaces.
    const std::size_t close = text.rfind(')');
    if (close == std::string::npos) return times;
    std::istringstream fields(text.substr(close + 2));
    std::vector<std::string> f;
    for (std::string field; fields >> field && f.size() < 16;) f.push_back(field);
    if (f.size() < 16) return times;
    const double tick = static_cast<double>(::sysconf(_SC_CLK_TCK));
    times.parent = static_cast<pid_t>(std::stol(f[1]));
    times.ownSeconds = (std::stod(f[11]) + std::stod(f[12])) / tick;
    times.childrenSeconds = (std::stod(f[13]) + std::stod(f[14])) / tick;
    return times;
}

/// Processor seconds of `root` and its children, live and ended (as
/// PostgreSQL's postmaster and its backends); 0 when `root` is gone.
inline double TreeCpuSeconds(pid_t root) {
    if (root <= 0) return 0;
    const ProcessTimes top = TimesOf(root);
    double seconds = top.ownSeconds + top.childrenSeconds;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", ec)) {
        const std::string name = entry.path().filename().string();
        if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) continue;
        const ProcessTimes child = TimesOf(static_cast<pid_t>(std::stol(name)));
        if (child.parent == root) seconds += child.ownSeconds;
    }
    return seconds;
}

/// Processor seconds this process has used (all its threads).
inline double OwnCpuSeconds() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

}  // namespace kav::bench
