#pragma once
// FightSceenGUISummoner: brings the screens that come after a match onto
// the fight screen: the top bar (wallet and objectives), sliding in under
// `TopAnchor`, and the fight searcher (the versus screen that finds the
// next opponent), under the summoner itself. Both are templates found by
// name; a missing one is logged and skipped.

#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

#include <string>

namespace kav {

class FightSceenGUISummoner : public Behaviour {
public:
    static constexpr float TOP_BAR_SCALE = 0.94f;
    static constexpr float TOP_BAR_SLIDE_FROM = 41.f;
    static constexpr float TOP_BAR_SLIDE_DURATION = 1.5f;

    std::string TopGUIPref = "TopBar";
    Ref<GameObject> TopAnchor;
    std::string FightSearcherPref = "FightSearcher";

    /// The top bar, made under TopAnchor; null when it cannot be made.
    GameObject* SummonTopBar();
    /// The fight searcher, made under this object with its first child
    /// shown; null when it cannot be made.
    GameObject* SummonFightSearcher();
};

}  // namespace kav
