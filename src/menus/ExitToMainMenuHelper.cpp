/*
 * Stops a running fight behind a yes/no question and puts the clock back when the answer comes.
 * The button, the back key and the loss of the foreground all lead to PauseGame, which asks
 * CanPause, saves the clock, slows it and opens the dialog. HandleAnswer is the one way back: it
 * restores the saved values and, on yes, leaves. isPaused ties the two together, so the saved
 * values are used once per pause.
 */
#include "menus/ExitToMainMenuHelper.h"

#include "core/FightFacts.h"
#include "fight/GameManager.h"
#include "fight/InGameEffectManager.h"
#include "fight/MatchManager.h"
#include "menus/EndGameArt.h"
#include "menus/FightExits.h"
#include "menus/PopUpWidgets.h"
#include "menus/TutorialManager.h"
#include "menus/UITutorialHelper.h"
#include "menus/YesNoHandle.h"
#include "platform/base/Log.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Singleton.h"
#include "platform/engine/Template.h"
#include "platform/engine/Time.h"
#include "platform/input/Input.h"
#include "platform/ui/UiAnchor.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiPanel.h"

namespace kav {

namespace {

// Over the HUD, under the fight's curtain (100) and every pop-up.
constexpr int BUTTON_DEPTH = 60;
constexpr float BUTTON_SIZE = 50;
// A badge on the clock's lower rim, inside the HUD's band where the camera
// never puts an egg: a tap that aims a jump at an egg high up must not pause
// the game, and the corners are the health bars' on a narrow screen.
constexpr Vector2 BUTTON_OFFSET{0, -124};

GameObject* MakeHelper() {
    GameObject* o = GameObject::Create("ExitToMainMenuHelper");
    o->AddComponent<ExitToMainMenuHelper>();
    return o;
}

}  // namespace

void ExitToMainMenuHelper::Register() {
    Resources::Register<Template>(TEMPLATE_NAME, [] {
        return std::make_shared<Template>(Template{TEMPLATE_NAME, MakeHelper});
    });
}

void ExitToMainMenuHelper::Awake() {
    Build();
    if (UiButton* b = ExitButton.get()) b->onPress.Subscribe(this, &ExitToMainMenuHelper::HandleExitButtonPress);
    subscribed_ = true;
}

// A pause still open is answered with "no" here, which restores the global clock without starting
// another scene change.
void ExitToMainMenuHelper::OnDestroy() {
    if (subscribed_)
        if (UiButton* b = ExitButton.get()) b->onPress.Unsubscribe(this, &ExitToMainMenuHelper::HandleExitButtonPress);
    subscribed_ = false;
    // Leaving the arena while paused must not leave the game standing still.
    if (isPaused) HandleAnswer(false);
}

void ExitToMainMenuHelper::Build() {
    EndGameArt::Register();
    GameObject* panel = PopUpWidgets::PopUpPanel(gameObject(), "ExitRoot", "ExitButtonPanel", BUTTON_DEPTH);
    auto* anchor = panel->AddComponent<UiAnchor>();
    anchor->side = UiAnchor::Side::Top;
    anchor->offset = BUTTON_OFFSET;
    ExitButton = PopUpWidgets::Button(panel, "ExitButton", EndGameArt::PAUSE, {}, {BUTTON_SIZE, BUTTON_SIZE}, 1);
    buttonPanel_ = panel;
    // Hidden from the start; Update shows it once GameInProgress is set.
    panel->SetActive(false);
}

bool ExitToMainMenuHelper::CanPause() const {
    if (isPaused || QuestionOpen()) return false;
    if (!GameManager::GameInProgress) return false;
    const MatchManager* match = MatchManager::Instance.get();
    // A missing match does not forbid the pause; a match that is being reset or has ended does.
    return !(match && (match->toReset || MatchManager::isGameEnd));
}

void ExitToMainMenuHelper::HandleExitButtonPress(UiButton*, bool down) {
    // Acts when the finger goes down, without waiting for the release.
    if (down) PauseGame();
}

void ExitToMainMenuHelper::Update() {
    // The pause button shows only while there is a round to pause.
    if (GameObject* panel = buttonPanel_.get(); panel && panel->activeSelf() != GameManager::GameInProgress)
        panel->SetActive(GameManager::GameInProgress);
    if (Input::backKeyPressed()) PauseGame();
}

void ExitToMainMenuHelper::OnApplicationPause(bool paused) {
    if (paused) PauseGame();
}

// Losing focus and going to the background may both be reported for one switch; while the question
// is up, CanPause turns the second away. Coming back does not resume, as that is left to the
// answer.
void ExitToMainMenuHelper::OnApplicationFocus(bool focused) {
    if (!focused) PauseGame();
}

bool ExitToMainMenuHelper::PauseGame() {
    if (!CanPause()) return false;
    // Must be set before AskExitQuestion: without a dialog that calls HandleAnswer at once, which
    // does nothing unless isPaused is set, and the clock would stay slowed.
    isPaused = true;
    // Remembered now because MenuPressed, further down, ends the tutorial before the player has
    // answered.
    tutorialWhenPaused_ = TutorialManager::TutorialInAction;
    // The current values are kept, not the defaults, so a slow motion under way resumes at its own
    // speed.
    timeScaleBefore_ = Time::timeScale;
    fixedStepBefore_ = Time::fixedDeltaTime;
    FightFacts::GamePaused = true;
    Time::timeScale = PAUSE_TIMESCALE;
    // The physics step shrinks in proportion to the clock, keeping the number of steps per real
    // second. A step of 0.02 at speed 1 would become 0.00004 at 0.002.
    Time::fixedDeltaTime =
        InGameEffectManager::InitialFixedDeltaTime * PAUSE_TIMESCALE / InGameEffectManager::INITIAL_TIMESCALE;
    Log::Info("Fight paused: the exit question is up");
    AskExitQuestion();
    if (tutorialWhenPaused_)
        if (UITutorialHelper* tutorial = UITutorialHelper::Current()) tutorial->MenuPressed();
    return true;
}

void ExitToMainMenuHelper::HandleAnswer(bool leave) {
    // Drops an answer that comes after the pause has ended, which would otherwise write old clock
    // values over the current ones.
    if (!isPaused) return;
    Time::timeScale = timeScaleBefore_;
    Time::fixedDeltaTime = fixedStepBefore_;
    FightFacts::GamePaused = false;
    // Cleared before leaving, so that when the scene change destroys this helper, OnDestroy finds
    // no pause to undo.
    isPaused = false;
    Log::Info("Exit question answered: {}", leave ? "leave the match" : "play on");
    if (!leave) return;
    if (tutorialWhenPaused_) TutorialManager::LeaveTutorial();
    else FightExits::GoToMainMenu();
}

void ExitToMainMenuHelper::AskExitQuestion() {
    YesNoHandle* dialog = Singleton<YesNoHandle>::TryInstance();
    if (!dialog) {
        Log::Warn("ExitToMainMenuHelper: this scene has no question dialog; the fight goes on");
        HandleAnswer(false);
        return;
    }
    // The dialog keeps this callback until the player answers, so it holds a Ref and checks it
    // instead of relying on a bare this.
    Ref<ExitToMainMenuHelper> self(this);
    dialog->AskExitGameQuestion([self](bool leave) {
        if (ExitToMainMenuHelper* helper = self.get()) helper->HandleAnswer(leave);
    });
}

bool ExitToMainMenuHelper::QuestionOpen() { return YesNoHandle::PopUpActive; }

}  // namespace kav
