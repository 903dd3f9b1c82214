/*
 * Supplies the service used when none is installed, and base-class bodies that let a service
 * without boards or achievements implement only the pure virtual methods. These bodies call back
 * before they return, so callers must be ready for an answer during the request itself.
 */
#include "platform/sdk/GameService.h"

#include "platform/base/Log.h"

namespace kav {

namespace {
GameService* current = nullptr;
}  // namespace

GameService& GameService::Current() {
    static UnsupportedGameService fallback;
    return current ? *current : fallback;
}

void GameService::SetCurrent(GameService* service) { current = service; }

// A service without boards or achievements fails every request at once.
void GameService::ReportScore(const std::string&, std::int64_t, std::function<void(bool)> done) {
    // An empty std::function throws when called, hence the test before each answer.
    if (done) done(false);
}

void GameService::LoadPlayerRank(const std::string&, TimeScope, std::function<void(std::optional<PlayerRank>)> done) {
    // Nothing, rather than a PlayerRank of zeros, which would mean that the player has no score
    // yet.
    if (done) done(std::nullopt);
}

void GameService::LoadScores(const std::string&, TimeScope, int, std::function<void(std::optional<BoardPage>)> done) {
    if (done) done(std::nullopt);
}

void GameService::ReportAchievement(const std::string&, double, std::function<void(bool)> done) {
    if (done) done(false);
}

void GameService::LoadAchievements(std::function<void(std::optional<std::vector<Achievement>>)> done) {
    if (done) done(std::nullopt);
}

bool UnsupportedGameService::ShowLeaderboard(const std::string& leaderboardId) {
    Log::Info("Leaderboard {}: unsupported on this platform", leaderboardId);
    return false;
}

void UnsupportedGameService::Authenticate(std::function<void(bool)> done) {
    // Runs inside the call, with no later frame involved.
    if (done) done(false);
}

}  // namespace kav
