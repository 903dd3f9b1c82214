#pragma once
// FightFacts: the few facts of the fight that the whole game reads, kept
// below the fight so that the event hub, the wallet and the catalogue can
// read them without reaching up. Their owners name them as their own and
// forward here: GameManager::GameInProgress, TutorialManager::
// TutorialInAction, MatchManager::PerfectHitCount and MatchManager::
// GameStarted are these same values.
//
// Process-wide; main thread only.

#include "core/GameEventManager.h"

namespace kav {

class FightFacts {
public:
    /// True from the start of a round until the round ends.
    static bool GameInProgress;
    /// True while the fight is paused for the exit question: whatever drives
    /// the game speed (the knock-out slow motion) holds still.
    static bool GamePaused;
    /// True while the tutorial fight runs.
    static bool TutorialInAction;
    /// True from the start of a two-player match (set by the match manager
    /// before GameStarted) until the next match starts: two people on one
    /// screen, so nothing of the player's progress is paid or counted.
    static bool TwoPlayerMatch;
    /// Bottom-peak hits by the player this match (counted by the event hub).
    static int PerfectHitCount;
    /// A match begins.
    static GameEvent GameStarted;
};

}  // namespace kav
