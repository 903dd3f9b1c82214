#pragma once
// GameEventManager: the fight's signal board. It holds the game state and
// the process-wide events the fight scene, the eggs, the combo counter, the
// computer fighter, the announcer, the HUD and the objective tracker use to
// tell each other what happened. Subscribers add their handler when they
// start or become active and remove it when they go away; whoever detects a
// happening calls the matching trigger.
//
// Main thread only. The events outlive the hub instance and every scene.

#include <memory>

#include "platform/engine/Event.h"

namespace kav {

/// The four event shapes of the game.
using GameEvent = Event<>;
using GameEventWithFloatParameter = Event<float>;
using GameEventSetEnable = Event<bool>;
using GameEventWithIntParameter = Event<int>;

class GameEventManager {
public:
    enum class GameState {
        ApplicationOpened = 0,
        StartMenu = 1,
        GameLoading = 2,
        GameSceneLoaded = 3,
        GameRoundStarted = 4,
        GameRoundOver = 5,
        GameOverUserWin = 6,
        GameOverUserLoose = 7,
        GameInBackground = 8,
        GameInPause = 9,
    };

    GameState gameState = GameState::ApplicationOpened;

    /// The hub instance, or null before the first TriggerApplicationOpen.
    static GameEventManager* instance();
    /// The instance's state (ApplicationOpened when there is none yet).
    static GameState GameStateCurrent();
    /// Creates the single hub if there is none; otherwise does nothing.
    static void Initialize();

    // Events (process-wide).
    static GameEvent CameraFadeIn, CameraFadeOut;
    static GameEvent MatchStarted, MatchEnd;
    static GameEvent AssKick;
    static GameEvent ButtonClickedRestartGame;
    static GameEvent ComboTimeFinishedUser, ComboTimeFinishedOpponent;
    static GameEvent SuperBarFinishUser, SuperBarFinishOpponent;
    static GameEvent ButtonJumpClicked, ButtonLeftWalkClicked, ButtonRightWalkClicked;
    static GameEventWithFloatParameter SuperBarFillUser, SuperBarFillOpponent;
    static GameEventWithFloatParameter HitToOpponent, HitToUser;
    static GameEventSetEnable SetEnableVersusCamera;

    // Triggers.
    static void TriggerApplicationOpen();
    static void TriggerApplicationInPause(bool isInPause);
    static void TriggerCameraFadeIn();
    static void TriggerCameraFadeOut();
    static void TriggerGameSceneOpened();
    /// State GameRoundStarted, then MatchStarted.
    static void TriggerRoundStarted();
    /// State GameRoundOver, then MatchEnd.
    static void TriggerRoundOver();
    static void TriggerButtonClickedRestartGame();
    static void TriggerComboTimeFinishedUser();
    static void TriggerComboTimeFinishedOpponent();
    static void TriggerSuperBarFillUser(float percent);
    static void TriggerSuperBarFillOpponent(float percent);
    /// Raises SuperBarFinishUser only while a round is in progress.
    static void TriggerSuperBarFinishUser();
    static void TriggerSuperBarFinishOpponent();
    static void TriggerHitToOpponent(float damage);
    static void TriggerHitToUser(float damage);
    static void TriggerSetEnableVersusCamera(bool isEnable);
    static void TriggerJumpClicked();
    static void TriggerLeftButtonClicked();
    static void TriggerRightButtonClicked();
    /// Raises AssKick, then counts a perfect hit for the match whether or not
    /// anyone listens.
    static void TriggerAssKick();

    /// Forgets the hub instance (tests only; the game keeps it for ever).
    static void ResetForTests();

private:
    static std::unique_ptr<GameEventManager>& Holder();
};

}  // namespace kav
