#pragma once
// ObjManager: the objective tracker. It raises the player level; the level
// itself is PlayerLevel's (core), so that the catalogue and the fight read it
// without reaching up here. For now only the level is here (the slots,
// counters and payouts come with the tracker).

#include <cstdint>

#include "core/GameEventManager.h"
#include "core/PlayerLevel.h"

namespace kav {

class ObjManager {
public:
    static constexpr const char* LEVEL_KEY = PlayerLevel::LEVEL_KEY;
    static constexpr std::int32_t STARTING_LEVEL = PlayerLevel::STARTING_LEVEL;

    /// The player level (PlayerLevel::Current).
    static std::int32_t CurrentLevel() { return PlayerLevel::Current(); }
    /// Stores the level, raises LevelChanged, then flushes the store.
    static void SetCurrentLevel(std::int32_t level) { PlayerLevel::Set(level); }

    /// Raised after every write of the level (PlayerLevel::LevelChanged).
    static GameEvent& LevelChanged;
};

}  // namespace kav
