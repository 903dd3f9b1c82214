/*
 * Holds the process-wide fight events and the single hub that carries the game state. A trigger
 * that changes state first makes sure the hub exists, then writes the state, and the two round
 * triggers raise their event last. The remaining triggers that raise something need no hub,
 * because the events are static. Two triggers also touch the shared fight facts: one reads the
 * in-progress flag, the other adds to the hit count.
 */
#include "core/GameEventManager.h"

#include "core/FightFacts.h"

namespace kav {

GameEvent GameEventManager::CameraFadeIn, GameEventManager::CameraFadeOut;
GameEvent GameEventManager::MatchStarted, GameEventManager::MatchEnd;
GameEvent GameEventManager::AssKick;
GameEvent GameEventManager::ButtonClickedRestartGame;
GameEvent GameEventManager::ComboTimeFinishedUser, GameEventManager::ComboTimeFinishedOpponent;
GameEvent GameEventManager::SuperBarFinishUser, GameEventManager::SuperBarFinishOpponent;
GameEvent GameEventManager::ButtonJumpClicked, GameEventManager::ButtonLeftWalkClicked,
    GameEventManager::ButtonRightWalkClicked;
GameEventWithFloatParameter GameEventManager::SuperBarFillUser, GameEventManager::SuperBarFillOpponent;
GameEventWithFloatParameter GameEventManager::HitToOpponent, GameEventManager::HitToUser;
GameEventSetEnable GameEventManager::SetEnableVersusCamera;

// The pointer is created on first use and handed out by reference, so Initialize can fill it and
// ResetForTests can empty it.
std::unique_ptr<GameEventManager>& GameEventManager::Holder() {
    static std::unique_ptr<GameEventManager> hub;
    return hub;
}

GameEventManager* GameEventManager::instance() { return Holder().get(); }

GameEventManager::GameState GameEventManager::GameStateCurrent() {
    return Holder() ? Holder()->gameState : GameState::ApplicationOpened;
}

// Keeps an existing hub and its state, so repeated calls are harmless. Whichever state trigger
// runs first creates the hub, not necessarily TriggerApplicationOpen.
void GameEventManager::Initialize() {
    if (!Holder()) Holder() = std::make_unique<GameEventManager>();
}

void GameEventManager::TriggerApplicationOpen() {
    Initialize();
    // Written explicitly because Initialize leaves an existing hub's state alone; a second
    // application open thus resets it.
    Holder()->gameState = GameState::ApplicationOpened;
}

void GameEventManager::TriggerApplicationInPause(bool) {}

void GameEventManager::TriggerCameraFadeIn() { CameraFadeIn.Raise(); }
void GameEventManager::TriggerCameraFadeOut() { CameraFadeOut.Raise(); }

void GameEventManager::TriggerGameSceneOpened() {
    Initialize();
    Holder()->gameState = GameState::GameSceneLoaded;
}

void GameEventManager::TriggerRoundStarted() {
    Initialize();
    // Set before the event, so a MatchStarted handler that asks GameStateCurrent already sees
    // GameRoundStarted. TriggerRoundOver keeps the same order.
    Holder()->gameState = GameState::GameRoundStarted;
    MatchStarted.Raise();
}

void GameEventManager::TriggerRoundOver() {
    Initialize();
    Holder()->gameState = GameState::GameRoundOver;
    MatchEnd.Raise();
}

void GameEventManager::TriggerButtonClickedRestartGame() { ButtonClickedRestartGame.Raise(); }
void GameEventManager::TriggerComboTimeFinishedUser() { ComboTimeFinishedUser.Raise(); }
void GameEventManager::TriggerComboTimeFinishedOpponent() { ComboTimeFinishedOpponent.Raise(); }
void GameEventManager::TriggerSuperBarFillUser(float p) { SuperBarFillUser.Raise(p); }
void GameEventManager::TriggerSuperBarFillOpponent(float p) { SuperBarFillOpponent.Raise(p); }

void GameEventManager::TriggerSuperBarFinishUser() {
    // The shared flag decides here, not gameState, and no trigger in this class writes that flag.
    // The opponent's counterpart has no such condition.
    if (FightFacts::GameInProgress) SuperBarFinishUser.Raise();
}

void GameEventManager::TriggerSuperBarFinishOpponent() { SuperBarFinishOpponent.Raise(); }
void GameEventManager::TriggerHitToOpponent(float d) { HitToOpponent.Raise(d); }
void GameEventManager::TriggerHitToUser(float d) { HitToUser.Raise(d); }
void GameEventManager::TriggerSetEnableVersusCamera(bool e) { SetEnableVersusCamera.Raise(e); }
void GameEventManager::TriggerJumpClicked() { ButtonJumpClicked.Raise(); }
void GameEventManager::TriggerLeftButtonClicked() { ButtonLeftWalkClicked.Raise(); }
void GameEventManager::TriggerRightButtonClicked() { ButtonRightWalkClicked.Raise(); }

void GameEventManager::TriggerAssKick() {
    // Handlers run before the count moves: during the third hit they still read a PerfectHitCount
    // of 2.
    AssKick.Raise();
    FightFacts::PerfectHitCount += 1;
}

// Afterwards instance() is null and the state reads ApplicationOpened, but event subscriptions and
// the hit count remain.
void GameEventManager::ResetForTests() { Holder().reset(); }

}  // namespace kav
