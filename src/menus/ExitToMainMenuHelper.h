#pragma once
// ExitToMainMenuHelper: the pause of a fight. While a round runs, pressing
// the fight's pause button ("ExitButton", shown while a round runs), the back key (Escape) or the game
// going to the background or losing focus pauses the fight and asks whether
// to leave: the game clock slows to PAUSE_TIMESCALE of real time (the physics
// step with it) and the exit question comes up.
//
// One question at a time: while the fight is paused, or any question is up,
// nothing asks again. On the answer the clock and the physics step go back to
// what was running when the pause began (the knock-out slow motion goes on
// from where it stood); "yes" leaves for the main menu (FightExits), "no"
// plays on. In the tutorial the pause ends it (UITutorialHelper::MenuPressed)
// and the answer leads on as TutorialManager::LeaveTutorial says. When the exit question's countdown runs out, the dialog answers
// "yes" once. Nothing pauses once the match has ended.
//
// One per arena scene (made from the template TEMPLATE_NAME by the arena
// builder). Main thread only.

#include "fight/MatchManager.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

namespace kav {

class UiButton;

class ExitToMainMenuHelper : public Behaviour {
public:
    static constexpr const char* TEMPLATE_NAME = MatchManager::PAUSE_TEMPLATE;
    /// The game clock's speed while the exit question is up, a part of real time.
    static constexpr float PAUSE_TIMESCALE = 0.002f;

    bool isPaused = false;
    /// The fight's pause button.
    Ref<UiButton> ExitButton;

    /// Registers the helper's template and its art (idempotent).
    static void Register();

    /// Pauses and asks the exit question, when a round runs, the match is not
    /// over and nothing is asked already. True when it paused.
    bool PauseGame();
    /// The answer to the exit question: resumes, and leaves on `leave`.
    void HandleAnswer(bool leave);

protected:
    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool focused) override;

private:
    void Build();
    void HandleExitButtonPress(UiButton* button, bool down);
    bool CanPause() const;
    /// Asks through the scene's question dialog (YesNoHandle).
    void AskExitQuestion();
    /// Whether any question is up.
    static bool QuestionOpen();

    Ref<GameObject> buttonPanel_;
    float timeScaleBefore_ = 1;
    float fixedStepBefore_ = 0;
    bool tutorialWhenPaused_ = false;
    bool subscribed_ = false;
};

}  // namespace kav
