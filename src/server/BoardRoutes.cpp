// BackendServer's game-service routes: boards and achievements.

#include <cmath>

#include "server/BackendServer.h"
#include "server/BodyFields.h"
#include "server/ServerIds.h"
#include "server/ServerReply.h"

namespace kav::server {

namespace {

using ServerReply::Error;

// The board of the path, or empty with `res` set to 404.
std::optional<std::string> BoardOf(const httplib::Request& req, httplib::Response& res) {
    // The unknown name has to stop here: Boards turns a name into its index in BOARD_IDS without
    // an error, so one not in the list would be read and stored under the number just past the
    // last board.
    std::string board = req.matches[1];
    if (!Boards::IsBoard(board)) {
        Error(res, 404, "no such board");
        return std::nullopt;
    }
    return board;
}

// The "scope" of the query ("all" when absent), or empty with `res` set to 400.
std::optional<Boards::Scope> ScopeOf(const httplib::Request& req, httplib::Response& res) {
    // Only an absent scope means all time; one that is present but empty ("?scope=") goes through
    // ScopeNamed and is refused like any unknown name.
    auto scope = req.has_param("scope") ? Boards::ScopeNamed(req.get_param_value("scope")) : Boards::Scope::All;
    if (!scope) Error(res, 400, "\"scope\" must be all or week");
    return scope;
}

}  // namespace

// Each step runs only if the one before gave a value, and the step that fails has already written
// its reply, so the early return adds nothing. Caller comes first: a request without a valid token
// gets 401 whatever its board, and one for an unknown board still counts against the rate limit.
void BackendServer::PostBoardScore(const httplib::Request& req, httplib::Response& res) {
    auto caller = Caller(req, res);
    auto board = caller ? BoardOf(req, res) : std::nullopt;
    if (!board) return;
    std::string why;
    auto body = BodyFields::Object(req.body, MAX_BODY_BYTES, why);
    auto value = body ? BodyFields::Whole(*body, "value", 0, std::numeric_limits<std::int64_t>::max(), why) : std::nullopt;
    if (!value) return Error(res, 400, why);
    // Post returns the bests after this score, not the score itself: with 900 of all time and 300
    // this week, posting 500 answers best 900 and weekBest 500.
    auto best = boards_.Post(*board, *caller, *value, clock_.Now());
    if (!best) return Error(res, 500, "the score could not be stored");
    ServerReply::Json(res, {{"best", best->allTime}, {"weekBest", best->week}});
}

void BackendServer::ReadBoard(const httplib::Request& req, httplib::Response& res) {
    auto caller = Caller(req, res);
    auto board = caller ? BoardOf(req, res) : std::nullopt;
    auto scope = board ? ScopeOf(req, res) : std::nullopt;
    if (!scope) return;
    int limit = Boards::DEFAULT_LIMIT;
    if (req.has_param("limit")) {
        const std::string text = req.get_param_value("limit");
        // At most three digits keep std::stoi from throwing. Empty, signed or longer text becomes
        // 0, which the range check below refuses; "007" counts as 7.
        const bool digits = !text.empty() && text.size() <= 3 && text.find_first_not_of("0123456789") == std::string::npos;
        limit = digits ? std::stoi(text) : 0;
        if (limit < 1 || limit > Boards::MAX_LIMIT) return Error(res, 400, "\"limit\" must be from 1 to 100");
    }
    // One reading of the clock serves both queries, so the list and the caller's standing belong
    // to the same week even when a new one begins between them.
    const std::int64_t now = clock_.Now();
    auto entries = boards_.Top(*board, *scope, limit, now);
    // The standing is asked for only when the list was read, so the one check of mine covers both
    // failures.
    auto mine = entries ? boards_.StandingOf(*board, *scope, *caller, now) : std::nullopt;
    if (!mine) return Error(res, 500, "the board could not be read");
    nlohmann::json list = nlohmann::json::array();
    // Equal values share a rank: 90, 80, 80, 70 are listed as 1, 2, 2, 4.
    for (const Boards::Entry& e : *entries)
        list.push_back({{"rank", e.rank}, {"playerId", e.playerId}, {"name", e.name}, {"value", e.value}});
    // Rank 0 marks a caller with no score in this scope, since real ranks start at 1; total is
    // sent either way.
    nlohmann::json me = mine->rank == 0 ? nlohmann::json(nullptr) : nlohmann::json{{"rank", mine->rank}, {"value", mine->value}};
    ServerReply::Json(res, {{"entries", std::move(list)}, {"me", std::move(me)}, {"total", mine->total}});
}

void BackendServer::ReadBoardStanding(const httplib::Request& req, httplib::Response& res) {
    auto caller = Caller(req, res);
    auto board = caller ? BoardOf(req, res) : std::nullopt;
    auto scope = board ? ScopeOf(req, res) : std::nullopt;
    if (!scope) return;
    auto mine = boards_.StandingOf(*board, *scope, *caller, clock_.Now());
    if (!mine) return Error(res, 500, "the board could not be read");
    // Here a caller without a score gets rank 0 as a number, where ReadBoard sends null for me.
    ServerReply::Json(res, {{"rank", mine->rank}, {"value", mine->value}, {"total", mine->total}});
}

void BackendServer::ReportAchievement(const httplib::Request& req, httplib::Response& res) {
    auto caller = Caller(req, res);
    if (!caller) return;
    const std::string id = req.matches[1];
    if (!ServerIds::IsUserId(id)) return Error(res, 400, "an achievement id is 1 to 64 of A-Z a-z 0-9 _ -");
    std::string why;
    auto body = BodyFields::Object(req.body, MAX_BODY_BYTES, why);
    if (!body) return Error(res, 400, why);
    auto percent = body->find("percent");
    // The order matters: get<double> throws on a value that is not a number, and NaN would slip
    // through both range comparisons, as each is false for it.
    if (percent == body->end() || !percent->is_number() || !std::isfinite(percent->get<double>()) ||
        percent->get<double>() < 0 || percent->get<double>() > 100)
        return Error(res, 400, "\"percent\" must be a number from 0 to 100");
    auto kept = achievements_.Report(*caller, id, percent->get<double>(), clock_.Now());
    if (!kept) return Error(res, 500, "the achievement could not be stored");
    ServerReply::Json(res, {{"percent", *kept}});
}

void BackendServer::ReadAchievements(const httplib::Request& req, httplib::Response& res) {
    auto caller = Caller(req, res);
    if (!caller) return;
    auto all = achievements_.Of(*caller);
    if (!all) return Error(res, 500, "the achievements could not be read");
    // Starts as an array so that a player with no achievements gets [] and not null.
    nlohmann::json list = nlohmann::json::array();
    for (const auto& a : *all) list.push_back({{"id", a.id}, {"percent", a.percent}});
    ServerReply::Json(res, {{"achievements", std::move(list)}});
}

}  // namespace kav::server
