#pragma once
// AppleSignIn: the Sign in with Apple plug-in. It says whether the platform
// has Sign in with Apple and makes the authentication manager that does the
// work; the manager's answers are queued and delivered by Update(), which the
// game calls every frame, so every callback runs on the main thread inside
// Update().
//
// A desktop build has no Sign in with Apple: the default reports the platform
// unsupported and makes no manager. Tests install a double (SetCurrent; not
// owned, null goes back to the default).
//
// Main thread only.

#include <functional>
#include <memory>
#include <string>

namespace kav {

class AppleAuthManager {
public:
    /// What Apple says of a user id it issued.
    enum class CredentialState { Revoked = 0, Authorized = 1, NotFound = 2, Transferred = 3 };
    /// What a login asks to be told besides the user id (flags).
    enum LoginOptions : int { None = 0, IncludeFullName = 1, IncludeEmail = 2 };

    struct AuthorizationError {
        int code = 0;
        std::string description;
    };
    struct AppleIdCredential {
        /// The stable user id; what the game stores.
        std::string user;
        std::string fullName;
        std::string email;
    };
    using CredentialCallback = std::function<void(const AppleIdCredential&)>;
    using StateCallback = std::function<void(CredentialState)>;
    using ErrorCallback = std::function<void(const AuthorizationError&)>;

    virtual ~AppleAuthManager() = default;

    /// Delivers the answers that came in since the last call. Every frame.
    virtual void Update() = 0;
    /// Starts a login with an Apple ID asking for `options` (no nonce, no
    /// state); exactly one of the callbacks runs in a later Update().
    virtual void LoginWithAppleId(int options, CredentialCallback success, ErrorCallback error) = 0;
    /// Asks for the state of `userId`; one of the callbacks runs in a later Update().
    virtual void GetCredentialState(const std::string& userId, StateCallback success, ErrorCallback error) = 0;
    /// `callback` hears (with the platform's result text) whenever the
    /// player's credentials are revoked; a later call replaces it.
    virtual void SetCredentialsRevokedCallback(std::function<void(const std::string&)> callback) = 0;
};

class AppleSignIn {
public:
    virtual ~AppleSignIn() = default;

    virtual bool IsCurrentPlatformSupported() const = 0;
    /// A new authentication manager; null where the platform has none.
    virtual std::unique_ptr<AppleAuthManager> MakeAuthManager() = 0;

    static AppleSignIn& Current();
    static void SetCurrent(AppleSignIn* signIn);
};

/// The desktop: unsupported, no manager.
class UnsupportedAppleSignIn : public AppleSignIn {
public:
    bool IsCurrentPlatformSupported() const override { return false; }
    std::unique_ptr<AppleAuthManager> MakeAuthManager() override { return nullptr; }
};

}  // namespace kav
