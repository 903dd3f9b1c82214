#pragma once
// HttpGameService: the game service of a desktop build — leaderboards and
// achievements on kavrona-server, JSON both ways, every request with
// "Authorization: Bearer <token>":
//   Authenticate       GET  /me → {"id", "name", "first_name", …}
//   ReportScore        POST /boards/{board}/scores {"value"} → {"best"}
//   LoadPlayerRank     GET  /boards/{board}/me?scope=all|week
//                           → {"rank", "value", "total"}
//   LoadScores         GET  /boards/{board}?scope=…&limit=N
//                           → {"entries": [{"rank", "playerId", "name",
//                              "value"}…], "me": {…} or null, "total"}
//   ReportAchievement  POST /achievements/{id} {"percent"} → {"percent"}
//   LoadAchievements   GET  /achievements → {"achievements": [{"id",
//                           "percent"}…]}
//
// Who the player is: the account's token when the player has signed in to
// an account (ACCOUNT_TOKEN_KEY in the encrypted store), else the device
// player's (HttpGameBackend::TOKEN_KEY). With neither, Authenticate signs
// the device in through the backend first; a device token the server no
// longer knows (401) is replaced the same way, once.
//
// Authentication is asked once: callers that ask while it runs wait for the
// same answer, and after a success later asks succeed at once while the
// token in use stays the same (a sign-in to an account asks again). A
// failure is not remembered: the next ask tries again. Nothing but Authenticate is sent
// before a success; until then (and offline) reports and loads fail at once.
//
// The game never sees an HTTP error: a request that fails answers false or
// none, with one line in the log naming the route and why. ShowLeaderboard
// shows nothing (the game has its own board screen).
//
// Main thread only; the HTTP client must be polled. Destroying the service
// drops its requests in flight unanswered.

#include <memory>
#include <string>
#include <vector>

#include "platform/sdk/GameBackend.h"
#include "platform/sdk/GameService.h"
#include "platform/sdk/HttpService.h"
#include "platform/sdk/HttpSocialNetwork.h"

namespace kav {

class HttpGameService final : public GameService, public HttpService {
public:
    /// Encrypted-store key of the signed-in account's token, the social
    /// login's (empty or absent: no account, the device player plays).
    static constexpr const char* ACCOUNT_TOKEN_KEY = HttpSocialNetwork::TOKEN_KEY;
    /// Largest reply accepted, bytes.
    static constexpr std::size_t MAX_REPLY_BYTES = 256 * 1024;

    /// `backend` signs the device in when there is no token to use.
    HttpGameService(HttpServiceSettings settings, GameBackend& backend, HttpClient& client = HttpClient::Shared());

    bool ShowLeaderboard(const std::string& leaderboardId) override;
    void Authenticate(std::function<void(bool)> done) override;
    User LocalUser() const override { return user_; }
    bool IsAuthenticated() const { return authenticated_; }

    void ReportScore(const std::string& board, std::int64_t value, std::function<void(bool)> done) override;
    void LoadPlayerRank(const std::string& board, TimeScope scope,
                        std::function<void(std::optional<PlayerRank>)> done) override;
    void LoadScores(const std::string& board, TimeScope scope, int limit,
                    std::function<void(std::optional<BoardPage>)> done) override;
    void ReportAchievement(const std::string& id, double percent, std::function<void(bool)> done) override;
    void LoadAchievements(std::function<void(std::optional<std::vector<Achievement>>)> done) override;

    /// The token requests carry: the account's, else the device player's.
    static std::string TokenInUse();

private:
    using JsonDone = std::function<void(const HttpResult&)>;
    void Send(HttpRequest::Method method, const std::string& path, std::string body, JsonDone done);
    void SignInDevice();
    void AskWhoIAm(bool mayRenewDevice);
    void FinishAuthentication(bool success);

    GameBackend& backend_;
    User user_;
    bool authenticated_ = false;
    std::string authenticatedToken_;
    bool authenticating_ = false;
    std::vector<std::function<void(bool)>> waiting_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace kav
