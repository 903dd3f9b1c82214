/*
 * Plays many game clients against the instances and gathers how they were answered.
 * FleetPlayers::Run makes one Driver per thread, each with its own share of the players,
 * connections, random numbers and result, so that these need no locks. When a player is due, Play
 * picks the next step of its session, Send builds the request and hands it to the Balancer, and
 * Count files the answer. The threads share the player vector, where each uses different elements,
 * and the FaultWindows, which lock. The partial results are merged after all threads have been
 * joined.
 */
#include "server/FleetPlayers.h"

#include <httplib.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <memory>
#include <random>
#include <thread>

#include "server/Boards.h"
#include "server/ServerClock.h"

namespace kav::bench {

namespace {

using server::Boards;

// A player's session: sign in, upload the profile, then rounds of play.
constexpr int PLAY_ROUNDS = 4;
// One round of play in the order sent; two of its five requests post a score.
constexpr std::array<Endpoint, 5> ROUND = {Endpoint::GetPlayers, Endpoint::PostScore, Endpoint::Rank,
                                           Endpoint::PostScore, Endpoint::TopList};
// 2 + 4 * 5 = 22 steps, after which the player signs in again.
constexpr int SESSION_STEPS = 2 + PLAY_ROUNDS * static_cast<int>(ROUND.size());
constexpr std::int64_t MAX_SCORE = 1000000;

constexpr time_t CONNECT_SECONDS = 2;
constexpr time_t READ_SECONDS = 10;

// Steps 0 and 1 occur once per session and the rest repeat the round: step 2 is GetPlayers, step 6
// TopList and step 7 GetPlayers again.
Endpoint StepOf(int step) {
    if (step == 0) return Endpoint::SignIn;
    if (step == 1) return Endpoint::Profile;
    return ROUND[static_cast<std::size_t>(step - 2) % ROUND.size()];
}

// `failedOver` stays set whether or not the second instance answered.
struct Answer {
    int status = 0;  ///< 0: no answer (see error)
    std::string body;
    httplib::Error error = httplib::Error::Success;
    bool failedOver = false;
};

// One client thread's load balancer: round robin over the instances, a
// keep-alive connection to each, a refused connection tried once more on
// the next instance.
class Balancer {
public:
    // The offset is the thread's number, so the threads start at different instances instead of
    // all at the first.
    Balancer(const FleetServers& servers, int offset)
        : servers_(servers), next_(offset), clients_(servers.Count()), ports_(servers.Count(), 0) {}

    // Returns the first HTTP answer of whatever status, or the last transport error. There must be
    // at least one instance, since the count is a divisor.
    Answer Send(bool post, const std::string& path, const std::string& body, const std::string& token) {
        const int count = servers_.Count();
        // Moves on by one per request, even when the request ends up elsewhere: with three
        // instances, thread 1 starts at 1, 2, 0, 1.
        int instance = next_++ % count;
        Answer answer;
        for (int attempt = 0; attempt < count; ++attempt, instance = (instance + 1) % count) {
            const int port = servers_.PortOf(instance);
            // An instance known to be down is skipped, as a balancer's
            // health check would; the last one is tried anyway.
            if (port == 0 && attempt + 1 < count) continue;
            httplib::Client& http = ClientFor(instance, port);
            httplib::Headers headers;
            if (!token.empty()) headers.emplace("Authorization", "Bearer " + token);
            auto result = post ? http.Post(path, headers, body, "application/json") : http.Get(path, headers);
            if (result) {
                answer.status = result->status;
                answer.body = std::move(result->body);
                // A refused first attempt has left its error here, so it is reset.
                answer.error = httplib::Error::Success;
                return answer;
            }
            answer.error = result.error();
            // Only a failed connection is tried elsewhere, and once. After other errors, such as a
            // read timeout, the server may already have acted, and sending again could do the same
            // thing twice.
            if (answer.error != httplib::Error::Connection || answer.failedOver || count == 1) return answer;
            answer.failedOver = true;
        }
        return answer;
    }

private:
    httplib::Client& ClientFor(int instance, int port) {
        auto& client = clients_[static_cast<std::size_t>(instance)];
        // An instance may come back on another port, so the client is replaced when the port
        // differs from the one it was made for. Otherwise its open connection is used again.
        if (!client || ports_[static_cast<std::size_t>(instance)] != port) {
            // Port 0 (down) still makes a client: its requests are refused.
            client = std::make_unique<httplib::Client>("127.0.0.1", port == 0 ? 1 : port);
            client->set_keep_alive(true);
            client->set_tcp_nodelay(true);  // as the game's libcurl does
            client->set_connection_timeout(CONNECT_SECONDS);
            client->set_read_timeout(READ_SECONDS);
            client->set_write_timeout(READ_SECONDS);
            // Keeps the 0 of a down instance, not the 1 used above, so that the client is remade
            // once the instance has a real port.
            ports_[static_cast<std::size_t>(instance)] = port;
        }
        return *client;
    }

    // Belongs to the caller and must outlive the balancer; ports are read from it for each
    // attempt.
    const FleetServers& servers_;
    unsigned next_;
    std::vector<std::unique_ptr<httplib::Client>> clients_;
    std::vector<int> ports_;
};

// A player's place in its session, used by one thread only. The default `next` lies in the past,
// so the first request is due at once.
struct PlayerTurn {
    int index = 0;
    int step = 0;
    int level = 1;
    FleetClock::time_point next{};
};

// Depends on nothing but the seed and the number, so a run with the same seed signs in the same
// devices. The text is 5 + 8 + 16 = 29 characters for player numbers of up to 16 digits.
std::string DeviceIdOf(std::uint32_t seed, int player) {
    char text[40];
    std::snprintf(text, sizeof text, "fleet%08x%016d", seed, player);
    return text;
}

std::string BoardPath(int board) { return "/boards/" + std::string(Boards::BOARD_IDS[static_cast<std::size_t>(board)]); }

// Whether a 2xx answer has the shape the game reads.
bool Usable(Endpoint endpoint, const std::string& body) {
    // Looks for the field's name in the text without parsing it, so a 2xx answer with some other
    // body does not count as a success.
    switch (endpoint) {
        case Endpoint::SignIn: return body.find("\"token\"") != std::string::npos;
        case Endpoint::GetPlayers: return body.find("\"Players\"") != std::string::npos;
        case Endpoint::Rank: return body.find("\"rank\"") != std::string::npos;
        case Endpoint::TopList: return body.find("\"entries\"") != std::string::npos;
        case Endpoint::PostScore: return body.find("\"best\"") != std::string::npos;
        case Endpoint::Profile: return true;
    }
    return false;
}

// One client thread: its players in turn until the end or a stop.
class Driver {
public:
    Driver(const FleetServers& servers, const FaultWindows& faults, const LoadSettings& settings, int thread,
           std::vector<FleetPlayer>& players, FleetClock::time_point start)
        : faults_(faults), start_(start), balancer_(servers, thread), random_(settings.seed * 7919u + static_cast<unsigned>(thread)),
          players_(players) {
        // Deals the players out in steps: with 10 players and 4 threads, thread 1 gets 1, 5 and 9.
        // No player belongs to two threads, which is what lets them write to the shared vector
        // without a lock.
        for (int p = thread; p < settings.players; p += settings.threads) turns_.push_back({p, 0, 1, {}});
    }

    // Takes the players in a fixed order. They all have the same interval, so they also fall due
    // in about that order, and waiting for one seldom holds up another.
    void Run(FleetClock::time_point end, const std::atomic<bool>& stop) {
        const auto interval = std::chrono::duration_cast<FleetClock::duration>(
            std::chrono::duration<double>(1.0 / FleetPlayers::PLAYER_REQUESTS_PER_SECOND));
        if (turns_.empty()) return;  // more threads than players
        while (!stop && FleetClock::now() < end)
            for (PlayerTurn& turn : turns_) {
                // Sleeps no longer than until `end`. A stop is noticed only after the sleep.
                if (turn.next > FleetClock::now()) std::this_thread::sleep_until(std::min(turn.next, end));
                if (stop || FleetClock::now() >= end) break;
                // Counted from now and not from the time the request was due, so a player who is
                // late after slow answers does not send a burst to catch up.
                turn.next = FleetClock::now() + interval;
                Play(turn);
            }
    }

    LoadResult& Result() { return result_; }

private:
    void Play(PlayerTurn& turn) {
        FleetPlayer& player = players_[static_cast<std::size_t>(turn.index)];
        // Without a token the other requests could not be made in the player's name, so the
        // session starts over.
        if (player.token.empty()) turn.step = 0;
        const Endpoint endpoint = StepOf(turn.step);
        const bool done = Send(endpoint, turn, player);
        // A failed sign-in is tried again; anything else moves on.
        if (endpoint != Endpoint::SignIn || done) turn.step = (turn.step + 1) % SESSION_STEPS;
    }

    // Sends one request and records it; true when the answer was usable and, for a sign-in,
    // brought a token.
    bool Send(Endpoint endpoint, PlayerTurn& turn, FleetPlayer& player) {
        const int board = static_cast<int>(random_() % Boards::BOARD_IDS.size());
        const char* scope = random_() % 2 ? "all" : "week";
        std::int64_t value = 0;
        bool post = true;
        std::string path = "/event", body;
        switch (endpoint) {
            case Endpoint::SignIn:
                path = "/auth/device";
                body = nlohmann::json{{"deviceId", player.deviceId}}.dump();
                break;
            case Endpoint::Profile:
                // Kept in the turn because the GetPlayers requests of the following rounds are
                // built from it.
                turn.level = std::uniform_int_distribution(1, 100)(random_);
                body = nlohmann::json{{"eventKey", "UserData"}, {"userId", player.playerId},
                                      {"name", "Fleet " + std::to_string(turn.index)}, {"level", turn.level},
                                      {"RaceIndex", std::uniform_int_distribution(0, 7)(random_)},
                                      {"EggIndex", std::uniform_int_distribution(0, 3)(random_)}}
                           .dump();
                break;
            case Endpoint::GetPlayers:
                // As the game asks: levels around the player's, 20 at most.
                body = nlohmann::json{{"eventKey", "GetPlayers"}, {"minLevel", std::max(10, turn.level - 20)},
                                      {"maxLevel", std::clamp(turn.level * 2, 5, 20)}, {"limit", 20}}
                           .dump();
                break;
            case Endpoint::PostScore:
                // Both ends are included, so a value is at least 1 and cannot be mistaken for the
                // -1 that the checks use for "none acknowledged".
                value = std::uniform_int_distribution<std::int64_t>(1, MAX_SCORE)(random_);
                path = BoardPath(board) + "/scores";
                body = nlohmann::json{{"value", value}}.dump();
                break;
            case Endpoint::Rank:
                post = false;
                path = BoardPath(board) + "/me?scope=" + scope;
                break;
            case Endpoint::TopList:
                post = false;
                path = BoardPath(board) + "?scope=" + scope;
                break;
        }
        // A repeated sign-in goes out without the old token.
        const std::string token = endpoint == Endpoint::SignIn ? "" : player.token;
        const auto sent = FleetClock::now();
        // Taken before sending; CheckScoresKept looks for the score under this week.
        const std::int64_t week = server::ServerClock::WeekStart(std::time(nullptr));
        Answer answer = balancer_.Send(post, path, body, token);
        const double ms = std::chrono::duration<double, std::milli>(FleetClock::now() - sent).count();
        const bool ok = answer.status >= 200 && answer.status < 300 && Usable(endpoint, answer.body);
        Count(endpoint, answer, ok, sent, ms);
        // Recorded whatever the outcome: a post without a good answer may still have been stored,
        // and the checks have to know its value.
        if (endpoint == Endpoint::PostScore) result_.posts.push_back({turn.index, board, value, week, ok});
        if (endpoint == Endpoint::SignIn && ok) {
            auto reply = nlohmann::json::parse(answer.body, nullptr, false);
            if (!reply.is_object()) return false;
            // A missing field becomes an empty string; an empty token makes the sign-in count as
            // not done, so it is tried again on the player's next turn.
            player.playerId = reply.value("playerId", "");
            player.token = reply.value("token", "");
            return !player.token.empty();
        }
        return ok;
    }

    // Files a request under exactly one of ok, refused, during a fault or unintended. A 429 is
    // tested before the faults, so it counts as refused even while one is open.
    void Count(Endpoint endpoint, const Answer& answer, bool ok, FleetClock::time_point sent, double ms) {
        EndpointFigures& f = result_.endpoints[static_cast<std::size_t>(endpoint)];
        // Stored for failures too, which is why LoadResult::Requests() can count requests by their
        // latencies.
        f.latenciesMs.push_back(ms);
        if (answer.failedOver) ++f.failedOver;
        if (ok) ++f.ok;
        else if (answer.status == 429) ++f.refused;
        else if (faults_.Covers(sent, FleetClock::now())) ++f.duringFault;
        else Unintended(endpoint, answer.status != 0 ? "HTTP " + std::to_string(answer.status)
                                                     : "transport " + httplib::to_string(answer.error), sent);
    }

    // Every error is counted by kind, such as "HTTP 500", while only the first few are also kept
    // as text.
    void Unintended(Endpoint endpoint, const std::string& kind, FleetClock::time_point sent) {
        ++result_.endpoints[static_cast<std::size_t>(endpoint)].errors[kind];
        if (result_.firstErrors.size() >= LoadResult::FIRST_ERRORS_KEPT) return;
        char at[32];
        // The fixed width makes sorting by text the same as sorting by time, which the merge
        // relies on: "  12.5" comes before " 103.0" because a space sorts before a digit.
        std::snprintf(at, sizeof at, "%6.1f s: ", std::chrono::duration<double>(sent - start_).count());
        result_.firstErrors.push_back(at + std::string(ENDPOINT_NAMES[static_cast<std::size_t>(endpoint)]) + " " + kind);
    }

    const FaultWindows& faults_;
    FleetClock::time_point start_;
    Balancer balancer_;
    std::mt19937 random_;
    std::vector<FleetPlayer>& players_;
    std::vector<PlayerTurn> turns_;
    LoadResult result_;
};

}  // namespace

// The end lies at the far end of time until Close() sets it, so requests answered meanwhile are
// covered. Close() ends only the newest window, so each window has to be closed before the next is
// opened.
void FaultWindows::Open() {
    std::lock_guard lock(mutex_);
    windows_.emplace_back(FleetClock::now(), FleetClock::time_point::max());
    open_ = true;
}

void FaultWindows::Close() {
    std::lock_guard lock(mutex_);
    // The grace period also covers requests sent shortly after the fault has ended. Without an
    // open window nothing changes.
    if (open_) windows_.back().second = FleetClock::now() + GRACE;
    open_ = false;
}

bool FaultWindows::Covers(FleetClock::time_point sent, FleetClock::time_point answered) const {
    std::lock_guard lock(mutex_);
    // A request counts when any part of it overlaps a window. For one from 10 s to 15 s, sent at
    // 9.8 and answered at 10.2 counts, as does sent at 14.9 and answered at 16; sent at 9 and
    // answered at 9.5 does not.
    return std::any_of(windows_.begin(), windows_.end(),
                       [&](const auto& w) { return answered >= w.first && sent <= w.second; });
}

long EndpointFigures::Errors() const {
    long n = 0;
    for (const auto& [kind, count] : errors) n += count;
    return n;
}

void EndpointFigures::Add(const EndpointFigures& other) {
    // Appended as they come, so the merged latencies are not sorted.
    latenciesMs.insert(latenciesMs.end(), other.latenciesMs.begin(), other.latenciesMs.end());
    ok += other.ok;
    refused += other.refused;
    duringFault += other.duringFault;
    failedOver += other.failedOver;
    for (const auto& [kind, count] : other.errors) errors[kind] += count;
}

long LoadResult::Errors() const {
    long n = 0;
    for (const EndpointFigures& f : endpoints) n += f.Errors();
    return n;
}

long LoadResult::Requests() const {
    long n = 0;
    for (const EndpointFigures& f : endpoints) n += static_cast<long>(f.latenciesMs.size());
    return n;
}

LoadResult FleetPlayers::Run(const LoadSettings& settings, const std::atomic<bool>& stop) {
    LoadResult result;
    // Sized before the drivers are made and not changed until they are done, since they hold a
    // reference to this vector.
    result.players.resize(static_cast<std::size_t>(settings.players));
    for (int p = 0; p < settings.players; ++p) result.players[static_cast<std::size_t>(p)].deviceId = DeviceIdOf(settings.seed, p);

    const auto start = FleetClock::now();
    std::vector<std::unique_ptr<Driver>> drivers;
    for (int t = 0; t < settings.threads; ++t)
        drivers.push_back(std::make_unique<Driver>(servers_, faults_, settings, t, result.players, start));
    const auto end = start + std::chrono::duration_cast<FleetClock::duration>(std::chrono::duration<double>(settings.seconds));
    std::vector<std::thread> threads;
    // The lambda refers to the element of `drivers`, which is complete by now and no longer grows,
    // so the reference stays valid until the join.
    for (auto& driver : drivers) threads.emplace_back([&driver, end, &stop] { driver->Run(end, stop); });
    for (auto& t : threads) t.join();
    // The time really taken; answers still awaited at `end` make it longer than the setting.
    result.seconds = std::chrono::duration<double>(FleetClock::now() - start).count();

    for (auto& driver : drivers) {
        LoadResult& part = driver->Result();
        for (std::size_t e = 0; e < ENDPOINT_COUNT; ++e) result.endpoints[e].Add(part.endpoints[e]);
        // Ordered by thread and not by time.
        result.posts.insert(result.posts.end(), part.posts.begin(), part.posts.end());
        result.firstErrors.insert(result.firstErrors.end(), part.firstErrors.begin(), part.firstErrors.end());
    }
    // Each driver kept its own first errors, so together they may exceed the limit. Sorting brings
    // the earliest to the front before the rest is cut off.
    std::sort(result.firstErrors.begin(), result.firstErrors.end());
    if (result.firstErrors.size() > LoadResult::FIRST_ERRORS_KEPT) result.firstErrors.resize(LoadResult::FIRST_ERRORS_KEPT);
    return result;
}

}  // namespace kav::bench
