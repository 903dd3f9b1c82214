#pragma once
// TutorialManager: leads a first-time player through a guided fight. For now
// it only carries the flag the fight and the wallet read (FightFacts'
// TutorialInAction, under this name).

#include "core/FightFacts.h"

namespace kav {

class TutorialManager {
public:
    /// True while the tutorial fight runs.
    static bool& TutorialInAction;
};

}  // namespace kav
