#pragma once
// The real game binary as a process a test can signal: started with its
// arguments (stdout dropped, stderr kept in a file), waited for with a time
// limit, and killed if it outlives the test.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace kav::test {

class GameProcess {
public:
    /// `args` come after the binary's name; an empty `stderrFile` drops the
    /// error output; `tmpDir` is the game's TMPDIR (empty: inherited);
    /// `fileSizeLimit` is in bytes (ulimit -f; below 0: none).
    GameProcess(std::vector<std::string> args, const std::string& stderrFile, const std::string& tmpDir = "",
                long fileSizeLimit = -1) {
        std::fflush(stdout);
        pid_ = ::fork();
        if (pid_ != 0) return;
        int devNull = ::open("/dev/null", O_WRONLY);
        ::dup2(devNull, 1);
        int err = stderrFile.empty() ? devNull : ::open(stderrFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(err, 2);
        if (!tmpDir.empty()) ::setenv("TMPDIR", tmpDir.c_str(), 1);
        if (fileSizeLimit >= 0) {
            rlimit limit{};
            ::getrlimit(RLIMIT_FSIZE, &limit);
            limit.rlim_cur = static_cast<rlim_t>(fileSizeLimit);
            ::setrlimit(RLIMIT_FSIZE, &limit);
        }
        std::vector<char*> argv;
        std::string binary = KAVRONA_BINARY;
        argv.push_back(binary.data());
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        ::execv(binary.c_str(), argv.data());
        ::_exit(127);
    }
    ~GameProcess() {
        if (!exited_ && pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;

    pid_t Pid() const { return pid_; }
    void Signal(int signal) const { ::kill(pid_, signal); }

    /// The raw wait status once the process has ended, or nothing when it is
    /// still running after `seconds`.
    std::optional<int> WaitFor(double seconds) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < until) {
            int status = 0;
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                exited_ = true;
                return status;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return std::nullopt;
    }

private:
    pid_t pid_ = -1;
    bool exited_ = false;
};

/// Waits up to `seconds` for `ready` to hold, checking every 20 ms.
inline bool WaitUntil(const std::function<bool()>& ready, double seconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < until) {
        if (ready()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return ready();
}

inline std::string FileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace kav::test
