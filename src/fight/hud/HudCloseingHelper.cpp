/*
 * Switches one referenced HUD object on and off from two hub events, subscribed in Start and
 * released in OnDestroy.
 */
#include "fight/hud/HudCloseingHelper.h"

#include "core/GameEventManager.h"

namespace kav {

void HudCloseingHelper::Start() {
    GameEventManager::MatchStarted.Subscribe(this, &HudCloseingHelper::HandleMatchStarted);
    GameEventManager::MatchEnd.Subscribe(this, &HudCloseingHelper::HandleMatchEnd);
    subscribed_ = true;
}

void HudCloseingHelper::OnDestroy() {
    // If Start never ran, there is nothing to unsubscribe.
    if (!subscribed_) return;
    GameEventManager::MatchStarted.Unsubscribe(this, &HudCloseingHelper::HandleMatchStarted);
    GameEventManager::MatchEnd.Unsubscribe(this, &HudCloseingHelper::HandleMatchEnd);
    subscribed_ = false;
}

void HudCloseingHelper::HandleMatchStarted() {
    // With a null reference the event passes without effect.
    if (GameObject* hud = HudComonent.get()) hud->SetActive(true);
}

void HudCloseingHelper::HandleMatchEnd() {
    if (GameObject* hud = HudComonent.get()) hud->SetActive(false);
}

}  // namespace kav
