#pragma once
// ServerProcess: a real kavrona-server for a test, started on a free loopback
// port (--port 0) with its data in a temporary folder of its own (or in one
// the test names), and stopped with SIGTERM when the object goes away.
//
//   kav::test::ServerProcess server;                       // started
//   httplib::Client client(server.Host(), server.Port());
//   int status = server.Stop();                            // its exit status
//
// The binary is KAVRONA_SERVER_BINARY (a compile definition of the test
// build). The server's log (stderr) goes to LogPath() for the test to read;
// the first line of its stdout names the address it listens on. When the
// server fails to start, Started() is false, Port() is 0 and StartError()
// says why (with the server's log). No test framework needed: benchmarks and
// tools use it too.
//
// When the tests run on the test PostgreSQL (TestStore.h), the server gets
// `--db` with its folder's database, unless the test names a --db itself; the
// database goes when the folder the server made for itself goes.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "server/TestStore.h"

#ifndef KAVRONA_SERVER_BINARY
#error "KAVRONA_SERVER_BINARY must name the kavrona-server binary"
#endif

namespace kav::test {

class ServerProcess {
public:
    /// How long the server may take to say where it listens.
    static constexpr int START_TIMEOUT_MS = 20000;
    /// How long a stop may take before the server is killed.
    static constexpr int STOP_TIMEOUT_MS = 20000;

    /// Starts the server with `extraArgs` after --data-dir and --port 0, in a
    /// fresh temporary folder when `dataDir` is empty (removed at the end).
    explicit ServerProcess(std::vector<std::string> extraArgs = {}, std::string dataDir = "")
        : dataDir_(std::move(dataDir)) {
        if (dataDir_.empty()) {
            std::string pattern = (std::filesystem::temp_directory_path() / "kavrona-server-test-XXXXXX").string();
            if (::mkdtemp(pattern.data()) == nullptr) {
                startError_ = "cannot make a temporary folder for the server";
                return;
            }
            dataDir_ = pattern;
            ownsDataDir_ = true;
        }
        logPath_ = dataDir_ + "/server-" + std::to_string(::getpid()) + "-" + std::to_string(Starts()++) + ".log";
        Launch(extraArgs);
    }

    ~ServerProcess() {
        Stop();
        if (ownsDataDir_) {
            DropStoreFor(dataDir_);
            std::error_code ec;
            std::filesystem::remove_all(dataDir_, ec);
        }
    }
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    bool Started() const { return port_ > 0; }
    const std::string& StartError() const { return startError_; }
    const char* Host() const { return "127.0.0.1"; }
    int Port() const { return port_; }
    /// "http://127.0.0.1:PORT", as the server printed it.
    const std::string& Url() const { return url_; }
    const std::string& DataDir() const { return dataDir_; }
    const std::string& LogPath() const { return logPath_; }
    pid_t Pid() const { return pid_; }

    /// The server's log so far.
    std::string Log() const {
        std::ifstream in(logPath_);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    /// Asks the server to stop (SIGTERM) and waits for it: its exit status,
    /// 128 + the signal when a signal ended it, -1 when it was not running.
    /// A server still running after STOP_TIMEOUT_MS is killed (SIGKILL: 137).
    int Stop() {
        if (pid_ <= 0) return -1;
        ::kill(pid_, SIGTERM);
        int status = 0;
        pid_t waited = 0;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(STOP_TIMEOUT_MS);
        while ((waited = ::waitpid(pid_, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < deadline)
            ::usleep(2000);
        if (waited == 0) {
            ::kill(pid_, SIGKILL);
            waited = ::waitpid(pid_, &status, 0);
        }
        pid_ = -1;
        if (waited <= 0) return -1;
        if (WIFEXITED(status)) return WEXITSTATUS(status);
        return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : -1;
    }

private:
    static int& Starts() {
        static int starts = 0;
        return starts;
    }

    void Launch(const std::vector<std::string>& extraArgs) {
        std::vector<std::string> args = {KAVRONA_SERVER_BINARY, "--data-dir", dataDir_, "--port", "0"};
        args.insert(args.end(), extraArgs.begin(), extraArgs.end());
        if (OnPostgres() && std::find(extraArgs.begin(), extraArgs.end(), "--db") == extraArgs.end()) {
            try {
                args.insert(args.end(), {"--db", StoreAddressFor(dataDir_)});
            } catch (const std::exception& e) {
                startError_ = e.what();
                return;
            }
        }
        int out[2];
        if (::pipe(out) != 0) {
            startError_ = "cannot make a pipe for the server";
            return;
        }
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(out[1], STDOUT_FILENO);
            int log = ::open(logPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (log >= 0) ::dup2(log, STDERR_FILENO);
            ::close(out[0]);
            ::close(out[1]);
            std::vector<char*> argv;
            for (auto& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        ::close(out[1]);
        std::string line = ReadLine(out[0]);
        ::close(out[0]);
        const std::string prefix = "listening on http://127.0.0.1:";
        if (pid_ < 0 || line.compare(0, prefix.size(), prefix) != 0) {
            startError_ = "kavrona-server did not start (first line \"" + line + "\"); its log:\n" + Log();
            Stop();
            return;
        }
        url_ = line;
        url_.erase(0, std::string("listening on ").size());
        port_ = std::atoi(line.c_str() + prefix.size());
    }

    // The first line the server writes, waiting at most START_TIMEOUT_MS.
    static std::string ReadLine(int fd) {
        std::string line;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(START_TIMEOUT_MS);
        char c = 0;
        while (std::chrono::steady_clock::now() < deadline) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 100) <= 0) continue;
            if (::read(fd, &c, 1) != 1 || c == '\n') break;
            line += c;
        }
        return line;
    }

    std::string dataDir_;
    bool ownsDataDir_ = false;
    std::string logPath_;
    std::string url_;
    std::string startError_;
    int port_ = 0;
    pid_t pid_ = -1;
};

}  // namespace kav::test
