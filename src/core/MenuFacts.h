#pragma once
// MenuFacts: what the game around the fight needs to know of the main menu,
// kept in core so that the trackers below the menus can read it.
//
// Process-wide; main thread only.

#include "core/GameEventManager.h"

namespace kav {

class MenuFacts {
public:
    /// True until the main menu has been shown once in this process; the
    /// main menu clears it. The objective tracker runs its menu-return
    /// completion check only when this is false.
    static bool FirstTimeMenu;
    /// Raised after the player has paid energy to cool an egg (the
    /// cool-down button); the egg cards on screen look at their heat again.
    static GameEvent CoolDownHappened;
};

}  // namespace kav
