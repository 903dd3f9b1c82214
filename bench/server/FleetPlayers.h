#pragma once
// FleetPlayers: simulated players of the game against kavrona-server
// instances, for a bounded time on loopback.
//
// Each player signs its device in (POST /auth/device), uploads its profile
// ("UserData"), then plays rounds: asks for opponents ("GetPlayers"), posts
// scores to random boards, reads its rank and a board's top list; every few
// rounds it starts again with a fresh sign-in, as a game started anew
// does. A player makes at most PLAYER_REQUESTS_PER_SECOND requests, under
// the server's rate limit for one token, so the refusals a run sees are the
// server's faults, not the limiter's. Client threads drive players in turn
// (thread t the players t, t + T, ...), each on keep-alive connections.
//
// Requests go round robin over the instances, as a load balancer spreads
// them; a connection refused (an instance that is gone) is sent once more
// to the next instance and counted as failed over. Requests that fail while
// a fault is under way (FaultWindows) are counted apart from the errors.
//
// Every score post is kept in the ledger: acknowledged (answered 2xx) or not.

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "server/FleetServers.h"

namespace kav::bench {

using FleetClock = std::chrono::steady_clock;

enum class Endpoint { SignIn, Profile, GetPlayers, PostScore, Rank, TopList };
constexpr std::size_t ENDPOINT_COUNT = 6;
constexpr std::array<const char*, ENDPOINT_COUNT> ENDPOINT_NAMES = {"auth/device", "UserData",   "GetPlayers",
                                                                   "post score",  "rank",       "top list"};

/// Times when a fault (a killed instance, a restarting database) is under
/// way. A failed request that was under way while one was open, or within
/// GRACE after it closed, counts as failed "during fault". Safe from any thread.
class FaultWindows {
public:
    static constexpr std::chrono::seconds GRACE{3};
    void Open();
    void Close();
    bool Covers(FleetClock::time_point sent, FleetClock::time_point answered) const;

private:
    mutable std::mutex mutex_;
    std::vector<std::pair<FleetClock::time_point, FleetClock::time_point>> windows_;
    bool open_ = false;
};

struct EndpointFigures {
    std::vector<double> latenciesMs;  ///< of every answered or failed request
    long ok = 0;
    long refused = 0;      ///< 429: the rate limit (intended)
    long duringFault = 0;  ///< failures inside a fault window
    long failedOver = 0;   ///< sent again to another instance after a refused connection
    std::map<std::string, long> errors;  ///< unintended failures by kind ("HTTP 500", "transport Read")

    long Errors() const;
    void Add(const EndpointFigures& other);
};

/// One score post: answered 2xx (acknowledged) or not (it may or may not
/// have been stored).
struct PostedScore {
    int player = 0;
    int board = 0;  ///< the board's place in Boards::BOARD_IDS
    std::int64_t value = 0;
    std::int64_t week = 0;  ///< the week scope's key when it was sent
    bool acknowledged = false;
};

struct FleetPlayer {
    std::string deviceId;
    std::string playerId;
    std::string token;
};

struct LoadSettings {
    int players = 200;
    int threads = 200;
    double seconds = 60;
    std::uint32_t seed = 1;
};

struct LoadResult {
    std::array<EndpointFigures, ENDPOINT_COUNT> endpoints;
    double seconds = 0;
    std::vector<PostedScore> posts;
    std::vector<FleetPlayer> players;  ///< with their last tokens
    /// The first unintended failures: seconds into the run, endpoint, kind.
    std::vector<std::string> firstErrors;
    static constexpr std::size_t FIRST_ERRORS_KEPT = 10;
    long Errors() const;
    long Requests() const;
};

class FleetPlayers {
public:
    /// At most this many requests a second for one player (the server
    /// allows 20 a second for one token).
    static constexpr double PLAYER_REQUESTS_PER_SECOND = 15;

    FleetPlayers(const FleetServers& servers, const FaultWindows& faults) : servers_(servers), faults_(faults) {}

    /// Runs the players for settings.seconds, or until `stop` is set.
    LoadResult Run(const LoadSettings& settings, const std::atomic<bool>& stop);

private:
    const FleetServers& servers_;
    const FaultWindows& faults_;
};

}  // namespace kav::bench
