// BackendServer's account routes: POST /auth/register and POST /auth/login.

#include "platform/base/Log.h"
#include "server/AccountNames.h"
#include "server/BackendServer.h"
#include "server/BodyFields.h"
#include "server/ServerReply.h"

namespace kav::server {

namespace {

using ServerReply::Error;

struct NameAndPassword {
    std::string name;
    std::string password;
};

// The two texts of a register or login body; empty with `res` set to 400.
std::optional<NameAndPassword> ReadNameAndPassword(const httplib::Request& req, httplib::Response& res) {
    std::string why;
    auto body = BodyFields::Object(req.body, BackendServer::MAX_BODY_BYTES, why);
    auto name = body ? BodyFields::Text(*body, "name", 4 * AccountNames::MAX_NAME_CHARACTERS, why) : std::nullopt;
    if (!name) {
        Error(res, 400, why);
        return std::nullopt;
    }
    auto password = body->find("password");
    if (password == body->end() || !password->is_string()) {
        Error(res, 400, "\"password\" must be a text");
        return std::nullopt;
    }
    return NameAndPassword{*name, password->get<std::string>()};
}

}  // namespace

void BackendServer::Register(const httplib::Request& req, httplib::Response& res) {
    // A token is optional here: with one, the device's player gets the name.
    std::optional<std::string> player;
    if (req.has_header("Authorization")) {
        player = Caller(req, res);
        if (!player) return;
    }
    auto given = ReadNameAndPassword(req, res);
    if (!given) return;
    if (!AccountNames::Key(given->name))
        return Error(res, 400, "a name is 3 to 32 letters, digits, _ - or .");
    if (!AccountNames::IsPassword(given->password)) return Error(res, 400, "a password is 8 to 128 bytes");

    NamedAccounts::Registered made = namedAccounts_.Register(given->name, given->password, player, clock_.Now());
    switch (made.outcome) {
        case NamedAccounts::Outcome::Made:
            Log::Info("Register: {} is now named {}", made.playerId, Log::Quoted(given->name));
            return ServerReply::Json(res, {{"playerId", made.playerId}, {"token", made.token}}, 201);
        case NamedAccounts::Outcome::NameTaken: return Error(res, 409, "the name is taken");
        case NamedAccounts::Outcome::PlayerAlreadyNamed: return Error(res, 409, "this player already has a name");
        case NamedAccounts::Outcome::Failed: break;
    }
    Error(res, 500, "the account could not be stored");
}

void BackendServer::Login(const httplib::Request& req, httplib::Response& res) {
    auto given = ReadNameAndPassword(req, res);
    if (!given) return;
    // A name that cannot be an account still counts against its address,
    // under the text as sent.
    const std::string key = AccountNames::Key(given->name).value_or(given->name);
    const std::int64_t now = clock_.Now();
    switch (loginLimiter_.Try(key, req.remote_addr, now)) {
        case LoginLimiter::Verdict::Allowed: break;
        case LoginLimiter::Verdict::Refused: return Error(res, 429, "too many login tries: wait a minute");
        case LoginLimiter::Verdict::Failed: return Error(res, 500, "the login could not be checked");
    }
    bool failed = false;
    auto loggedIn = namedAccounts_.Login(given->name, given->password, now, failed);
    if (failed) return Error(res, 500, "the login could not be checked");
    // One answer for an unknown name and a wrong password.
    if (!loggedIn) return Error(res, 401, "wrong name or password");
    ServerReply::Json(res, {{"playerId", loggedIn->playerId}, {"token", loggedIn->token}});
}

}  // namespace kav::server
