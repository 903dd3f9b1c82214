#pragma once
// SocialNetwork: the player's account on the social network — signing in
// with a name and password (or making the account), the "me" profile, the
// level score, posts to the player's feed and the profile picture upload.
// The pictures themselves are fetched through ProfilePictureService by the
// id UserId() gives.
//
// Every request is answered exactly once through its callback (when one is
// given), on the main thread: by a later frame for a real network, at once
// when there is none or the request cannot be made (not signed in). The
// process-wide network is the offline one until the host installs another
// with SetCurrent; tests install their own.
//
// Main thread only.

#include <functional>
#include <optional>
#include <string>

namespace kav {

class SocialNetwork {
public:
    /// How a sign-in or a new account came out.
    enum class LoginResult {
        LoggedIn,
        WrongNameOrPassword,  ///< the same answer for an unknown name
        NameTaken,            ///< a new account under a name someone has
        TooManyTries,         ///< too many sign-ins on this name or from here lately
        BadName,              ///< 3 to 32 letters, digits, _ - .
        BadPassword,          ///< 8 to 128 bytes
        Unreachable,          ///< no network, no answer, or no server to ask
        Failed,               ///< the server answered something else
    };
    using LoginDone = std::function<void(LoginResult)>;
    /// The reply's body when the request succeeded, else nothing.
    using TextDone = std::function<void(std::optional<std::string>)>;
    /// The address of the shared post when it was made, else nothing.
    using ShareDone = std::function<void(std::optional<std::string>)>;
    using Done = std::function<void(bool)>;

    virtual ~SocialNetwork() = default;

    /// Signed in now (a session from an earlier run counts).
    virtual bool IsLoggedIn() const = 0;
    /// The signed-in player's id (empty when not signed in).
    virtual std::string UserId() const = 0;

    /// Makes the account `name` with `password` and signs in to it.
    virtual void CreateAccount(const std::string& name, const std::string& password, LoginDone done) = 0;
    /// Signs in to the account `name`.
    virtual void LogIn(const std::string& name, const std::string& password, LoginDone done) = 0;
    /// The signed-in player's profile: a JSON object with "id",
    /// "first_name", "last_name", "name", "locale" and "gender".
    virtual void RequestMe(TextDone done) = 0;
    /// Posts `score` (>= 0) as the player's score; no answer.
    virtual void PostScore(int score) = 0;
    /// Posts `message` with `link` to the player's feed.
    virtual void ShareFeed(const std::string& message, const std::string& link, ShareDone done) = 0;
    /// Makes `png` (the bytes of a PNG) the player's picture.
    virtual void UploadPicture(std::string png, Done done) = 0;

    /// The network the game talks to (never null).
    static SocialNetwork& Current();
    /// Makes `network` the current one (not owned; it must stay alive while
    /// installed). Null goes back to the offline network.
    static void SetCurrent(SocialNetwork* network);
    /// "LoggedIn", "WrongNameOrPassword", … for logs and tests.
    static const char* ResultName(LoginResult result);
};

/// The network when no address is configured: never signed in, every
/// request answered at once as failed (Unreachable for a sign-in).
class OfflineSocialNetwork final : public SocialNetwork {
public:
    bool IsLoggedIn() const override { return false; }
    std::string UserId() const override { return {}; }
    void CreateAccount(const std::string& name, const std::string& password, LoginDone done) override;
    void LogIn(const std::string& name, const std::string& password, LoginDone done) override;
    void RequestMe(TextDone done) override;
    void PostScore(int score) override;
    void ShareFeed(const std::string& message, const std::string& link, ShareDone done) override;
    void UploadPicture(std::string png, Done done) override;
};

}  // namespace kav
