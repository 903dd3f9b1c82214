/*
 * Talks to the game server about scores, ranks and achievements on behalf of one authenticated
 * player. Authenticate finds a usable token, signing the device in through the backend if needed,
 * then asks /me who the player is; FinishAuthentication records the outcome and answers the
 * callers that waited. The report and load methods refuse to run until that has succeeded. They
 * share Send, which adds the token and logs failures, and the helpers at the top turn replies into
 * checked values.
 */
#include "platform/sdk/HttpGameService.h"

#include <algorithm>
#include <cmath>

#include "platform/base/Json.h"
#include "platform/base/Log.h"
#include "platform/prefs/Prefs.h"
#include "platform/sdk/HttpGameBackend.h"
#include "platform/sdk/OnlineAddress.h"

namespace kav {

namespace {

constexpr std::size_t MAX_TOKEN_CHARS = 256;
constexpr std::size_t MAX_NAME_BYTES = 256;

// An absent token reads as an empty string and fails here, so this doubles as the test for having
// a token at all.
bool IsToken(const std::string& s) {
    return !s.empty() && s.size() <= MAX_TOKEN_CHARS &&
           std::all_of(s.begin(), s.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

const char* ScopeName(GameService::TimeScope scope) {
    return scope == GameService::TimeScope::Week ? "week" : "all";
}

// Takes JSON integers and nothing else: 5 gives 5, while 5.0, "5" and a missing field give none.
std::optional<std::int64_t> WholeNumber(const nlohmann::json& object, const char* name) {
    if (!object.is_object() || !object.contains(name)) return std::nullopt;
    const nlohmann::json& v = object[name];
    if (v.is_number_integer()) return v.get<std::int64_t>();
    return std::nullopt;
}

// A missing field, or one that is not a string, reads as empty, so optional names never make a
// reply invalid.
std::string Text(const nlohmann::json& object, const char* name) {
    if (!object.is_object() || !object.contains(name) || !object[name].is_string()) return {};
    std::string s = object[name].get<std::string>();
    if (s.size() > MAX_NAME_BYTES) s.resize(MAX_NAME_BYTES);
    return s;
}

std::optional<GameService::PlayerRank> RankOf(const nlohmann::json& object) {
    auto rank = WholeNumber(object, "rank");
    auto value = WholeNumber(object, "value");
    // The range is checked while the rank is still 64 bits wide, since the cast below would change
    // a larger number. Rank 0 is accepted here, unlike in the rows of a page.
    if (!rank || !value || *rank < 0 || *rank > INT32_MAX) return std::nullopt;
    GameService::PlayerRank r;
    r.rank = static_cast<std::int32_t>(*rank);
    r.value = *value;
    r.total = WholeNumber(object, "total").value_or(0);
    return r;
}

std::optional<GameService::BoardPage> PageOf(const nlohmann::json& reply) {
    if (!reply.is_object() || !reply.contains("entries") || !reply["entries"].is_array()) return std::nullopt;
    GameService::BoardPage page;
    for (const nlohmann::json& e : reply["entries"]) {
        auto rank = WholeNumber(e, "rank");
        auto value = WholeNumber(e, "value");
        // One row without a valid rank or value rejects the whole page, so a caller does not show
        // a board with gaps. A row lacking just its name or player id is kept.
        if (!rank || !value || *rank < 1 || *rank > INT32_MAX) return std::nullopt;
        page.entries.push_back({static_cast<std::int32_t>(*rank), Text(e, "playerId"), Text(e, "name"), *value});
    }
    // A null or malformed "me" leaves the player's own row out without failing the page.
    if (reply.contains("me") && reply["me"].is_object()) page.me = RankOf(reply["me"]);
    page.total = WholeNumber(reply, "total").value_or(static_cast<std::int64_t>(page.entries.size()));
    return page;
}

// The name the player goes by on the server: the account's name, else the
// profile's first and last name.
std::string UserNameOf(const nlohmann::json& me) {
    std::string name = Text(me, "name");
    if (!name.empty()) return name;
    std::string first = Text(me, "first_name"), last = Text(me, "last_name");
    // The space is added when both parts exist: "Ann" and "Lee" give "Ann Lee", "Ann" alone stays
    // "Ann".
    return first.empty() || last.empty() ? first + last : first + " " + last;
}

}  // namespace

HttpGameService::HttpGameService(HttpServiceSettings settings, GameBackend& backend, HttpClient& client)
    : HttpService(std::move(settings), client), backend_(backend) {}

// Read from the store on each call, so a sign-in elsewhere takes effect with the next request. The
// device token is returned unchecked; the authentication steps test it with IsToken before going
// on.
std::string HttpGameService::TokenInUse() {
    std::string account = Prefs::Encrypted().GetString(ACCOUNT_TOKEN_KEY, "");
    if (IsToken(account)) return account;
    return Prefs::Encrypted().GetString(HttpGameBackend::TOKEN_KEY, "");
}

bool HttpGameService::ShowLeaderboard(const std::string&) { return false; }

// The one way out for requests. A body and its content type go with POST alone, so GET callers
// pass an empty body. Unlike the public callbacks, done is called without a null check and must be
// callable.
void HttpGameService::Send(HttpRequest::Method method, const std::string& path, std::string body, JsonDone done) {
    HttpRequest request;
    request.method = method;
    request.url = Url(path);
    if (method == HttpRequest::Method::Post) {
        request.body = std::move(body);
        request.AddHeader("Content-Type", "application/json");
    }
    request.AddHeader("Authorization", "Bearer " + TokenInUse());
    Keep(client_.SendForJson(Bounded(std::move(request), MAX_REPLY_BYTES),
                             [path, done = std::move(done)](const HttpResult& result) {
                                 if (!result.ok())
                                     Log::Info("Game service: {} failed: {}", path,
                                               result.error.empty() ? HttpResult::OutcomeName(result.outcome)
                                                                    : Log::Quoted(result.error));
                                 done(result);
                             },
                             {8, MAX_REPLY_BYTES}));
}

void HttpGameService::Authenticate(std::function<void(bool)> done) {
    // A sign-in to an account (or a renewed device token) since the last
    // success makes the service ask again who the player is.
    if (authenticated_ && authenticatedToken_ == TokenInUse()) {
        if (done) done(true);
        return;
    }
    // From here until the new answer arrives, reports and loads fail at once rather than run under
    // an identity that may have changed.
    authenticated_ = false;
    if (done) waiting_.push_back(std::move(done));
    // A caller arriving during a running attempt has just been queued and needs no second request.
    if (authenticating_) return;
    // Set before the attempt starts, because a backend may answer within the call.
    // FinishAuthentication would then clear the flag first, and setting it afterwards would leave
    // later callers waiting for an attempt that is over.
    authenticating_ = true;
    if (IsToken(TokenInUse())) {
        // A stored token may have expired, so this path may still fall back to one device sign-in.
        AskWhoIAm(true);
        return;
    }
    SignInDevice();
}

void HttpGameService::SignInDevice() {
    // The backend may answer after this service is gone.
    std::weak_ptr<bool> alive = alive_;
    backend_.DeviceAuthentication([this, alive](const GameBackendResponse& response) {
        if (!alive.lock()) return;
        // The token is taken from the store, not from the response, so the backend must have saved
        // it before answering. An answer without errors but with no usable token stored counts as
        // a failure.
        if (response.hasErrors || !IsToken(TokenInUse())) FinishAuthentication(false);
        else AskWhoIAm(false);
    });
}

void HttpGameService::AskWhoIAm(bool mayRenewDevice) {
    // Noted before sending, because an account may sign in while the request is under way, and a
    // 401 concerns the token that was sent.
    const bool deviceToken = !IsToken(Prefs::Encrypted().GetString(ACCOUNT_TOKEN_KEY, ""));
    Send(HttpRequest::Method::Get, "/me", {}, [this, mayRenewDevice, deviceToken](const HttpResult& result) {
        if (result.ok() && result.json.is_object()) {
            user_.id = Text(result.json, "id");
            user_.userName = UserNameOf(result.json);
            user_.isUnderage = false;
            FinishAuthentication(true);
            return;
        }
        // A device token the server forgot is replaced by a fresh sign-in,
        // once; an account's token is the account's to renew.
        if (result.status == 401 && deviceToken && mayRenewDevice) {
            SignInDevice();
            return;
        }
        FinishAuthentication(false);
    });
}

// Settles the state before any callback runs. A callback may call Authenticate again: after a
// failure it finds no attempt running and starts a new one.
void HttpGameService::FinishAuthentication(bool success) {
    authenticating_ = false;
    authenticated_ = success;
    authenticatedToken_ = success ? TokenInUse() : std::string();
    // The list is moved out because a callback may add to waiting_, which would invalidate the
    // loop's iterators. The clear makes the moved-from vector certain to be empty.
    std::vector<std::function<void(bool)>> waiting = std::move(waiting_);
    waiting_.clear();
    for (auto& done : waiting) done(success);
}

void HttpGameService::ReportScore(const std::string& board, std::int64_t value, std::function<void(bool)> done) {
    // The board becomes part of the address, so its id is checked before any path is built. A
    // value of 0 may be reported, a negative one may not.
    if (!authenticated_ || !OnlineAddress::IsSafeId(board) || value < 0) {
        if (done) done(false);
        return;
    }
    nlohmann::json body;
    body["value"] = value;
    Send(HttpRequest::Method::Post, "/boards/" + board + "/scores", Json::Dump(body),
         [done](const HttpResult& result) {
             if (done) done(result.ok() && result.json.is_object());
         });
}

void HttpGameService::LoadPlayerRank(const std::string& board, TimeScope scope,
                                     std::function<void(std::optional<PlayerRank>)> done) {
    if (!authenticated_ || !OnlineAddress::IsSafeId(board)) {
        if (done) done(std::nullopt);
        return;
    }
    Send(HttpRequest::Method::Get, "/boards/" + board + "/me?scope=" + ScopeName(scope), {},
         [done](const HttpResult& result) {
             // A successful reply without a valid rank and value also ends as none.
             if (done) done(result.ok() ? RankOf(result.json) : std::nullopt);
         });
}

void HttpGameService::LoadScores(const std::string& board, TimeScope scope, int limit,
                                 std::function<void(std::optional<BoardPage>)> done) {
    if (!authenticated_ || !OnlineAddress::IsSafeId(board)) {
        if (done) done(std::nullopt);
        return;
    }
    // An out-of-range limit is corrected, not refused: 0 asks for 1 row, and anything above
    // MAX_PAGE_ROWS asks for that many.
    limit = std::clamp(limit, 1, MAX_PAGE_ROWS);
    Send(HttpRequest::Method::Get,
         "/boards/" + board + "?scope=" + ScopeName(scope) + "&limit=" + std::to_string(limit), {},
         [done](const HttpResult& result) {
             if (done) done(result.ok() ? PageOf(result.json) : std::nullopt);
         });
}

void HttpGameService::ReportAchievement(const std::string& id, double percent, std::function<void(bool)> done) {
    // NaN has to be refused here: clamp would pass it through, and JSON has no number for it.
    if (!authenticated_ || !OnlineAddress::IsSafeId(id) || !std::isfinite(percent)) {
        if (done) done(false);
        return;
    }
    nlohmann::json body;
    // 120 is sent as 100 and -5 as 0.
    body["percent"] = std::clamp(percent, 0.0, 100.0);
    Send(HttpRequest::Method::Post, "/achievements/" + id, Json::Dump(body), [done](const HttpResult& result) {
        if (done) done(result.ok() && result.json.is_object());
    });
}

void HttpGameService::LoadAchievements(std::function<void(std::optional<std::vector<Achievement>>)> done) {
    if (!authenticated_) {
        if (done) done(std::nullopt);
        return;
    }
    Send(HttpRequest::Method::Get, "/achievements", {}, [done](const HttpResult& result) {
        if (!done) return;
        const nlohmann::json& reply = result.json;
        if (!result.ok() || !reply.is_object() || !reply.contains("achievements") || !reply["achievements"].is_array()) {
            done(std::nullopt);
            return;
        }
        std::vector<Achievement> list;
        for (const nlohmann::json& a : reply["achievements"]) {
            // A malformed entry is skipped and the rest of the list kept, unlike a leaderboard
            // page, which is rejected whole. Whole and fractional percentages both pass.
            if (!a.is_object() || !a.contains("percent") || !a["percent"].is_number()) continue;
            list.push_back({Text(a, "id"), a["percent"].get<double>()});
        }
        done(std::move(list));
    });
}

}  // namespace kav
