#pragma once
// SocialLogin: signing the player in to a social account (the social
// network, Sign in with Apple). The social network's own sign-in, with a
// name and a password, is SocialNetwork's; here the default logs
// "unsupported" and reports a failed login through the callback. The
// social services install real ones (SetCurrent; not owned, null goes back
// to the default).
//
// Main thread only; the callback runs on the main thread, possibly at once.

#include <functional>

namespace kav {

class SocialLogin {
public:
    enum class Provider { SocialNetwork, Apple };
    /// Receives whether the player is now signed in.
    using Done = std::function<void(bool)>;

    virtual ~SocialLogin() = default;
    /// Starts a login; `done` (may be none) hears the outcome.
    virtual void Login(Done done) = 0;
    /// The player is signed in now.
    virtual bool IsLoggedIn() const = 0;

    static const char* ProviderName(Provider provider);
    /// The login in use for `provider` (the logging default when none is installed).
    static SocialLogin& Current(Provider provider);
    static void SetCurrent(Provider provider, SocialLogin* login);
};

/// The desktop default: logs "<provider> login: unsupported on this platform"
/// and reports failure.
class UnsupportedSocialLogin : public SocialLogin {
public:
    explicit UnsupportedSocialLogin(Provider provider) : provider_(provider) {}
    void Login(Done done) override;
    bool IsLoggedIn() const override { return false; }

private:
    Provider provider_;
};

}  // namespace kav
