#pragma once
// FakeGameService: a game service for tests. It holds each board's rank and
// every achievement the test sets, records every report, and answers either
// at once or only when the test calls AnswerNext/AnswerAll (`deferred`), so a
// test can see what is asked while an answer is still on its way.
//
// A report of a score or an achievement is kept as the service would keep it
// (the best value); ranks do not move by themselves: the test sets them.
//
// Main thread only.

#include <deque>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/sdk/GameService.h"

namespace kav {

class FakeGameService final : public GameService {
public:
    /// Sign-in succeeds.
    bool signInWorks = true;
    /// Every report and load fails (the server is gone).
    bool offline = false;
    /// Answers wait for AnswerNext / AnswerAll.
    bool deferred = false;
    User user{"Tester", "player-1", false};

    /// The player's rank on each board (absent: no score, rank 0).
    std::map<std::string, PlayerRank> ranks;
    /// What LoadScores gives for a board.
    std::map<std::string, BoardPage> pages;
    std::map<std::string, double> achievements;

    struct ScoreReport {
        std::string board;
        std::int64_t value;
    };
    std::vector<ScoreReport> scoreReports;
    std::vector<std::pair<std::string, double>> achievementReports;
    /// Boards whose rank was asked for, in order, with their scope.
    std::vector<std::pair<std::string, TimeScope>> rankLoads;
    struct PageLoad {
        std::string board;
        TimeScope scope;
        int limit;
    };
    /// Boards whose rows were asked for, in order.
    std::vector<PageLoad> pageLoads;
    int authenticateCalls = 0;
    bool showLeaderboardResult = false;

    bool ShowLeaderboard(const std::string& leaderboardId) override;
    void Authenticate(std::function<void(bool)> done) override;
    User LocalUser() const override { return signedIn_ ? user : User{}; }
    void ReportScore(const std::string& board, std::int64_t value, std::function<void(bool)> done) override;
    void LoadPlayerRank(const std::string& board, TimeScope scope,
                        std::function<void(std::optional<PlayerRank>)> done) override;
    void LoadScores(const std::string& board, TimeScope scope, int limit,
                    std::function<void(std::optional<BoardPage>)> done) override;
    void ReportAchievement(const std::string& id, double percent, std::function<void(bool)> done) override;
    void LoadAchievements(std::function<void(std::optional<std::vector<Achievement>>)> done) override;

    /// Answers waiting (deferred).
    std::size_t waiting() const { return answers_.size(); }
    /// Gives the oldest waiting answer; false when none waits.
    bool AnswerNext();
    /// Gives every waiting answer, those they cause included.
    void AnswerAll();

private:
    void Answer(std::function<void()> answer);

    bool signedIn_ = false;
    std::deque<std::function<void()>> answers_;
};

}  // namespace kav
