/*
 * Signs a player in by name and password, keeps the resulting session in encrypted Prefs, and
 * sends the signed-in requests with it. Both sign-in calls go through SignIn, which checks the
 * reply before storing anything. The other requests first ask IsLoggedIn, then pass through
 * Authorized, which adds the stored token and the bounds. Their failed replies go to Forget401,
 * which clears the session on a 401. No session state is held in the object, so each call reads
 * the store afresh.
 */
#include "platform/sdk/HttpSocialNetwork.h"

#include <algorithm>

#include "platform/base/Json.h"
#include "platform/base/Log.h"
#include "platform/prefs/Prefs.h"
#include "platform/sdk/HttpGameBackend.h"
#include "platform/sdk/OnlineAddress.h"

namespace kav {

namespace {

constexpr std::size_t MAX_TOKEN_CHARS = 256;

// Accepts 1 to 256 lower-case hex digits: "ab12" passes, "AB12" and an empty string do not. The
// narrow set also keeps line breaks and spaces out of the Authorization header the token is put
// into.
bool IsToken(const std::string& s) {
    return !s.empty() && s.size() <= MAX_TOKEN_CHARS &&
           std::all_of(s.begin(), s.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

const std::string* StringField(const nlohmann::json& reply, const char* name) {
    // The order matters: on a const JSON value, operator[] needs an object that has the key. A
    // field that is not a string gives null from get_ptr. The pointer returned points into `reply`
    // and is good only while that lives.
    if (!reply.is_object() || !reply.contains(name)) return nullptr;
    return reply[name].get_ptr<const std::string*>();
}

// The server's error text for a 400: it names the name or the password.
SocialNetwork::LoginResult RefusedInput(const std::string& body) {
    Json::Parsed reply = Json::Parse(body, {8, HttpSocialNetwork::MAX_REPLY_BYTES});
    const std::string* error = reply.ok() ? StringField(reply.value, "error") : nullptr;
    // A body that does not parse, or has no "error" text, falls through to BadName, as does text
    // that mentions both no password and no name.
    if (error && error->find("password") != std::string::npos) return SocialNetwork::LoginResult::BadPassword;
    return SocialNetwork::LoginResult::BadName;
}

SocialNetwork::LoginResult ResultOf(const HttpResult& result) {
    using R = SocialNetwork::LoginResult;
    // Only an HttpError outcome has a status worth judging; every other failure counts as the
    // server not being reached.
    if (result.outcome != HttpResult::Outcome::HttpError) return R::Unreachable;
    switch (result.status) {
    case 401: return R::WrongNameOrPassword;
    case 409: return R::NameTaken;
    case 429: return R::TooManyTries;
    case 400: return RefusedInput(result.body);
    // Statuses without a case of their own split at 500: a 503 reads as Unreachable, a 404 as
    // Failed.
    default: return result.status >= 500 ? R::Unreachable : R::Failed;
    }
}

// What went wrong with a request, for the log.
std::string Why(const HttpResult& result) {
    return result.error.empty() ? "status " + std::to_string(result.status) : result.error;
}

}  // namespace

HttpSocialNetwork::HttpSocialNetwork(HttpServiceSettings settings, HttpClient& client)
    : HttpService(std::move(settings), client) {}

bool HttpSocialNetwork::IsLoggedIn() const {
    // Both halves of the session must hold up, and they are checked again on every read, so a
    // damaged stored value counts as signed out.
    return IsToken(Prefs::Encrypted().GetString(TOKEN_KEY, "")) && !UserId().empty();
}

std::string HttpSocialNetwork::UserId() const {
    std::string id = Prefs::Encrypted().GetString(PLAYER_ID_KEY, "");
    // The stored id is held to the same rule as one from the server; an empty result means there
    // is no usable player.
    return OnlineAddress::IsSafeId(id) ? id : std::string();
}

// Callers check IsLoggedIn first; without that, an empty or malformed stored token would go into
// the header.
HttpRequest HttpSocialNetwork::Authorized(HttpRequest request) const {
    request.AddHeader("Authorization", "Bearer " + Prefs::Encrypted().GetString(TOKEN_KEY, ""));
    return Bounded(std::move(request), MAX_REPLY_BYTES);
}

void HttpSocialNetwork::Forget401(const HttpResult& result) {
    // The server no longer knows the session: the player signs in again.
    if (result.status != 401) return;
    Log::Info("Social network: the session has ended; signed out");
    // Empty strings fail IsToken and IsSafeId, so IsLoggedIn is false from here on. The backend's
    // own keys, which SignIn also wrote, are left as they are.
    Prefs::Encrypted().SetString(TOKEN_KEY, "");
    Prefs::Encrypted().SetString(PLAYER_ID_KEY, "");
}

void HttpSocialNetwork::CreateAccount(const std::string& name, const std::string& password, LoginDone done) {
    SignIn("/auth/register", name, password, std::move(done));
}

void HttpSocialNetwork::LogIn(const std::string& name, const std::string& password, LoginDone done) {
    SignIn("/auth/login", name, password, std::move(done));
}

void HttpSocialNetwork::SignIn(const std::string& path, const std::string& name, const std::string& password,
                               LoginDone done) {
    nlohmann::json body;
    body["name"] = name;
    body["password"] = password;
    HttpRequest request = Bounded(HttpRequest::PostJson(Url(path), body), MAX_REPLY_BYTES);
    // A new account takes over the device's player, with its profile and scores.
    const std::string deviceToken = Prefs::Encrypted().GetString(HttpGameBackend::TOKEN_KEY, "");
    // Only registering carries the device's token; a login goes out without one, since it names an
    // account that already exists.
    if (path == "/auth/register" && IsToken(deviceToken)) request.AddHeader("Authorization", "Bearer " + deviceToken);
    Keep(client_.SendForJson(
        std::move(request),
        [done](const HttpResult& result) {
            // Starts as success and is lowered by either failure below, so the log line and the
            // callback share one exit.
            LoginResult outcome = LoginResult::LoggedIn;
            if (!result.ok()) {
                outcome = ResultOf(result);
            } else {
                const std::string* token = StringField(result.json, "token");
                const std::string* player = StringField(result.json, "playerId");
                // Both fields are checked before either is stored, so a reply with a good token
                // but a bad player id leaves the earlier session untouched.
                if (!token || !player || !IsToken(*token) || !OnlineAddress::IsSafeId(*player)) {
                    outcome = LoginResult::Failed;
                } else {
                    Prefs::Encrypted().SetString(TOKEN_KEY, *token);
                    Prefs::Encrypted().SetString(PLAYER_ID_KEY, *player);
                    // The account is the player from now on, for the backend
                    // too: the profile the game uploads is the account's, even
                    // on a device that began as another player.
                    Prefs::Encrypted().SetString(HttpGameBackend::TOKEN_KEY, *token);
                    Prefs::Encrypted().SetString(HttpGameBackend::PLAYER_ID_KEY, *player);
                }
            }
            if (outcome != LoginResult::LoggedIn)
                Log::Info("Social network: sign-in refused ({}): {}", ResultName(outcome),
                          Why(result));
            // Runs after the store is written, so a callback that starts a signed-in request at
            // once already uses the new session.
            if (done) done(outcome);
        },
        {8, MAX_REPLY_BYTES}));
}

void HttpSocialNetwork::RequestMe(TextDone done) {
    if (!IsLoggedIn()) {
        // Signed out, the answer comes before this call returns and nothing is sent, so callers
        // must be ready for `done` to run inside it.
        if (done) done(std::nullopt);
        return;
    }
    Keep(client_.Send(Authorized(HttpRequest::Get(Url("/me"))), [this, done](const HttpResult& result) {
        if (!result.ok()) {
            Log::Info("Social network: the profile did not arrive: {}",
                      Why(result));
            // The session is cleared before the callback runs, so code in `done` that asks
            // IsLoggedIn sees the ended session.
            Forget401(result);
            if (done) done(std::nullopt);
            return;
        }
        if (done) done(result.body);
    }));
}

void HttpSocialNetwork::PostScore(int score) {
    // There is no callback to tell, so a score that is negative or comes while signed out is
    // dropped silently.
    if (!IsLoggedIn() || score < 0) return;
    nlohmann::json body;
    body["score"] = score;
    Keep(client_.Send(Authorized(HttpRequest::PostJson(Url("/me/scores"), body)), [this](const HttpResult& result) {
        if (result.ok()) return;
        Log::Info("Social network: the score was not taken: {}",
                  Why(result));
        Forget401(result);
    }));
}

void HttpSocialNetwork::ShareFeed(const std::string& message, const std::string& link, ShareDone done) {
    if (!IsLoggedIn()) {
        if (done) done(std::nullopt);
        return;
    }
    nlohmann::json body;
    body["message"] = message;
    body["link"] = link;
    Keep(client_.SendForJson(
        Authorized(HttpRequest::PostJson(Url("/me/feed"), body)),
        [this, done](const HttpResult& result) {
            const std::string* url = result.ok() ? StringField(result.json, "url") : nullptr;
            // The server may name its page by path alone.
            const std::string page = !url ? std::string() : url->starts_with('/') ? Url(*url) : *url;
            if (!OnlineAddress::IsServiceUrl(page)) {
                Log::Info("Social network: the post was not made: {}",
                          Why(result));
                // Acts only on a 401, so a successful reply with an unusable url does not sign the
                // player out.
                Forget401(result);
                if (done) done(std::nullopt);
                return;
            }
            if (done) done(page);
        },
        {8, MAX_REPLY_BYTES}));
}

void HttpSocialNetwork::UploadPicture(std::string png, Done done) {
    if (!IsLoggedIn()) {
        if (done) done(false);
        return;
    }
    HttpRequest request;
    request.method = HttpRequest::Method::Put;
    request.url = Url("/me/picture");
    // The picture is moved along into the request, so its bytes are not copied here.
    request.body = std::move(png);
    request.AddHeader("Content-Type", "image/png");
    Keep(client_.Send(Authorized(std::move(request)), [this, done](const HttpResult& result) {
        if (!result.ok()) {
            Log::Info("Social network: the picture was not taken: {}",
                      Why(result));
            Forget401(result);
        }
        if (done) done(result.ok());
    }));
}

}  // namespace kav
