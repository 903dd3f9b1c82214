#pragma once
// GameService: the platform's game service — the signed-in player, the
// leaderboards and the achievements. A desktop build without a backend has
// none: the default logs "unsupported", shows nothing and never signs in.
// The services install a real one (SetCurrent; not owned, null goes back to
// the default).
//
// Every answer comes through the callback given, on this call or a later
// frame, exactly once (none may be given). Main thread only.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kav {

class GameService {
public:
    virtual ~GameService() = default;
    /// Shows the service's own screen of the board `leaderboardId`. True
    /// when a board is on screen (false: the game shows its own).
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

    // ---- leaderboards ----
    /// Which scores a board ranks: all of them, or those of this week
    /// (from Monday 00:00 UTC).
    enum class TimeScope { AllTime, Week };
    /// One row of a board. Ranks count from 1 (higher values first; equal
    /// values share a rank: 1, 2, 2, 4).
    struct Score {
        std::int32_t rank = 0;
        std::string playerId;
        std::string name;
        std::int64_t value = 0;
    };
    /// The player's own place on a board: rank 0 (and value 0) when they
    /// have no score there yet; `total` players have one.
    struct PlayerRank {
        std::int32_t rank = 0;
        std::int64_t value = 0;
        std::int64_t total = 0;
    };
    /// The top of a board and the player's own place.
    struct BoardPage {
        std::vector<Score> entries;
        std::optional<PlayerRank> me;
        std::int64_t total = 0;
    };
    /// Reports `value` (≥ 0) to `board`; the best value counts.
    virtual void ReportScore(const std::string& board, std::int64_t value, std::function<void(bool)> done);
    /// The player's rank on `board`; none when it could not be read.
    virtual void LoadPlayerRank(const std::string& board, TimeScope scope,
                                std::function<void(std::optional<PlayerRank>)> done);
    /// The first `limit` rows of `board` (at most MAX_PAGE_ROWS) and the
    /// player's own; none when they could not be read.
    static constexpr int MAX_PAGE_ROWS = 100;
    virtual void LoadScores(const std::string& board, TimeScope scope, int limit,
                            std::function<void(std::optional<BoardPage>)> done);

    // ---- achievements ----
    struct Achievement {
        std::string id;
        /// Completion, 0 … 100.
        double percent = 0;
    };
    /// Reports `percent` (0 … 100) of the achievement `id`; the service
    /// keeps the highest value it was told.
    virtual void ReportAchievement(const std::string& id, double percent, std::function<void(bool)> done);
    /// The player's achievements as the service holds them; none when they
    /// could not be read.
    virtual void LoadAchievements(std::function<void(std::optional<std::vector<Achievement>>)> done);

    static GameService& Current();
    static void SetCurrent(GameService* service);
};

/// The desktop default: logs "Leaderboard <id>: unsupported on this platform";
/// signing in always fails, and so does every report and load (at once).
class UnsupportedGameService : public GameService {
public:
    bool ShowLeaderboard(const std::string& leaderboardId) override;
    /// Fails at once: there is no player to sign in.
    void Authenticate(std::function<void(bool)> done) override;
    User LocalUser() const override { return {}; }
};

}  // namespace kav
