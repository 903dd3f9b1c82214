/*
 * Derives the markers' visibility afresh from MatchManager's win counts each time, so it keeps no
 * count of its own.
 */
#include "fight/hud/MatchCountShowHandler.h"

#include "core/GameEventManager.h"
#include "fight/MatchManager.h"

namespace kav {

namespace {
void Show(const Ref<GameObject>& marker, bool on) {
    if (GameObject* o = marker.get()) o->SetActive(on);
}
}  // namespace

void MatchCountShowHandler::Start() {
    UpdateWins();
    // The hiding comes after UpdateWins, so a marker that is also listed here ends up hidden at
    // start.
    if (MatchManager::CurrentGameMode == MatchManager::GameType::Endless)
        for (const Ref<GameObject>& o : EndlessModeToCloseObj) Show(o, false);
    GameEventManager::MatchEnd.Subscribe(this, &MatchCountShowHandler::UpdateWins);
    subscribed_ = true;
}

void MatchCountShowHandler::OnDestroy() {
    if (subscribed_) GameEventManager::MatchEnd.Unsubscribe(this, &MatchCountShowHandler::UpdateWins);
    subscribed_ = false;
}

void MatchCountShowHandler::UpdateWins() {
    const MatchManager* match = MatchManager::Instance.get();
    const int player = match ? match->Player1WinCount : 0;
    const int opponent = match ? match->Player2WinCount : 0;
    // One win shows the first marker and two or more show both; without a MatchManager both counts
    // are 0 and the markers are hidden.
    Show(Player1Win1, player >= 1);
    Show(Player1Win2, player >= 2);
    Show(Player2Win1, opponent >= 1);
    Show(Player2Win2, opponent >= 2);
}

}  // namespace kav
