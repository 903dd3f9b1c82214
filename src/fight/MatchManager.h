#pragma once
// MatchManager: runs a match across rounds (best of three, or an endless
// run). The one fight object that survives the arena reloads between rounds.

#include "core/GameEventManager.h"
#include "platform/engine/Behaviour.h"

namespace kav {

class MatchManager : public Behaviour {
public:
    /// Bottom-peak hits by the player this match (counted by the event hub).
    static int PerfectHitCount;
    /// Raised when a match begins.
    static GameEvent GameStarted;
};

}  // namespace kav
