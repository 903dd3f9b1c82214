#pragma once
// HudCloseingHelper: shows the fight HUD (`HudComonent`) when a round
// starts (the hub's MatchStarted) and hides it when the round ends
// (MatchEnd), so the announcer's knock-out picture has the screen. Listens
// from its start until it is destroyed.

#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

namespace kav {

class HudCloseingHelper : public Behaviour {
public:
    Ref<GameObject> HudComonent;

    void HandleMatchStarted();
    void HandleMatchEnd();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    bool subscribed_ = false;
};

}  // namespace kav
