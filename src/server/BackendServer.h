#pragma once
// BackendServer: kavrona-server's HTTP side. JSON over HTTP/1.1, errors as
// {"error": "<text>"} with their status:
//
//   POST /auth/device                  {"deviceId"} → {"playerId", "token", "newPlayer"}
//   POST /event               (token)  "UserData" / "GetPlayers" → {"scriptData": {…}}
//   GET  /stress/getRandomUsers.php?count=N  → [{"userId", "userName"}, …]
//   GET  /{id}/picture?width=W&height=H      → image/png
//   PUT  /me/picture          (token)  a PNG → {}
//
// Every request: a body over MAX_BODY_BYTES is refused (413); a token's
// requests beyond the rate limit are refused (429) before they do anything;
// one log line each. Requests run on a bounded pool of threads.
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
#include "server/AvatarCache.h"
#include "server/Pictures.h"
#include "server/Profiles.h"
#include "server/RandomUsers.h"
#include "server/RateLimiter.h"
#include "server/ServerDatabase.h"
#include "server/ServerOptions.h"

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

    ServerOptions options_;
    ServerDatabase db_;
    Accounts accounts_{db_};
    Profiles profiles_{db_};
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
