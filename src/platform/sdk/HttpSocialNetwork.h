#pragma once
// HttpSocialNetwork: SocialNetwork on kavrona-server, JSON both ways:
//   CreateAccount  POST /auth/register {"name","password"} → 201 {"playerId","token"}
//                  (sent with the device's backend token when there is one, so
//                  the account is that device's player, profile and scores kept)
//   LogIn          POST /auth/login {"name","password"} → 200 {"playerId","token"}
//                  401 wrong name or password, 409 name taken, 429 too many
//                  tries, 400 a name or password the server refuses
//   RequestMe      GET /me 🔒            PostScore  POST /me/scores 🔒 {"score"}
//   ShareFeed      POST /me/feed 🔒 {"message","link"} → 201 {"id","url"}
//   UploadPicture  PUT /me/picture 🔒 (the PNG's bytes)
//
// The session (token and player id) is kept in the encrypted store, so the
// player stays signed in across runs; a 401 to a signed-in request ends it.
// A sign-in makes the account's session the backend's too (HttpGameBackend
// then signs in as the account, not as the device's first player).
//
// Main thread only; the HTTP client must be polled. Destroying the network
// drops its requests in flight unanswered.

#include "platform/net/HttpClient.h"
#include "platform/sdk/HttpGameBackend.h"
#include "platform/sdk/HttpService.h"
#include "platform/sdk/SocialNetwork.h"

namespace kav {

class HttpSocialNetwork final : public SocialNetwork, public HttpService {
public:
    /// Encrypted-store keys of the session.
    static constexpr const char* TOKEN_KEY = HttpGameBackend::ACCOUNT_TOKEN_KEY;
    static constexpr const char* PLAYER_ID_KEY = HttpGameBackend::ACCOUNT_PLAYER_ID_KEY;
    static constexpr std::size_t MAX_REPLY_BYTES = 64 * 1024;

    explicit HttpSocialNetwork(HttpServiceSettings settings, HttpClient& client = HttpClient::Shared());

    bool IsLoggedIn() const override;
    std::string UserId() const override;
    void CreateAccount(const std::string& name, const std::string& password, LoginDone done) override;
    void LogIn(const std::string& name, const std::string& password, LoginDone done) override;
    void RequestMe(TextDone done) override;
    void PostScore(int score) override;
    void ShareFeed(const std::string& message, const std::string& link, ShareDone done) override;
    void UploadPicture(std::string png, Done done) override;

private:
    void SignIn(const std::string& path, const std::string& name, const std::string& password, LoginDone done);
    HttpRequest Authorized(HttpRequest request) const;
    void Forget401(const HttpResult& result);
};

}  // namespace kav
