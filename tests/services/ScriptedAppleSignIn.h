#pragma once
// A Sign in with Apple plug-in whose answers a test chooses: the state of a
// credential (or an error), the outcome of a login, and a revocation sent
// when the test says. Answers wait for the manager's Update, as the real
// plug-in's do.

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/sdk/AppleSignIn.h"

namespace kav::test {

class ScriptedAppleAuthManager : public AppleAuthManager {
public:
    struct Script {
        /// Nothing: the state request fails with `error`.
        std::optional<CredentialState> state = CredentialState::Authorized;
        /// Nothing: the login fails with `error`.
        std::optional<std::string> loginUser = "001234.apple";
        AuthorizationError error{1001, "The operation couldn't be completed."};
    };
    explicit ScriptedAppleAuthManager(const Script& script) : script_(script) {}

    void Update() override {
        std::deque<std::function<void()>> due;
        due.swap(pending_);
        for (auto& answer : due) answer();
    }
    void LoginWithAppleId(int options, CredentialCallback success, ErrorCallback error) override {
        ++logins;
        lastOptions = options;
        if (script_.loginUser) pending_.push_back([success, user = *script_.loginUser] { success({user, "", ""}); });
        else pending_.push_back([error, e = script_.error] { error(e); });
    }
    void GetCredentialState(const std::string& userId, StateCallback success, ErrorCallback error) override {
        ++stateRequests;
        lastUserId = userId;
        if (script_.state) pending_.push_back([success, s = *script_.state] { success(s); });
        else pending_.push_back([error, e = script_.error] { error(e); });
    }
    void SetCredentialsRevokedCallback(std::function<void(const std::string&)> callback) override {
        revoked_ = std::move(callback);
    }
    /// The platform reports the player's credentials revoked (at the next Update).
    void Revoke() {
        pending_.push_back([this] {
            if (revoked_) revoked_("credentials revoked");
        });
    }

    int logins = 0;
    int lastOptions = -1;
    int stateRequests = 0;
    std::string lastUserId;

private:
    const Script& script_;
    std::deque<std::function<void()>> pending_;
    std::function<void(const std::string&)> revoked_;
};

class ScriptedAppleSignIn : public AppleSignIn {
public:
    ScriptedAppleSignIn() { AppleSignIn::SetCurrent(this); }
    ~ScriptedAppleSignIn() override { AppleSignIn::SetCurrent(nullptr); }

    bool IsCurrentPlatformSupported() const override { return true; }
    std::unique_ptr<AppleAuthManager> MakeAuthManager() override {
        auto m = std::make_unique<ScriptedAppleAuthManager>(script);
        manager = m.get();
        return m;
    }

    ScriptedAppleAuthManager::Script script;
    /// The last manager made (owned by the behaviour that asked for it).
    ScriptedAppleAuthManager* manager = nullptr;
};

}  // namespace kav::test
