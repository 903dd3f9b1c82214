/*
 * Sets what a load run recorded against what the shared database holds and what the instances
 * serve, and writes each disagreement as a line of CheckOutcome::failures. The first two checks
 * read only the database; the third recounts there and then asks the instances over HTTP,
 * repeating a question until the answer agrees or the tries run out. Each check reports through a
 * FailureList of its own, which finishes its report when the check returns. The data must be at
 * rest meanwhile: a score stored between a recount and the request would look like a difference.
 */
#include "server/FleetChecks.h"

#include <httplib.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <ctime>
#include <map>
#include <thread>
#include <tuple>
#include <unordered_map>

#include "server/Boards.h"
#include "server/ServerClock.h"

namespace kav::bench {

namespace {

using server::Boards;
using server::SqlStatement;

constexpr std::size_t MAX_LISTED = 10;
// Goes into the request and into the recount's LIMIT alike. The two lists are compared whole, so
// different limits would fail on a board with more scores than the smaller one.
constexpr int LIST_LIMIT = 100;
// Players asked for their rank per board and instance.
constexpr int RANKS_SAMPLED = 20;
/// How long a replica may take to show what the primary holds.
constexpr int REPLAY_TRIES = 40;
// 40 tries with 250 ms after each make 10 s of waiting, plus the time the requests take.
constexpr std::chrono::milliseconds REPLAY_WAIT{250};

using ScoreKey = std::tuple<std::int64_t, std::int64_t, std::string>;  // board, scope, player id

// Keeps the first MAX_LISTED failures of one check and counts the rest.
class FailureList {
public:
    // Keeps a reference and a bare pointer, so the outcome and the name must outlive the list; the
    // checks pass string literals.
    FailureList(CheckOutcome& out, const char* check) : out_(out), check_(check) {}
    // The closing line can only be written once no more failures can come, hence here: 13 failures
    // give ten lines and "3 more".
    ~FailureList() {
        if (count_ > MAX_LISTED)
            out_.failures.push_back(std::string(check_) + ": " + std::to_string(count_ - MAX_LISTED) + " more");
    }
    // Counts before it compares, so a failure that is not listed still enters the number the
    // destructor reports.
    void Add(const std::string& what) {
        if (++count_ <= MAX_LISTED) out_.failures.push_back(std::string(check_) + ": " + what);
    }

private:
    CheckOutcome& out_;
    const char* check_;
    std::size_t count_ = 0;
};

std::string Describe(const ScoreKey& key) {
    return "board " + std::to_string(std::get<0>(key)) + " scope " + std::to_string(std::get<1>(key)) + " player " +
           std::get<2>(key);
}

// What the players sent for one (board, scope, player). Every unacknowledged value is kept, not
// just the highest, because the stored value is looked up among them.
struct Posted {
    std::int64_t bestAcknowledged = -1;  ///< -1: none acknowledged
    std::vector<std::int64_t> unacknowledged;
};

// `sql` must select board, scope and a number, in this order. A failed read is reported in
// `failures`, and the rows read up to then are still returned.
std::map<std::pair<std::int64_t, std::int64_t>, std::int64_t> CountPerScope(server::SqlConnection& db, const char* sql,
                                                                            FailureList& failures) {
    std::map<std::pair<std::int64_t, std::int64_t>, std::int64_t> counts;
    SqlStatement read(db, sql);
    while (read.Step()) counts[{read.ColumnInt(0), read.ColumnInt(1)}] = read.ColumnInt(2);
    if (read.Failed()) failures.Add("cannot read: " + read.Reason());
    return counts;
}

// `ok` tells an empty board, which is a valid answer, from no usable answer. The entries stay in
// the order served, since the order is part of what is compared.
struct Served {
    std::vector<std::pair<std::string, std::int64_t>> entries;
    bool ok = false;
};

// Asks one instance directly, with a new connection per call. No reply, a status other than 200 or
// a body without an entries array leaves `ok` false, which the caller treats as a reason to try
// again.
Served ServedTop(int port, int board, const char* scope, const std::string& token) {
    httplib::Client http("127.0.0.1", port);
    http.set_connection_timeout(2);
    http.set_read_timeout(10);
    const std::string path = "/boards/" + std::string(Boards::BOARD_IDS[static_cast<std::size_t>(board)]) +
                             "?scope=" + scope + "&limit=" + std::to_string(LIST_LIMIT);
    auto reply = http.Get(path, {{"Authorization", "Bearer " + token}});
    Served served;
    if (!reply || reply->status != 200) return served;
    // With exceptions off, a malformed body gives a discarded value, which the is_object() test
    // below turns away.
    auto body = nlohmann::json::parse(reply->body, nullptr, false);
    // The object test has to come first: operator[] with a key throws on other kinds of value. On
    // an object without "entries" it adds a null, which is no array.
    if (!body.is_object() || !body["entries"].is_array()) return served;
    for (const auto& e : body["entries"])
        served.entries.emplace_back(e.value("playerId", ""), e.value("value", std::int64_t{-1}));
    served.ok = true;
    return served;
}

// Ties in value are settled by `updated` and then by player id, so equal scores have one definite
// order and the lists can be compared entry by entry.
std::vector<std::pair<std::string, std::int64_t>> RecountedTop(server::SqlConnection& db, int board,
                                                               std::int64_t scope) {
    SqlStatement read(db, "SELECT player_id, value FROM board_scores WHERE board = ? AND scope = ? "
                          "ORDER BY value DESC, updated, player_id LIMIT ?");
    read.BindInt(1, board);
    read.BindInt(2, scope);
    read.BindInt(3, LIST_LIMIT);
    std::vector<std::pair<std::string, std::int64_t>> entries;
    while (read.Step()) entries.emplace_back(std::string(read.ColumnText(0)), read.ColumnInt(1));
    return entries;
}

// rank (0: no score) and total as a recount gives them.
std::pair<std::int64_t, std::int64_t> RecountedStanding(server::SqlConnection& db, int board,
                                                        const std::string& player) {
    // Three columns: how many values are strictly higher, whether the player has a score, and how
    // many scores there are. Equal scores share a rank: of 90, 70, 70 and 50, both 70s have one
    // above them and rank 2, while the 50 has three above it and ranks 4; the total is 4.
    SqlStatement read(db, "SELECT (SELECT COUNT(*) FROM board_scores WHERE board = ?1 AND scope = 0 AND value > "
                          "(SELECT value FROM board_scores WHERE board = ?1 AND scope = 0 AND player_id = ?2)), "
                          "(SELECT COUNT(*) FROM board_scores WHERE board = ?1 AND scope = 0 AND player_id = ?2), "
                          "(SELECT COUNT(*) FROM board_scores WHERE board = ?1 AND scope = 0)");
    read.BindInt(1, board);
    read.BindText(2, player);
    // Differs from the -2 of ServedStanding, so a failure on both sides never passes for
    // agreement.
    if (!read.Step()) return {-1, -1};
    // Without a score the inner SELECT is NULL and nothing compares as higher, so column 0 is 0
    // and would read as rank 1. Column 1 is therefore asked first.
    return {read.ColumnInt(1) == 0 ? 0 : read.ColumnInt(0) + 1, read.ColumnInt(2)};
}

// Rank and total as the instance states them; -2 stands for no usable answer or for a field
// missing from it.
std::pair<std::int64_t, std::int64_t> ServedStanding(int port, int board, const std::string& token) {
    httplib::Client http("127.0.0.1", port);
    http.set_connection_timeout(2);
    http.set_read_timeout(10);
    const std::string path = "/boards/" + std::string(Boards::BOARD_IDS[static_cast<std::size_t>(board)]) + "/me?scope=all";
    auto reply = http.Get(path, {{"Authorization", "Bearer " + token}});
    if (!reply || reply->status != 200) return {-2, -2};
    auto body = nlohmann::json::parse(reply->body, nullptr, false);
    if (!body.is_object()) return {-2, -2};
    return {body.value("rank", std::int64_t{-2}), body.value("total", std::int64_t{-2})};
}

// Tries `agree` until it holds or a replica has had its time to catch up.
template <typename Agree>
bool Eventually(Agree agree) {
    // Asks before it sleeps, so an instance that is up to date costs no wait.
    for (int i = 0; i < REPLAY_TRIES; ++i) {
        if (agree()) return true;
        std::this_thread::sleep_for(REPLAY_WAIT);
    }
    return false;
}

}  // namespace

// Gathers the posts and the stored rows under the same key and compares in both directions: posts
// against rows for lost or wrong scores, then rows against posts for scores that came from
// nowhere.
void CheckScoresKept(server::SqlConnection& db, const LoadResult& load, CheckOutcome& out) {
    FailureList failures(out, "kept");
    std::map<ScoreKey, Posted> posted;
    for (const PostedScore& p : load.posts) {
        const std::string& id = load.players[static_cast<std::size_t>(p.player)].playerId;
        // One post counts for all time (scope 0) and for its week, so it makes or updates two
        // entries.
        for (std::int64_t scope : {std::int64_t{0}, p.week}) {
            Posted& entry = posted[{p.board, scope, id}];
            if (p.acknowledged) entry.bestAcknowledged = std::max(entry.bestAcknowledged, p.value);
            else entry.unacknowledged.push_back(p.value);
        }
    }
    std::map<ScoreKey, std::int64_t> stored;
    SqlStatement read(db, "SELECT board, scope, player_id, value FROM board_scores");
    while (read.Step()) stored[{read.ColumnInt(0), read.ColumnInt(1), std::string(read.ColumnText(2))}] = read.ColumnInt(3);
    // Leaves before the comparison, because rows that were not read would be reported as lost
    // scores.
    if (read.Failed()) return failures.Add("cannot read board_scores: " + read.Reason());

    for (const auto& [key, entry] : posted) {
        ++out.scoresChecked;
        auto found = stored.find(key);
        const bool unacknowledgedStored =
            found != stored.end() && std::find(entry.unacknowledged.begin(), entry.unacknowledged.end(),
                                               found->second) != entry.unacknowledged.end();
        // The order of the cases matters. With 500 acknowledged and 700 unacknowledged, a stored
        // 500 or 700 passes, 400 is below the acknowledged score and 600 was posted by nobody. An
        // unacknowledged 300 does not excuse a stored 300, since "below" is tested first. Nothing
        // stored is fine as long as nothing was acknowledged.
        if (entry.bestAcknowledged >= 0 && found == stored.end())
            failures.Add(Describe(key) + ": acknowledged " + std::to_string(entry.bestAcknowledged) + ", nothing stored");
        else if (found == stored.end())
            continue;
        else if (found->second < entry.bestAcknowledged)
            failures.Add(Describe(key) + ": stored " + std::to_string(found->second) + " below the acknowledged " +
                         std::to_string(entry.bestAcknowledged));
        else if (found->second != entry.bestAcknowledged && !unacknowledgedStored)
            failures.Add(Describe(key) + ": stored " + std::to_string(found->second) + ", which nobody posted (best " +
                         std::to_string(entry.bestAcknowledged) + ")");
    }
    // Holds only for a database that contains no scores but those of this run.
    for (const auto& [key, value] : stored)
        if (!posted.count(key)) failures.Add(Describe(key) + ": stored " + std::to_string(value) + " without a post");
}

void CheckTotals(server::SqlConnection& db, CheckOutcome& out) {
    FailureList failures(out, "totals");
    const auto totals = CountPerScope(db, "SELECT board, scope, total FROM board_totals", failures);
    const auto counted =
        CountPerScope(db, "SELECT board, scope, COUNT(*) FROM board_scores GROUP BY board, scope", failures);
    for (const auto& [scope, count] : counted) {
        ++out.scopesChecked;
        auto total = totals.find(scope);
        // A missing total counts as 0 and is reported, since GROUP BY yields only scopes with at
        // least one score.
        const std::int64_t kept = total == totals.end() ? 0 : total->second;
        if (kept != count)
            failures.Add("board " + std::to_string(scope.first) + " scope " + std::to_string(scope.second) + ": total " +
                         std::to_string(kept) + ", " + std::to_string(count) + " scores");
    }
    // The loop above cannot see totals whose scope has no rows. A total of 0 is right for those.
    for (const auto& [scope, total] : totals)
        if (!counted.count(scope) && total != 0)
            failures.Add("board " + std::to_string(scope.first) + " scope " + std::to_string(scope.second) + ": total " +
                         std::to_string(total) + " of no scores");
}

void CheckServedBoards(server::SqlConnection& db, const FleetServers& servers, const LoadResult& load,
                       CheckOutcome& out) {
    FailureList failures(out, "served");
    // Points into load.players. Reading a board here takes a player's token, so players who never
    // signed in are left out.
    std::vector<const FleetPlayer*> signedIn;
    for (const FleetPlayer& p : load.players)
        if (!p.token.empty()) signedIn.push_back(&p);
    if (signedIn.empty()) return failures.Add("no player is signed in to read the boards");
    // The week in which the check runs; the "week" lists are recounted for this scope.
    const std::int64_t week = server::ServerClock::WeekStart(std::time(nullptr));

    for (int instance = 0; instance < servers.Count(); ++instance) {
        const int port = servers.PortOf(instance);
        // Port 0 means down. One failure stands for the whole instance, instead of a full wait for
        // each of its lists.
        if (port == 0) {
            failures.Add("instance " + std::to_string(instance + 1) + " is down");
            continue;
        }
        for (int board = 0; board < static_cast<int>(Boards::BOARD_IDS.size()); ++board) {
            for (const char* scope : {"all", "week"}) {
                ++out.listsChecked;
                // Counted once, outside the retries: only the instance's answer is expected to
                // change.
                const auto recount = RecountedTop(db, board, std::string(scope) == "all" ? 0 : week);
                Served served;
                const bool agree = Eventually([&] {
                    served = ServedTop(port, board, scope, signedIn.front()->token);
                    return served.ok && served.entries == recount;
                });
                if (!agree)
                    failures.Add("instance " + std::to_string(instance + 1) + " board " + std::to_string(board) + " " +
                                 scope + ": " + (served.ok ? "the top list differs from the recount" : "not served"));
            }
            for (int s = 0; s < RANKS_SAMPLED; ++s) {
                // The sample moves on with the board. With 50 players, board 1 asks players 20 to
                // 39 and board 2 asks 40 to 49 and then 0 to 9. With fewer than 20 players some
                // are asked more than once.
                const FleetPlayer& player = *signedIn[(static_cast<std::size_t>(board) * RANKS_SAMPLED + s) % signedIn.size()];
                ++out.listsChecked;
                const auto recount = RecountedStanding(db, board, player.playerId);
                std::pair<std::int64_t, std::int64_t> served;
                // The assignment keeps the last answer, so that the message can show it when the
                // tries run out.
                if (!Eventually([&] { return (served = ServedStanding(port, board, player.token)) == recount; }))
                    failures.Add("instance " + std::to_string(instance + 1) + " board " + std::to_string(board) +
                                 " player " + player.playerId + ": rank/total " + std::to_string(served.first) + "/" +
                                 std::to_string(served.second) + ", recount " + std::to_string(recount.first) + "/" +
                                 std::to_string(recount.second));
            }
        }
    }
}

}  // namespace kav::bench
