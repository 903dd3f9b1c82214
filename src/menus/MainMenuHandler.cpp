#include "menus/MainMenuHandler.h"

#include "core/UserManager.h"
#include "core/EggGuyData.h"
#include "platform/base/Log.h"
#include "platform/engine/Singleton.h"
#include "platform/engine/Tween.h"
#include "platform/ui/UiButton.h"

namespace kav {

bool& MainMenuHandler::FirstTimeMenu = MenuFacts::FirstTimeMenu;
bool MainMenuHandler::EndlessIsFree = false;
GameEventSetEnable MainMenuHandler::SetCoolDownActive;

namespace {

/// Tweens `panel`'s local height to `y` (x and z kept).
void MoveToHeight(const Ref<GameObject>& panel, float y, float time) {
    GameObject* p = panel.get();
    if (!p) return;
    Vector3 to = p->transform.localPosition();
    to.y = y;
    Tweens::Kill(p);
    Tweens::MoveLocal(p, to, time);
}

}  // namespace

MainMenuHandler* MainMenuHandler::Instance() { return Singleton<MainMenuHandler>::Instance(); }

void MainMenuHandler::OpenCoolDownTap(bool isOpen) {
    SetCoolDownActive.Raise(isOpen);
    // The egg panel asks this with no menu in tests and tools: the event is
    // the whole of it then.
    MainMenuHandler* menu = Singleton<MainMenuHandler>::TryInstance();
    if (!menu) return;
    const EggGuyData* egg = UserManager::ChoosenEggGuy();
    menu->OpenFightButtonPanel(egg && egg->CurrentHeat() < 1.0f, 0.5f);
}

std::array<UiButton*, 16> MainMenuHandler::Buttons() const {
    return {SideMenuButton.get(), PlayButton.get(),  PlayEndless.get(),   LeaderboardButton.get(),
            LanguageButton.get(), SoundButton.get(), MusicButton.get(),   EveryplayButton.get(),
            MoradelButton.get(),  InfoButton.get(),  HelpButton.get(),    BackButton.get(),
            FightButton.get(),    LoginFacebook.get(), LoginApple.get(),  LoginGuest.get()};
}

void MainMenuHandler::Start() {}

void MainMenuHandler::Update() {}

void MainMenuHandler::OnDestroy() {}

void MainMenuHandler::GoToState(MenuStages stage) {
    LastStage = CurrentStage;
    CurrentStage = stage;
}

void MainMenuHandler::ButtonClicked(UiButton* button) {
    if (!button) return;
    Log::Info("Button Clicked : {}", button->gameObject()->name);
}

void MainMenuHandler::OpenPlayPolePanel(bool open, float time) {
    if (PlayPoleIsOpen == open) return;
    PlayPoleIsOpen = open;
    MoveToHeight(PlayPolePanel, open ? PlayPoleOpenY : PlayPoleCloseY, time);
}

void MainMenuHandler::OpenFightButtonPanel(bool open, float time) {
    if (FightButtonLocked || FightButtonIsOpen == open) return;
    FightButtonIsOpen = open;
    MoveToHeight(FightButtonPanel, open ? FightButtonOpenY : FightButtonCloseY, time);
}

void MainMenuHandler::OpenBackButtonPanel(bool open, float time) {
    if (BackButtonIsOpen == open) return;
    BackButtonIsOpen = open;
    MoveToHeight(BackButtonPanel, open ? BackButtonOpenY : BackButtonCloseY, time);
}

void MainMenuHandler::OpenSideTab(bool open, float) {
    if (SideBarOpen == open) return;
    SideBarOpen = open;
}

void MainMenuHandler::OpenObjectivesTab(bool open, float time) {
    Log::Info("Main menu: objectives tab {} in {} s (there is no top bar yet)", open ? "opens" : "closes", time);
}

}  // namespace kav
