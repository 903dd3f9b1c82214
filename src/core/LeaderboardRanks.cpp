/*
 * Keeps one non-owning pointer to the installed ranks and answers with a shared default object
 * while it is null, so callers of Current need no null check.
 */
#include "core/LeaderboardRanks.h"

namespace kav {

namespace {
LeaderboardRanks* current = nullptr;
}  // namespace

GameEvent LeaderboardRanks::RankingChanged;

LeaderboardRanks& LeaderboardRanks::Current() {
    static NoLeaderboardRanks fallback;
    return current ? *current : fallback;
}

void LeaderboardRanks::SetCurrent(LeaderboardRanks* ranks) { current = ranks; }

}  // namespace kav
