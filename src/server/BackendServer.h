#pragma once
// BackendServer: kavrona-server's HTTP side. JSON over HTTP/1.1, errors as
// {"error": "<text>"} with their status:
//
//   POST /auth/device                  {"deviceId"} → {"playerId", "token", "newPlayer"}
//   POST /event               (token)  "UserData" / "GetPlayers" → {"scriptData": {…}}
//   GET  /stress/getRandomUsers.php?count=N  → [{"userId", "userName"}, …]
//   GET  /{id}/picture?width=W&height=H      → image/png
//   PUT  /me/picture          (token)  a PNG or a JPEG → {}
//   POST /auth/register       (token: optional)  {"name", "password"} → 201 {"playerId", "token"}
//   POST /auth/login                   {"name", "password"} → {"playerId", "token"}
//   GET  /me, PUT /me, PUT /{id} (token)  the social profile
//   POST /me/scores, POST /{id}/scores (token)  {"score"}; GET /me/scores
//   POST /me/feed             (token)  {"message", "link"} → 201 {"id", "url"}
//   GET  /share/{id}                   the shared post's page (HTML)
//   POST /boards/{board}/scores (token) {"value"} → {"best", "weekBest"}
//   GET  /boards/{board}?scope=&limit=, GET /boards/{board}/me?scope= (token)
//   POST /achievements/{id}, GET /achievements (token)
//   POST /events              (token)  {"events": […]} → 202 {"stored"}
//
// Every request: a body over its route's limit (MAX_BODY_BYTES, or
// AnalyticsEvents::MAX_BODY_BYTES for a batch of events) is refused (413); a
// token's requests beyond the rate limit are refused (429) before they do
// anything; a body on a GET is refused (413), a request with more than
// MAX_HEADERS headers too (431), each closing its connection; one log line
// each. Requests run on a bounded pool of threads.
//
// Start binds and returns the port (the caller announces it); Run serves
// until Stop, which any thread may call (a signal's watcher): requests under
// way finish first.

#include <httplib.h>

#include <atomic>
#include <memory>
#include <optional>
#include <string>

#include "server/Accounts.h"
#include "server/Achievements.h"
#include "server/AnalyticsEvents.h"
#include "server/AvatarCache.h"
#include "server/Boards.h"
#include "server/LoginLimiter.h"
#include "server/NamedAccounts.h"
#include "server/Passwords.h"
#include "server/Pictures.h"
#include "server/Profiles.h"
#include "server/RandomUsers.h"
#include "server/RateLimiter.h"
#include "server/ServerClock.h"
#include "server/ServerDatabase.h"
#include "server/ServerOptions.h"
#include "server/Shares.h"
#include "server/SocialProfiles.h"

namespace kav::server {

class BackendServer {
public:
    static constexpr std::size_t MAX_BODY_BYTES = 64 * 1024;

    explicit BackendServer(const ServerOptions& options);

    /// Opens the database and the content and binds the port. false (logged)
    /// when any of it fails.
    bool Start();
    int Port() const { return port_; }
    /// Serves until Stop; false when serving failed.
    bool Run();
    void Stop();

private:
    void AddRoutes();
    /// The caller's player id, or empty with `res` set to the refusal (401
    /// or 429).
    std::optional<std::string> Caller(const httplib::Request& req, httplib::Response& res);

    void SignIn(const httplib::Request& req, httplib::Response& res);
    void Event(const httplib::Request& req, httplib::Response& res);
    void RandomUserList(const httplib::Request& req, httplib::Response& res);
    void Picture(const httplib::Request& req, httplib::Response& res);
    void UploadPicture(const httplib::Request& req, httplib::Response& res);

    // Accounts (AccountRoutes.cpp).
    void Register(const httplib::Request& req, httplib::Response& res);
    void Login(const httplib::Request& req, httplib::Response& res);
    // The social profile, level scores and shared posts (SocialRoutes.cpp).
    void ReadMe(const httplib::Request& req, httplib::Response& res);
    void ChangeMe(const httplib::Request& req, httplib::Response& res);
    void PostLevelScore(const httplib::Request& req, httplib::Response& res);
    void ReadLevelScore(const httplib::Request& req, httplib::Response& res);
    void PostFeed(const httplib::Request& req, httplib::Response& res);
    void ShowShare(const httplib::Request& req, httplib::Response& res);
    // Boards and achievements (BoardRoutes.cpp).
    void PostBoardScore(const httplib::Request& req, httplib::Response& res);
    void ReadBoard(const httplib::Request& req, httplib::Response& res);
    void ReadBoardStanding(const httplib::Request& req, httplib::Response& res);
    void ReportAchievement(const httplib::Request& req, httplib::Response& res);
    void ReadAchievements(const httplib::Request& req, httplib::Response& res);
    // Analytics (EventBatchRoutes.cpp).
    void PostEvents(const httplib::Request& req, httplib::Response& res);

    /// The caller's id when the path's id (req.matches[1]) is "me" or its own
    /// player id; empty with `res` set to 401, 403 or 429 otherwise.
    std::optional<std::string> CallerAs(const httplib::Request& req, httplib::Response& res);

    ServerOptions options_;
    ServerClock clock_;
    ServerDatabase db_;
    Accounts accounts_{db_};
    Passwords passwords_;
    NamedAccounts namedAccounts_{db_, passwords_};
    LoginLimiter loginLimiter_{db_};
    Profiles profiles_{db_};
    SocialProfiles socialProfiles_{db_};
    Shares shares_{db_};
    Boards boards_{db_};
    Achievements achievements_{db_};
    AnalyticsEvents analytics_{db_};
    Pictures pictures_{db_, profiles_};
    RandomUsers randomUsers_;
    AvatarCache avatars_;
    RateLimiter limiter_;
    httplib::Server http_;
    int port_ = -1;
    int listening_ = -1;
    std::atomic<bool> finished_{false};
};

}  // namespace kav::server
