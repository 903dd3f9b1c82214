#pragma once
// GameCenterManager: the player on the platform's game service (GameService):
// five leaderboards, the player's rank on each, the achievements. A
// long-lived manager on the managers' object; one instance.
//
// When it starts it asks the service to sign the player in. A failure logs
// "Authentication failed" and nothing more is ever reported in this process.
// After a success it reports the gold (wealth board), the level (level
// board) and each won match ("TotalWins", most-wins board), then loads the
// five ranks one after another (unique opponents, wealth, level, most wins,
// endless) and tells the badge the rankings are ready.
//
// Rank loads run one at a time: a load asked for while one runs waits its
// turn (none is ever dropped, so every callback runs once). Each load reads
// the player's rank on its board; a rank of 0 (no score yet) leaves the
// board's rank field at NO_RANK.
//
// The endless run's end (MatchManager::RoundEnded of an endless run) reports
// the eggs cracked to the endless board (week scope) and the crack-count
// achievement at cracks / 100 of completion, never less than the service
// already holds.
//
// Also the game's LeaderboardRanks while it lives (the top bar's badge reads
// it). Main thread only.

#include <cstdint>
#include <deque>
#include <functional>
#include <limits>
#include <optional>
#include <string>

#include "core/GameEventManager.h"
#include "core/LeaderboardRanks.h"
#include "core/RaceTypes.h"
#include "platform/engine/Behaviour.h"
#include "platform/sdk/GameService.h"

namespace kav {

class GameCenterManager : public Behaviour {
public:
    // ---- settings: the identifiers of the game service ----
    static constexpr const char* LocalPlayerLeaderboard = "LocalPlayerLeaderboard";
    static constexpr const char* WealtiestLeaderboard = "WealtiestLeaderboard";
    static constexpr const char* LevelLeaderboard = "LevelLeaderboard";
    static constexpr const char* MostWinLeaderboard = "MostWinLeaderboard";
    static constexpr const char* EndlessLeaderboard = "EndlessLeaderboard";
    static constexpr const char* DuckAchievement = "DuckUnlocked";
    static constexpr const char* ChameleonAchievement = "ChameleonUnlocked";
    static constexpr const char* ParrotAchievement = "ParrotUnlocked";
    static constexpr const char* PenguinAchievement = "PenguinUnlocked";
    static constexpr const char* CrackCountAchievement = "EndlessCrackCount";

    /// A rank field's value while the player has no rank on that board.
    static constexpr std::int32_t NO_RANK = std::numeric_limits<std::int32_t>::max();
    /// Matches won (encrypted int, absent = 0).
    static constexpr const char* TOTAL_WINS_KEY = "TotalWins";
    /// Cracked eggs that complete the crack-count achievement.
    static constexpr int CRACKS_FOR_ACHIEVEMENT = 100;

    /// One leaderboard as the game uses it.
    struct Board {
        const char* id;
        std::int32_t GameCenterManager::*rank;
        GameService::TimeScope scope;
        /// Localisation key of the badge text ("{0}" the rank).
        const char* rankKey;
    };
    /// The five boards in the order of the start-up chain.
    static const Board BOARDS[5];
    /// The board of `id`, or null.
    static const Board* FindBoard(const std::string& id);

    // ---- the player's rank on each board (1 the best) ----
    std::int32_t LocalPlayerScore = NO_RANK;
    std::int32_t WealthScore = NO_RANK;
    std::int32_t LevelScore = NO_RANK;
    std::int32_t MostWinScore = NO_RANK;
    std::int32_t EndlessScore = NO_RANK;

    /// The best rank found by the last GetFormatedHighestRank.
    std::int32_t HighestRank = NO_RANK;
    /// That rank's board.
    std::string highestLeaderBoard = MostWinLeaderboard;
    /// A rank load is running.
    bool ScoreLoading = false;
    /// False until the first chain of rank loads has finished. Process-wide.
    static bool RankingReady;
    /// Raised by the ranking update (LeaderboardRanks::RankingChanged).
    static GameEvent& RankingChanged;

    static GameCenterManager* TryInstance();

    /// The player signed in and reporting follows the game's events.
    bool Authenticated() const { return authenticated_; }

    /// Reports `score` to the board `ID`, then loads that board's rank again
    /// and updates the badge.
    void ReportScore(const std::string& ID, std::int64_t score);
    /// Loads the player's rank on `leader` (queued behind a running load);
    /// with `UpdateGUI` the ranking update follows. `callback` (may be none)
    /// runs when the load ends, whether it succeeded or not.
    void LoadScoreFromLeaderboard(const std::string& leader, bool UpdateGUI, std::function<void()> callback = {});
    /// The end of an endless run with `Kills` eggs cracked.
    void SendEndlessScore(int Kills);
    /// A race was unlocked: its achievement when it has one.
    void SendRaceUnlockAchievement(RaceTypes Race);
    /// The crack-count achievement at `killCount` / 100 (never lowered).
    void SendCrackCountAchivement(int killCount);
    /// The badge text of the best rank ("" when there is none); records
    /// HighestRank and highestLeaderBoard.
    std::string GetFormatedHighestRank();
    /// Shows the board of the best rank: the service's own screen, or the
    /// game's board screen.
    void OpenHighestLeaderboard();

    /// Logs how a sign-in to the game service ended: "Authentication failed",
    /// or "Authentication successful" with the player's name, id and age flag.
    /// The same outcome heard again in the same frame (one sign-in answering
    /// several askers) is not logged again.
    static void LogAuthentication(bool success);
    /// The achievement identifier of `race`; null for a race without one.
    static const char* RaceAchievement(RaceTypes race);
    /// Completion in percent of `killCount` cracks: 0 … 100.
    static double CrackCountPercent(int killCount);

    /// Back to the start values of the process-wide fields (tests).
    static void ResetStaticsForTests();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    struct RankLoad {
        std::string board;
        bool updateGui = false;
        std::function<void()> callback;
    };
    void HandleAuthentication(bool success);
    void Subscribe();
    void ReportGold();
    void ReportLevel();
    void HandleGameEnd();
    void HandleRoundEnded();
    void LoadAllRanks(std::size_t next);
    void StartNextLoad();
    void FinishLoad(const RankLoad& load, std::optional<GameService::PlayerRank> rank);
    void UpdateRanking();

    // What the badge reads of this manager while it lives.
    class Ranks final : public LeaderboardRanks {
    public:
        explicit Ranks(GameCenterManager& m) : m_(m) {}
        bool RankingsReady() const override { return GameCenterManager::RankingReady; }
        std::int32_t HighestRank() const override { return m_.HighestRank; }
        std::string FormattedHighestRank() const override { return m_.GetFormatedHighestRank(); }

    private:
        GameCenterManager& m_;
    };
    Ranks ranks_{*this};

    std::deque<RankLoad> loads_;
    bool authenticated_ = false;
    bool subscribed_ = false;
    // Cleared when the manager goes, so answers arriving later find it gone.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace kav
