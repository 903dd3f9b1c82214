#pragma once
// Local servers for the network tests, on free loopback ports:
//   TestServer    a real HTTP server (cpp-httplib) on a thread of its own;
//                 the test adds its routes before Start.
//   SilentServer  a socket that takes connections (the kernel completes them)
//                 and never reads or answers.
//   ClosedPort    a port nothing listens on: connections are refused.
// And PollUntil, which drives a client as the frame loop would.

#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>

#include "platform/net/HttpClient.h"

namespace kav::test {

class TestServer {
public:
    TestServer() {
        // Enough threads that 50 requests held open at once all get one.
        server_.new_task_queue = [] { return new httplib::ThreadPool(64); };
        server_.set_keep_alive_timeout(1);
        server_.set_socket_options([this](socket_t sock) {
            httplib::default_socket_options(sock);
            listening_ = sock;
        });
    }
    ~TestServer() {
        stopping_ = true;
        server_.stop();
        if (thread_.joinable()) thread_.join();
    }
    TestServer(const TestServer&) = delete;
    TestServer& operator=(const TestServer&) = delete;

    httplib::Server& routes() { return server_; }

    /// Listens (connections queue from here on) and serves on its thread.
    void Start() {
        port_ = server_.bind_to_any_port("127.0.0.1");
        // The library listens with a backlog of 5: a burst of connections
        // beyond it waits a second for the kernel to retry. Listening again
        // makes the queue long enough for the tests' bursts.
        if (port_ <= 0 || listening_ < 0 || ::listen(listening_, 128) != 0) std::abort();
        thread_ = std::thread([this] { server_.listen_after_bind(); });
    }

    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

    /// Waits `seconds` inside a handler, or less once the server is stopping
    /// (so a test never waits for a slow handler to finish).
    void Hold(double seconds) const {
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!stopping_ && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    socket_t listening_ = -1;
    std::atomic<bool> stopping_{false};
};

/// Binds a loopback socket to a free port; -1 on failure.
inline int BindLoopback(int& port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t length = sizeof address;
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        std::abort();
    port = ntohs(address.sin_port);
    return fd;
}

class SilentServer {
public:
    SilentServer() {
        fd_ = BindLoopback(port_);
        if (::listen(fd_, 128) != 0) std::abort();
    }
    ~SilentServer() { ::close(fd_); }
    SilentServer(const SilentServer&) = delete;
    SilentServer& operator=(const SilentServer&) = delete;

    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

private:
    int fd_ = -1;
    int port_ = 0;
};

class ClosedPort {
public:
    ClosedPort() { ::close(BindLoopback(port_)); }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

private:
    int port_ = 0;
};

/// Polls `client` every millisecond, as frames would, until `done` is true
/// or `seconds` have passed; whether `done` became true.
inline bool PollUntil(HttpClient& client, const std::function<bool()>& done, double seconds = 5) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() >= until) return false;
        client.Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

/// Polls `client` for `seconds` whatever happens.
inline void PollFor(HttpClient& client, double seconds) {
    PollUntil(client, [] { return false; }, seconds);
}

}  // namespace kav::test
