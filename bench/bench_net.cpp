// What the HTTP client costs a frame: one Poll with nothing in flight, and one
// with 50 requests held open by a local server that takes the connections
// and never answers (the state of a frame waiting on slow replies). Goal: the
// 50 held requests add at most 20 µs to a frame beside a frame with none.

#include "platform/net/HttpClient.h"

#include "BenchGoal.h"

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace kav;
using Clock = std::chrono::steady_clock;

constexpr int IN_FLIGHT = 50;
constexpr double GOAL_US = 20;

/// A loopback socket that listens and never reads: the kernel completes each
/// connection and keeps its request, no reply ever comes.
class HoldingServer {
public:
    HoldingServer() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        ok_ = fd_ >= 0 && ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
              ::listen(fd_, 256) == 0 && ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) == 0;
        port_ = ntohs(address.sin_port);
    }
    ~HoldingServer() {
        if (fd_ >= 0) ::close(fd_);
    }
    bool ok() const { return ok_; }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/held"; }

private:
    int fd_ = -1;
    int port_ = 0;
    bool ok_ = false;
};

/// Sends IN_FLIGHT requests to `server` and polls until they have all gone
/// out (connected, request written): from then on nothing changes.
std::vector<HttpRequestHandle> Hold(HttpClient& client, const HoldingServer& server) {
    std::vector<HttpRequestHandle> handles;
    for (int i = 0; i < IN_FLIGHT; ++i) {
        HttpRequest request = HttpRequest::Get(server.Url());
        request.timeoutSeconds = 600;
        handles.push_back(client.Send(request, [](const HttpResult&) {}));
    }
    const auto until = Clock::now() + std::chrono::milliseconds(300);
    while (Clock::now() < until) {
        client.Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return handles;
}

/// Mean microseconds of one Poll over `polls` polls.
double MeanPollUs(HttpClient& client, int polls) {
    const auto start = Clock::now();
    for (int i = 0; i < polls; ++i) client.Poll();
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count() / polls;
}

void BM_HttpPollIdle(benchmark::State& state) {
    HttpClient client;
    for (auto _ : state) client.Poll();
}
BENCHMARK(BM_HttpPollIdle);

void BM_HttpPollFiftyHeld(benchmark::State& state) {
    HoldingServer server;
    if (!server.ok()) {
        state.SkipWithError("no loopback socket");
        return;
    }
    HttpClient client;
    std::vector<HttpRequestHandle> handles = Hold(client, server);
    for (auto _ : state) client.Poll();
    if (client.inFlight() != IN_FLIGHT) state.SkipWithError("a held request ended");
}
BENCHMARK(BM_HttpPollFiftyHeld);

void BM_HttpPollFiftyHeldGoal(benchmark::State& state) {
    constexpr int POLLS = 20000;
    double figure = 0, floor = 0;
    bool held = true;
    for (auto _ : state) {
        HoldingServer server;
        HttpClient idle, busy;
        std::vector<HttpRequestHandle> handles = Hold(busy, server);
        floor = MeanPollUs(idle, POLLS);
        figure = MeanPollUs(busy, POLLS);
        held = server.ok() && busy.inFlight() == IN_FLIGHT;
    }
    if (!held) state.SkipWithError("the requests were not held");
    const double added = figure - floor;
    bench::ReportGoal(state, figure, floor, GOAL_US, added <= GOAL_US,
                      "a Poll with 50 held requests " + bench::Num(figure, 2) + " us (none in flight " +
                          bench::Num(floor, 3) + " us), adds " + bench::Num(added, 2) + " us, goal <= 20 us");
}
BENCHMARK(BM_HttpPollFiftyHeldGoal)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
