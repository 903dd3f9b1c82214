#pragma once
// HttpGameBackend: the game's backend over HTTP (kavrona-server), JSON both
// ways:
//   DeviceAuthentication  POST /auth/device {"deviceId"} → {"playerId",
//                         "token", "newPlayer"}
//   LogEvent              POST /event with "Authorization: Bearer <token>";
//                         the body is the event's text form
//                         (GameBackendEvent::ToText) → {"scriptData": {…}}
//
// The device id is made once (32 random bytes in hex) and kept in the
// encrypted store with the last token and player id, so the same device
// signs in as the same player on every start. A log event before a
// successful sign-in fails at once. A 401 reply forgets the token.
//
// Answers: success carries the reply's body in `text`; an error reply (a
// status other than 2xx) puts the server's {"error": …} body in `errors`;
// no reply, a timeout (HttpServiceSettings::timeoutSeconds, 30 s), a reply
// that is too large or not a JSON object gives {"error": "<why>"}.
//
// Main thread only; the HTTP client must be polled (the engine polls the
// shared one every frame). Destroying the backend drops its requests in
// flight unanswered.

#include <optional>
#include <string>

#include "platform/net/HttpClient.h"
#include "platform/sdk/GameBackend.h"
#include "platform/sdk/HttpService.h"

namespace kav {

class HttpGameBackend final : public GameBackend, public HttpService {
public:
    /// Encrypted-store keys of what the backend keeps.
    static constexpr const char* DEVICE_ID_KEY = "BackendDeviceId";
    static constexpr const char* TOKEN_KEY = "BackendToken";
    static constexpr const char* PLAYER_ID_KEY = "BackendPlayerId";
    /// The social account's session (HttpSocialNetwork): while there is one,
    /// DeviceAuthentication answers with it at once instead of the device's.
    static constexpr const char* ACCOUNT_TOKEN_KEY = "SocialToken";
    static constexpr const char* ACCOUNT_PLAYER_ID_KEY = "SocialPlayerId";
    /// Largest reply accepted, bytes.
    static constexpr std::size_t MAX_REPLY_BYTES = 256 * 1024;

    explicit HttpGameBackend(HttpServiceSettings settings, HttpClient& client = HttpClient::Shared());

    void DeviceAuthentication(Callback done) override;
    void LogEvent(const GameBackendEvent& event, Callback done) override;

    /// The player id of the last successful sign-in (empty before one).
    std::string PlayerId() const;

    /// The stored device id, made and stored first when there is none (or
    /// what is stored is not a device id).
    static std::string DeviceId();

private:
    HttpRequest Post(const std::string& path, std::string body) const;
    /// Makes the signed-in account's session the backend's, and answers as a
    /// sign-in would; none without an account session.
    std::optional<GameBackendResponse> TakeAccountSession();
    void HandleSignIn(const HttpResult& result, const Callback& done);

};

}  // namespace kav
