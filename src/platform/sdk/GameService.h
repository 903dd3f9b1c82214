#pragma once
// GameService: the platform's game service — leaderboards for now. A desktop
// build has none yet: the default logs "unsupported" and shows nothing. The
// services install a real one (SetCurrent; not owned, null goes back to the
// default).
//
// Main thread only.

#include <string>

namespace kav {

class GameService {
public:
    virtual ~GameService() = default;
    /// Shows the board `leaderboardId`. True when a board is on screen.
    virtual bool ShowLeaderboard(const std::string& leaderboardId) = 0;

    static GameService& Current();
    static void SetCurrent(GameService* service);
};

/// The desktop default: logs "Leaderboard <id>: unsupported on this platform".
class UnsupportedGameService : public GameService {
public:
    bool ShowLeaderboard(const std::string& leaderboardId) override;
};

}  // namespace kav
