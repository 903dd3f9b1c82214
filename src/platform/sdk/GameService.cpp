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

bool UnsupportedGameService::ShowLeaderboard(const std::string& leaderboardId) {
    Log::Info("Leaderboard {}: unsupported on this platform", leaderboardId);
    return false;
}

void UnsupportedGameService::Authenticate(std::function<void(bool)> done) {
    if (done) done(false);
}

}  // namespace kav
