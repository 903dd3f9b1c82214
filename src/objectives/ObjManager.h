#pragma once
// ObjManager: the objective tracker. It owns the player level; for now only
// the level is here (the slots, counters and payouts come with the tracker).

#include <cstdint>

#include "core/GameEventManager.h"

namespace kav {

class ObjManager {
public:
    /// Stored key of the player level.
    static constexpr const char* LEVEL_KEY = "Level";
    /// Level of a new player.
    static constexpr std::int32_t STARTING_LEVEL = 1;

    /// The player level: "Level" of the encrypted store, default 1. Read on
    /// every call (no copy to keep in step).
    static std::int32_t CurrentLevel();
    /// Stores the level, raises LevelChanged, then flushes the store.
    static void SetCurrentLevel(std::int32_t level);

    /// Raised after every write of the level. Process-wide.
    static GameEvent LevelChanged;
};

}  // namespace kav
