#pragma once
// TutorialManager: runs the loading scene "LoadingFromMenuToGame". It makes
// the long-lived managers (once per process, through the hook the app sets),
// decides whether the tutorial is due, and moves on after the loading
// indicator has run: straight to the next scene, or — when the tutorial is
// due — after a tap on the tap-to-continue button.
//
//   1. Unless FromInGameTutorial, the managers are made (once per process:
//      a later load of this scene finds them made) and TutorialInAction =
//      the tutorial is due; with FromInGameTutorial the managers are left
//      alone and TutorialInAction is true.
//   2. With the tutorial due, the tap-to-continue button is hidden.
//   3. After ArrowMover's Delay4 + DurationOfOne: tutorial due → the
//      tap-to-continue text and button come up; otherwise the next scene loads.
//   4. The tap cancels the pending move, fills the indicator at once and
//      loads the next scene 0.05 s later.
//   5. The next scene is "GameScene01" while TutorialInAction, else "MainMenu01".
//
// The tutorial is due while "TutorialDone" (encrypted, absent = false) is not
// set. TutorialDone stores it and saves at once, so a kill right after the
// tutorial does not bring it back. A replay (FromInGameTutorial, from the
// main menu's help button) is over when its exit question is answered:
// LeaveTutorial clears FromInGameTutorial and goes back to the menu, so a
// later load of this scene decides afresh.
//
// TutorialInAction is FightFacts' flag under this name (the fight and the
// wallet below the menus read it). Main thread only.

#include <functional>

#include "core/FightFacts.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"

namespace kav {

class LoadingArrowMover;
class UiButton;
class UiLabel;

class TutorialManager : public Behaviour {
public:
    static constexpr const char* SCENE_NAME = "LoadingFromMenuToGame";
    static constexpr int BUILD_INDEX = 1;
    static constexpr const char* TUTORIAL_SCENE = "GameScene01";
    static constexpr const char* MENU_SCENE = "MainMenu01";
    static constexpr const char* TUTORIAL_DONE_KEY = "TutorialDone";
    static constexpr float LOAD_AFTER_TAP = 0.05f;

    /// True while the tutorial fight runs.
    static bool& TutorialInAction;
    /// The tutorial was asked for from the main menu; set until that replay
    /// ends (LeaveTutorial).
    static bool FromInGameTutorial;
    /// Makes the long-lived managers (set by the app).
    static std::function<void()> CreateManagers;
    /// CreateManagers has run in this process.
    static bool ManagersCreated;
    /// False where nobody is there to follow the lesson (the automatic
    /// player): the tutorial is never due then; nothing is stored.
    static bool TutorialOffered;

    Ref<LoadingArrowMover> ArrowMover;
    Ref<UiButton> ClickToButton;
    Ref<UiLabel> ClickToLabel;

    /// Sets FromInGameTutorial and loads the loading scene.
    static void ShowInGameTutorial();
    /// Ends the tutorial for good: the attribution event, TutorialInAction
    /// cleared, "TutorialDone" stored.
    static void TutorialDone();
    /// "TutorialDone" is not stored yet.
    static bool TutorialDue();
    /// The tutorial's exit question was answered: a replay goes back to the
    /// main menu (and is over), the first run on to a real fight through a
    /// fresh versus screen.
    static void LeaveTutorial();
    /// Forgets the process-wide flags (tests start a fresh process this way).
    static void ResetForTests();

    /// The scene the tap or the wait leads to.
    const char* NextScene() const;
    /// The tap to continue.
    void ClickToContinue();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void LoadingDone();
    void OnClick(UiButton*);

    bool tutorialDue_ = false;
    bool leaving_ = false;
};

}  // namespace kav
