/*
 * Decides at the loading scene's start whether the tutorial fight or the menu comes next, then
 * leaves after a timed wait or a tap. Start settles the flags and schedules LoadingDone, which
 * either loads the scene or reveals the tap widgets; ClickToContinue takes over from there. The
 * static flags outlive the scene, so the tutorial's end and its exit question steer the next visit
 * through them.
 */
#include "menus/TutorialManager.h"

#include "menus/FightExits.h"
#include "menus/LoadingArrowMover.h"
#include "platform/base/Log.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/prefs/EncryptedStore.h"
#include "platform/prefs/Prefs.h"
#include "platform/sdk/Analytics.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiLabel.h"

namespace kav {

bool& TutorialManager::TutorialInAction = FightFacts::TutorialInAction;
bool TutorialManager::FromInGameTutorial = false;
std::function<void()> TutorialManager::CreateManagers;
bool TutorialManager::ManagersCreated = false;
bool TutorialManager::TutorialOffered = true;

void TutorialManager::ShowInGameTutorial() {
    FromInGameTutorial = true;
    SceneManager::LoadScene(SCENE_NAME);
}

void TutorialManager::TutorialDone() {
    Analytics::Current().Attribution(Analytics::AttributionType::TutorialComplete);
    TutorialInAction = false;
    Prefs::Encrypted().SetBool(TUTORIAL_DONE_KEY, true);
    // Committed now: a kill right after the tutorial must not replay it.
    if (!Prefs::Encrypted().Save()) Log::Warn("TutorialManager: \"TutorialDone\" could not be saved yet");
}

void TutorialManager::LeaveTutorial() {
    if (FromInGameTutorial) {
        // The replay is over: a later load of the loading scene decides afresh.
        FromInGameTutorial = false;
        FightExits::GoToMainMenu();
        return;
    }
    FightExits::StartNextMatch();
}

void TutorialManager::ResetForTests() {
    FromInGameTutorial = false;
    ManagersCreated = false;
    TutorialOffered = true;
    TutorialInAction = false;
}

bool TutorialManager::TutorialDue() {
    // With TutorialOffered false the stored key is not even read.
    return TutorialOffered && !Prefs::Encrypted().GetBool(TUTORIAL_DONE_KEY, false);
}

const char* TutorialManager::NextScene() const { return TutorialInAction ? TUTORIAL_SCENE : MENU_SCENE; }

void TutorialManager::Start() {
    if (!FromInGameTutorial) {
        if (!ManagersCreated) {
            // Set before the hook is tried, so an unset hook is warned about once per process, not
            // at each visit.
            ManagersCreated = true;
            if (CreateManagers) CreateManagers();
            else Log::Warn("TutorialManager: no hook makes the long-lived managers");
        }
        tutorialDue_ = TutorialDue();
        // LoadingDone goes by this instance's copy, while NextScene reads the shared flag.
        TutorialInAction = tutorialDue_;
    } else {
        tutorialDue_ = true;
        TutorialInAction = true;
    }
    if (UiButton* button = ClickToButton.get()) {
        button->onClick.Subscribe(this, &TutorialManager::OnClick);
        button->gameObject()->SetActive(false);
    }
    if (UiLabel* label = ClickToLabel.get()) label->gameObject()->SetActive(false);
    const LoadingArrowMover* arrows = ArrowMover.get();
    // Without an arrow mover the delay is 0. The name is the handle by which ClickToContinue
    // cancels the call.
    Invoke("LoadingDone", arrows ? arrows->TotalDuration() : 0.f, [this] { LoadingDone(); });
}

void TutorialManager::OnDestroy() {
    if (UiButton* button = ClickToButton.get()) button->onClick.Unsubscribe(this, &TutorialManager::OnClick);
}

void TutorialManager::LoadingDone() {
    if (!tutorialDue_) {
        // Makes a late ClickToContinue return early instead of scheduling a second load.
        leaving_ = true;
        SceneManager::LoadScene(NextScene());
        return;
    }
    if (UiButton* button = ClickToButton.get()) button->gameObject()->SetActive(true);
    if (UiLabel* label = ClickToLabel.get()) label->gameObject()->SetActive(true);
}

void TutorialManager::OnClick(UiButton*) { ClickToContinue(); }

void TutorialManager::ClickToContinue() {
    // A second tap in the 0.05 s before the load would load twice.
    if (leaving_) return;
    leaving_ = true;
    // A call before the wait ends would otherwise leave LoadingDone pending beside the load
    // scheduled below.
    CancelInvoke("LoadingDone");
    if (LoadingArrowMover* arrows = ArrowMover.get()) arrows->JustFillIt();
    // NextScene is asked when the timer fires, so it sees the flag as it stands then.
    Invoke("LoadNext", LOAD_AFTER_TAP, [this] { SceneManager::LoadScene(NextScene()); });
}

}  // namespace kav
