// kavrona_server_load: kavrona-server under a bounded load on loopback.
//
//   kavrona_server_load [--profiles N] [--seconds S] [--players P] [--json]
//
// Starts a real kavrona-server (the binary of this build) in a temporary
// folder, signs in P players and stores N profiles (levels 1..100, as a
// grown player base spreads), then for 1 and 8 client threads sends
// "GetPlayers" as the game does (minLevel max(10, L − 20), maxLevel 2L
// clamped to 5..20, limit 20, for random player levels L) on keep-alive
// connections for S seconds each. Each request uses the next of the P
// tokens, so no token comes near the server's rate limit (the default, 20 a
// second each): the figure is the server's, not the limiter's.
//
// Prints requests a second, p50 and p99 latency, and the server's peak
// resident memory (VmHWM). Goals: at least 2000 requests a second with 8
// threads, p99 at most 10 ms, the server under 100 MB. The exit status is 1
// when a goal is missed or a request failed.

#include <httplib.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "server/LoadFigures.h"
#include "server/ServerProcess.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Settings {
    int profiles = 10000;
    int players = 2000;
    double seconds = 5;
    bool json = false;
};

struct Figures {
    int threads = 0;
    double requestsPerSecond = 0;
    double p50Ms = 0, p99Ms = 0;
    long failures = 0;
};

constexpr double GOAL_RPS_8 = 2000;
constexpr double GOAL_P99_MS = 10;
constexpr double GOAL_MEMORY_MB = 100;

long PeakMemoryKb(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string key;
    long value = 0;
    while (status >> key) {
        if (key == "VmHWM:") {
            status >> value;
            return value;
        }
        status.ignore(1 << 10, '\n');
    }
    return 0;
}

std::string Post(httplib::Client& http, const char* path, const nlohmann::json& body, const std::string& token,
                 int& status) {
    httplib::Headers headers;
    if (!token.empty()) headers.emplace("Authorization", "Bearer " + token);
    auto result = http.Post(path, headers, body.dump(), "application/json");
    status = result ? result->status : 0;
    return result ? result->body : std::string();
}

// Signs `count` players in and uploads the first `profiles` of them, split
// over a few threads. The tokens, in sign-in order.
std::vector<std::string> Seed(const kav::test::ServerProcess& server, int count, int profiles) {
    constexpr int SEEDERS = 8;
    std::vector<std::string> tokens(count);
    std::atomic<int> failures{0};
    std::vector<std::thread> seeders;
    for (int s = 0; s < SEEDERS; ++s)
        seeders.emplace_back([&, s] {
            httplib::Client http(server.Host(), server.Port());
            http.set_keep_alive(true);
            http.set_tcp_nodelay(true);  // as the game's libcurl does
            std::mt19937 random(s);
            for (int i = s; i < std::max(count, profiles); i += SEEDERS) {
                int status = 0;
                char device[40];
                std::snprintf(device, sizeof device, "loadtestdevice%018d", i);
                auto reply = nlohmann::json::parse(Post(http, "/auth/device", {{"deviceId", device}}, "", status),
                                                   nullptr, false);
                if (status != 200) {
                    ++failures;
                    continue;
                }
                std::string token = reply["token"];
                if (i < count) tokens[i] = token;
                if (i >= profiles) continue;
                Post(http, "/event",
                     {{"eventKey", "UserData"}, {"userId", ""}, {"name", "Load " + std::to_string(i)},
                      {"level", std::uniform_int_distribution(1, 100)(random)},
                      {"RaceIndex", std::uniform_int_distribution(0, 7)(random)},
                      {"EggIndex", std::uniform_int_distribution(0, 3)(random)}},
                     token, status);
                if (status != 200) ++failures;
            }
        });
    for (auto& t : seeders) t.join();
    if (failures > 0) std::fprintf(stderr, "seeding: %d requests failed\n", failures.load());
    return tokens;
}

Figures Load(const kav::test::ServerProcess& server, const std::vector<std::string>& tokens, int threads,
             double seconds) {
    std::vector<std::vector<double>> latencies(threads);
    std::atomic<long> failures{0};
    std::vector<std::thread> clients;
    const auto start = Clock::now();
    const auto end = start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    for (int t = 0; t < threads; ++t)
        clients.emplace_back([&, t] {
            httplib::Client http(server.Host(), server.Port());
            http.set_keep_alive(true);
            http.set_tcp_nodelay(true);  // as the game's libcurl does
            std::mt19937 random(1000 + t);
            for (std::size_t n = t; Clock::now() < end; n += threads) {
                const int level = std::uniform_int_distribution(1, 60)(random);
                const nlohmann::json ask = {{"eventKey", "GetPlayers"},
                                            {"minLevel", std::max(10, level - 20)},
                                            {"maxLevel", std::clamp(level * 2, 5, 20)},
                                            {"limit", 20}};
                int status = 0;
                const auto sent = Clock::now();
                std::string body = Post(http, "/event", ask, tokens[n % tokens.size()], status);
                latencies[t].push_back(std::chrono::duration<double, std::milli>(Clock::now() - sent).count());
                if (status != 200 || body.find("\"Players\"") == std::string::npos) ++failures;
            }
        });
    for (auto& c : clients) c.join();
    const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    const kav::bench::LatencySummary summary = kav::bench::Summarise(latencies, elapsed);
    Figures f;
    f.threads = threads;
    f.requestsPerSecond = summary.requestsPerSecond;
    f.p50Ms = summary.p50Ms;
    f.p99Ms = summary.p99Ms;
    f.failures = failures;
    return f;
}

}  // namespace

int main(int argc, char** argv) {
    Settings settings;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        auto next = [&] { return i + 1 < argc ? std::atof(argv[++i]) : 0.0; };
        if (arg == "--profiles") settings.profiles = static_cast<int>(next());
        else if (arg == "--players") settings.players = static_cast<int>(next());
        else if (arg == "--seconds") settings.seconds = next();
        else if (arg == "--json") settings.json = true;
        else {
            std::fprintf(stderr, "usage: kavrona_server_load [--profiles N] [--players P] [--seconds S] [--json]\n");
            return 2;
        }
    }
    settings.players = std::max(1, settings.players);
    settings.profiles = std::max(0, settings.profiles);

    kav::test::ServerProcess server;
    if (!server.Started()) {
        std::fprintf(stderr, "%s\n", server.StartError().c_str());
        return 1;
    }
    const auto seedStart = Clock::now();
    const std::vector<std::string> tokens = Seed(server, settings.players, settings.profiles);
    const double seedSeconds = std::chrono::duration<double>(Clock::now() - seedStart).count();

    std::vector<Figures> runs = {Load(server, tokens, 1, settings.seconds), Load(server, tokens, 8, settings.seconds)};
    const double memoryMb = static_cast<double>(PeakMemoryKb(server.Pid())) / 1024.0;
    const int stopped = server.Stop();

    const Figures& eight = runs[1];
    bool met = eight.requestsPerSecond >= GOAL_RPS_8 && memoryMb < GOAL_MEMORY_MB && stopped == 0;
    for (const Figures& f : runs) met = met && f.p99Ms <= GOAL_P99_MS && f.failures == 0;

    if (settings.json) {
        nlohmann::json out = {{"profiles", settings.profiles}, {"tokens", settings.players},
                              {"seedSeconds", seedSeconds}, {"serverPeakMemoryMB", memoryMb}, {"met", met}};
        for (const Figures& f : runs)
            out["runs"].push_back({{"threads", f.threads}, {"requestsPerSecond", f.requestsPerSecond},
                                   {"p50ms", f.p50Ms}, {"p99ms", f.p99Ms}, {"failures", f.failures}});
        std::printf("%s\n", out.dump(2).c_str());
    } else {
        std::printf("GetPlayers on %d stored profiles (%d tokens; seeded in %.1f s)\n", settings.profiles,
                    settings.players, seedSeconds);
        std::printf("%8s %12s %9s %9s %9s\n", "threads", "requests/s", "p50 ms", "p99 ms", "failures");
        for (const Figures& f : runs)
            std::printf("%8d %12.0f %9.2f %9.2f %9ld\n", f.threads, f.requestsPerSecond, f.p50Ms, f.p99Ms,
                        f.failures);
        std::printf("server peak memory (VmHWM): %.1f MB; stopped with status %d\n", memoryMb, stopped);
        std::printf("goals (>= %.0f req/s with 8 threads, p99 <= %.0f ms, < %.0f MB): %s\n", GOAL_RPS_8, GOAL_P99_MS,
                    GOAL_MEMORY_MB, met ? "met" : "MISSED");
    }
    return met ? 0 : 1;
}
