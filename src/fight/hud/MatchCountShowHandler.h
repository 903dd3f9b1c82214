#pragma once
// MatchCountShowHandler: the round-win markers of both sides (shown at start
// and after every round end), and the holder of the six HUD bars the eggs
// bind at set-up (reached through Singleton<MatchCountShowHandler>). In the
// endless mode, where rounds are not counted, the objects of
// `EndlessModeToCloseObj` (the markers, the opponent's bars...) are hidden.

#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

#include <vector>

namespace kav {

class ProfileBarController;

class MatchCountShowHandler : public Behaviour {
public:
    Ref<GameObject> Player1Win1, Player1Win2, Player2Win1, Player2Win2;
    Ref<ProfileBarController> PlayerHealthBar, PlayerHealthBarRed, PlayerSuperBar;
    Ref<ProfileBarController> OpponentHealthBar, OpponentHealthBarRed, OpponentSuperBar;
    std::vector<Ref<GameObject>> EndlessModeToCloseObj;

    /// Shows a marker per round won by each side (on the hub's MatchEnd).
    void UpdateWins();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    bool subscribed_ = false;
};

}  // namespace kav
