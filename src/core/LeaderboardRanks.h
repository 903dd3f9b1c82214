#pragma once
// LeaderboardRanks: what the menus may know of the player's leaderboard
// ranks. The leaderboard service installs its implementation (SetCurrent;
// not owned, null goes back to the default) and raises RankingChanged when
// a rank arrives. With none installed the rankings are never ready.
//
// Main thread only.

#include <cstdint>
#include <string>

#include "core/GameEventManager.h"

namespace kav {

class LeaderboardRanks {
public:
    virtual ~LeaderboardRanks() = default;
    /// True once the service has read the player's ranks.
    virtual bool RankingsReady() const = 0;
    /// The best (lowest) rank over every board; meaningless until ready.
    virtual std::int32_t HighestRank() const = 0;
    /// The best rank as the badge shows it; empty when the player has none.
    virtual std::string FormattedHighestRank() const = 0;

    /// Raised when a rank changed.
    static GameEvent RankingChanged;

    static LeaderboardRanks& Current();
    static void SetCurrent(LeaderboardRanks* ranks);
};

/// The default: never ready.
class NoLeaderboardRanks : public LeaderboardRanks {
public:
    bool RankingsReady() const override { return false; }
    std::int32_t HighestRank() const override { return 0; }
    std::string FormattedHighestRank() const override { return {}; }
};

}  // namespace kav
