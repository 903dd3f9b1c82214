#pragma once
// PlayerLevel: the player's level, kept in the encrypted store. Everything
// that depends on the level reads it here — the catalogue's unlock ladder, the
// computer's difficulty, the wallet's profile record — while the objective
// tracker, which raises it, forwards its own level calls to this class.
//
// Main thread only.

#include <cstdint>

#include "core/GameEventManager.h"

namespace kav {

class PlayerLevel {
public:
    /// Stored key of the player level.
    static constexpr const char* LEVEL_KEY = "Level";
    /// Level of a new player.
    static constexpr std::int32_t STARTING_LEVEL = 1;

    /// "Level" of the encrypted store, default 1. Read on every call (no copy
    /// to keep in step).
    static std::int32_t Current();
    /// Stores the level, raises LevelChanged, then flushes the store.
    static void Set(std::int32_t level);

    /// Raised after every write of the level. Process-wide.
    static GameEvent LevelChanged;
};

}  // namespace kav
