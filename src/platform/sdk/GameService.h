#pragma once
// GameService: the platform's game service — the signed-in player and the
// leaderboards. A desktop build has none yet: the default logs "unsupported",
// shows nothing and never signs in. The
// services install a real one (SetCurrent; not owned, null goes back to the
// default).
//
// Main thread only.

#include <functional>
#include <string>

namespace kav {

class GameService {
public:
    virtual ~GameService() = default;
    /// Shows the board `leaderboardId`. True when a board is on screen.
    virtual bool ShowLeaderboard(const std::string& leaderboardId) = 0;

    /// The player of the service, as far as it knows them (empty until signed in).
    struct User {
        std::string userName;
        std::string id;
        bool isUnderage = false;
    };
    /// Asks the service to sign the player in; `done` (may be none) hears
    /// true or false, on this call or a later frame.
    virtual void Authenticate(std::function<void(bool)> done) = 0;
    virtual User LocalUser() const = 0;

    static GameService& Current();
    static void SetCurrent(GameService* service);
};

/// The desktop default: logs "Leaderboard <id>: unsupported on this platform";
/// signing in always fails.
class UnsupportedGameService : public GameService {
public:
    bool ShowLeaderboard(const std::string& leaderboardId) override;
    /// Fails at once: there is no player to sign in.
    void Authenticate(std::function<void(bool)> done) override;
    User LocalUser() const override { return {}; }
};

}  // namespace kav
