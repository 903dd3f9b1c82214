#pragma once
// RandomUserService: the outside service that hands out random players to
// meet when the game's backend has too few ("/stress/getRandomUsers.php").
// One request kind: GetRandomUsers(count), answered with the reply's text —
// a JSON array of {"userId", "userName"} when all went well. The reply comes
// from outside: the caller checks every entry.
//
// Every request is answered exactly once, through its callback, on the main
// thread: by a later frame for a real service, at once for the offline one.
// The process-wide service is the offline one (every request fails at once)
// until the host installs another with SetCurrent; tests install
// FakeRandomUserService.
//
// Main thread only.

#include <functional>
#include <string>

namespace kav {

struct RandomUsersResponse {
    /// The request failed; `error` says why in one line.
    bool hasErrors = false;
    std::string error;
    /// The reply's body.
    std::string text;
};

class RandomUserService {
public:
    using Callback = std::function<void(const RandomUsersResponse&)>;
    /// The service's path on its server.
    static constexpr const char* PATH = "/stress/getRandomUsers.php";

    virtual ~RandomUserService() = default;
    /// Asks for `count` users.
    virtual void GetRandomUsers(int count, Callback done) = 0;

    /// The service the game talks to (never null).
    static RandomUserService& Current();
    /// Makes `service` the current one (not owned; it must stay alive while
    /// installed). Null goes back to the offline service.
    static void SetCurrent(RandomUserService* service);
};

/// The service when no address is configured: fails at once.
class OfflineRandomUserService final : public RandomUserService {
public:
    static constexpr const char* NOT_CONFIGURED = "no backend address is configured";
    void GetRandomUsers(int count, Callback done) override;
};

}  // namespace kav
