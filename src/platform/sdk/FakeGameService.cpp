/*
 * Simulates a game service in memory: a request is recorded at once, while its effect and its
 * reply are packed into one closure. Answer runs that closure immediately or queues it, depending
 * on `deferred`. The closures read `offline`, `signInWorks` and the stored data when they run, so
 * a test can change the outcome of a request already waiting. They hold `this`, so the service
 * must outlive any call to them.
 */
#include "platform/sdk/FakeGameService.h"

#include <algorithm>

namespace kav {

void FakeGameService::Answer(std::function<void()> answer) {
    if (deferred) answers_.push_back(std::move(answer));
    else answer();
}

bool FakeGameService::AnswerNext() {
    if (answers_.empty()) return false;
    // Taken off the queue before it runs, since the answer may queue further requests or call
    // AnswerNext itself.
    std::function<void()> answer = std::move(answers_.front());
    answers_.pop_front();
    answer();
    return true;
}

void FakeGameService::AnswerAll() {
    // Emptiness is tested afresh on each turn, which is how answers queued by a callback get their
    // turn too.
    while (AnswerNext()) {
    }
}

bool FakeGameService::ShowLeaderboard(const std::string&) { return showLeaderboardResult; }

void FakeGameService::Authenticate(std::function<void(bool)> done) {
    ++authenticateCalls;
    Answer([this, done] {
        signedIn_ = signInWorks;
        if (done) done(signInWorks);
    });
}

void FakeGameService::ReportScore(const std::string& board, std::int64_t value, std::function<void(bool)> done) {
    scoreReports.push_back({board, value});
    Answer([this, board, value, done] {
        // Reports of 50 and then 30 leave 50. A board not seen before gets an entry whose rank
        // stays 0.
        if (!offline) ranks[board].value = std::max(ranks[board].value, value);
        if (done) done(!offline);
    });
}

void FakeGameService::LoadPlayerRank(const std::string& board, TimeScope scope,
                                     std::function<void(std::optional<PlayerRank>)> done) {
    rankLoads.emplace_back(board, scope);
    Answer([this, board, done] {
        if (!done) return;
        // Nothing means the load failed; an unknown board while online gives a zero PlayerRank
        // instead.
        if (offline) done(std::nullopt);
        else done(ranks.count(board) ? ranks[board] : PlayerRank{});
    });
}

void FakeGameService::LoadScores(const std::string& board, TimeScope scope, int limit,
                                 std::function<void(std::optional<BoardPage>)> done) {
    pageLoads.push_back({board, scope, limit});
    Answer([this, board, limit, done] {
        if (!done) return;
        if (offline) {
            done(std::nullopt);
            return;
        }
        // A copy, so cutting the rows below leaves the stored page whole for a later, larger
        // limit.
        BoardPage page = pages[board];
        // With five rows and a limit of 3, three remain; `me` and `total` are not adjusted.
        if (page.entries.size() > static_cast<std::size_t>(limit)) page.entries.resize(static_cast<std::size_t>(limit));
        done(page);
    });
}

void FakeGameService::ReportAchievement(const std::string& id, double percent, std::function<void(bool)> done) {
    achievementReports.emplace_back(id, percent);
    Answer([this, id, percent, done] {
        if (!offline) achievements[id] = std::max(achievements[id], percent);
        if (done) done(!offline);
    });
}

void FakeGameService::LoadAchievements(std::function<void(std::optional<std::vector<Achievement>>)> done) {
    Answer([this, done] {
        if (!done) return;
        if (offline) {
            done(std::nullopt);
            return;
        }
        std::vector<Achievement> list;
        // The map yields its entries sorted by id, not in the order of the reports.
        for (const auto& [id, percent] : achievements) list.push_back({id, percent});
        done(list);
    });
}

}  // namespace kav
