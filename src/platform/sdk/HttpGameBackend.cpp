/*
 * Signs the player in to the backend and posts game events, with the encrypted store as the state
 * shared between calls. DeviceAuthentication answers from a stored account session when there is
 * one; otherwise it posts the device id and HandleSignIn checks the reply. Both ways leave a token
 * and a player id under the backend's own keys, where LogEvent and PlayerId read them. A sign-in
 * therefore has to succeed before an event can be sent.
 */
#include "platform/sdk/HttpGameBackend.h"

#include <sodium.h>

#include <algorithm>

#include "platform/base/Json.h"
#include "platform/base/Log.h"
#include "platform/prefs/Prefs.h"
#include "platform/sdk/OnlineAddress.h"

namespace kav {

namespace {

constexpr std::size_t DEVICE_ID_BYTES = 32;
constexpr std::size_t MAX_TOKEN_CHARS = 256;

// Builds an error answer: the reason wrapped as JSON, plus the raw reply as text. Without a raw
// reply the text repeats the JSON, so a caller reading either one finds the reason.
GameBackendResponse Failure(const std::string& why, std::string text = {}) {
    nlohmann::json error;
    error["error"] = why;
    std::string errors = Json::Dump(error);
    return {true, errors, text.empty() ? errors : std::move(text)};
}

// How a request that did not succeed is told to the caller: the server's own
// {"error": …} when it sent one, else what went wrong.
GameBackendResponse FailureOf(const HttpResult& result) {
    if (result.outcome == HttpResult::Outcome::HttpError) {
        // The error body is parsed under a depth and size limit. One that is not an object holding
        // "error" falls through to the general reason below.
        Json::Parsed body = Json::Parse(result.body, {8, HttpGameBackend::MAX_REPLY_BYTES});
        if (body.ok() && body.value.is_object() && body.value.contains("error"))
            return {true, Json::Dump(body.value), result.body};
    }
    return Failure(result.error.empty() ? HttpResult::OutcomeName(result.outcome) : result.error);
}

// Accepts lower-case hex of 1 to 256 characters: "0af3" passes, "0AF3" and an empty string do not.
// The token is later put into a header, so spaces and line breaks must not get through.
bool IsHex(const std::string& s) {
    return !s.empty() && s.size() <= MAX_TOKEN_CHARS &&
           std::all_of(s.begin(), s.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// Ids from NewDeviceId have 64 characters, well above the lower bound of 16.
bool IsDeviceId(const std::string& id) { return id.size() >= 16 && OnlineAddress::IsSafeId(id, 128); }

std::string NewDeviceId() {
    if (sodium_init() < 0) Log::Error("libsodium cannot start; the device id may repeat");
    unsigned char bytes[DEVICE_ID_BYTES];
    randombytes_buf(bytes, sizeof bytes);
    // Two hex digits per byte and the closing zero: 32 bytes need 65 characters.
    char hex[DEVICE_ID_BYTES * 2 + 1];
    sodium_bin2hex(hex, sizeof hex, bytes, sizeof bytes);
    return hex;
}

}  // namespace

HttpGameBackend::HttpGameBackend(HttpServiceSettings settings, HttpClient& client)
    : HttpService(std::move(settings), client) {}

std::string HttpGameBackend::DeviceId() {
    std::string id = Prefs::Encrypted().GetString(DEVICE_ID_KEY, "");
    if (IsDeviceId(id)) return id;
    if (!id.empty()) Log::Warn("The stored device id is not one; a new one is made");
    id = NewDeviceId();
    // Stored before it is returned, so the next call reads back the same id and the device keeps
    // its player.
    Prefs::Encrypted().SetString(DEVICE_ID_KEY, id);
    return id;
}

std::string HttpGameBackend::PlayerId() const { return Prefs::Encrypted().GetString(PLAYER_ID_KEY, ""); }

HttpRequest HttpGameBackend::Post(const std::string& path, std::string body) const {
    HttpRequest request;
    request.method = HttpRequest::Method::Post;
    request.url = Url(path);
    request.body = std::move(body);
    request.AddHeader("Content-Type", "application/json");
    return Bounded(std::move(request), MAX_REPLY_BYTES);
}

// Needs both a valid token and a valid player id; with one of them missing or malformed nothing is
// written. Copying them to the backend's keys makes LogEvent and PlayerId follow the account,
// since they do not look at the account's keys. The answer imitates a server sign-in reply, so
// callers parse both alike.
std::optional<GameBackendResponse> HttpGameBackend::TakeAccountSession() {
    const std::string accountToken = Prefs::Encrypted().GetString(ACCOUNT_TOKEN_KEY, "");
    const std::string accountPlayer = Prefs::Encrypted().GetString(ACCOUNT_PLAYER_ID_KEY, "");
    if (!IsHex(accountToken) || !OnlineAddress::IsSafeId(accountPlayer)) return std::nullopt;
    Prefs::Encrypted().SetString(TOKEN_KEY, accountToken);
    Prefs::Encrypted().SetString(PLAYER_ID_KEY, accountPlayer);
    nlohmann::json reply;
    reply["playerId"] = accountPlayer;
    reply["token"] = accountToken;
    reply["newPlayer"] = false;
    return GameBackendResponse{false, "", Json::Dump(reply)};
}

void HttpGameBackend::DeviceAuthentication(Callback done) {
    // A device signed in to an account plays as that account.
    if (std::optional<GameBackendResponse> account = TakeAccountSession()) {
        // Here the callback runs before DeviceAuthentication returns, so a caller must have its
        // own state ready beforehand.
        if (done) done(*account);
        return;
    }
    nlohmann::json body;
    body["deviceId"] = DeviceId();
    // The handler uses this object, which holds because destroying the backend drops the requests
    // it keeps.
    Keep(client_.SendForJson(Post("/auth/device", Json::Dump(body)),
                                      [this, done](const HttpResult& result) { HandleSignIn(result, done); },
                                      {8, MAX_REPLY_BYTES}));
}

void HttpGameBackend::HandleSignIn(const HttpResult& result, const Callback& done) {
    GameBackendResponse response;
    if (!result.ok()) {
        response = FailureOf(result);
    } else {
        const nlohmann::json& reply = result.json;
        // get_ptr gives null for a value that is not a string, so a wrongly typed field counts as
        // missing instead of throwing. The contains test comes first because indexing a const
        // object with an absent key is undefined.
        const auto* token = reply.is_object() && reply.contains("token") ? reply["token"].get_ptr<const std::string*>() : nullptr;
        const auto* player =
            reply.is_object() && reply.contains("playerId") ? reply["playerId"].get_ptr<const std::string*>() : nullptr;
        // Both fields are checked before either is stored, so a bad reply leaves the previous
        // session untouched.
        if (!token || !player || !IsHex(*token) || !OnlineAddress::IsSafeId(*player)) {
            response = Failure("the sign-in reply has no valid token and player id", result.body);
        } else if (std::optional<GameBackendResponse> account = TakeAccountSession()) {
            // An account signed in while the device's sign-in was on its
            // way: the device's answer must not replace the account's session.
            response = *account;
        } else {
            Prefs::Encrypted().SetString(TOKEN_KEY, *token);
            Prefs::Encrypted().SetString(PLAYER_ID_KEY, *player);
            response = {false, "", result.body};
        }
    }
    if (done) done(response);
}

void HttpGameBackend::LogEvent(const GameBackendEvent& event, Callback done) {
    const std::string token = Prefs::Encrypted().GetString(TOKEN_KEY, "");
    // Also catches the token emptied after a 401: further events fail here, without a request,
    // until a sign-in stores a new one.
    if (!IsHex(token)) {
        if (done) done(Failure("not signed in to the backend"));
        return;
    }
    HttpRequest request = Post("/event", event.ToText());
    request.AddHeader("Authorization", "Bearer " + token);
    Keep(client_.SendForJson(
        std::move(request),
        [done](const HttpResult& result) {
            GameBackendResponse response;
            if (!result.ok()) {
                // A token the server no longer knows is of no use: the next
                // sign-in brings a fresh one.
                if (result.status == 401) Prefs::Encrypted().SetString(TOKEN_KEY, "");
                response = FailureOf(result);
            } else if (!result.json.is_object()) {
                response = Failure("the reply is not a JSON object", result.body);
            } else {
                response = {false, "", result.body};
            }
            if (done) done(response);
        },
        {Json::MAX_DEPTH, MAX_REPLY_BYTES}));
}

}  // namespace kav
