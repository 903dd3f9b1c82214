// The main menu's sixteen buttons: one click handler, the login sequence and
// the sound and music switches.

#include "core/LanguageSetting.h"
#include "fight/MatchManager.h"
#include "menus/InfoPanelHandler.h"
#include "menus/MainMenuHandler.h"
#include "menus/TutorialManager.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"
#include "platform/base/Log.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/prefs/PlainStore.h"
#include "platform/prefs/Prefs.h"
#include "platform/sdk/GameService.h"
#include "platform/sdk/LinkOpener.h"
#include "platform/sdk/SocialLogin.h"
#include "services/FacebookManager.h"
#include "platform/ui/UiButton.h"
#include "services/AnalyticsManager.h"
#include "services/AppleSign.h"

namespace kav {

namespace {
// Where the fight goes while there is no versus screen to choose the arena.
constexpr const char* FALLBACK_ARENA = "GameScene01";
}  // namespace

// Start subscribes the sixteen buttons and the two-player ones to this one member, and OnDestroy
// has to name the same member to take them off again.
void MainMenuHandler::OnButton(UiButton* button) { ButtonClicked(button); }

// Finds the pressed widget by comparing its pointer with each button field in turn; a widget that
// matches no branch is only logged. The null check comes first because an unset field also gives
// null, so a null button would match the first unset one.
void MainMenuHandler::ButtonClicked(UiButton* button) {
    if (!button) return;
    Log::Info("Button Clicked : {}", button->gameObject()->name);
    // On its way to the fight the menu takes no more orders.
    if (fightPressed_) return;

    if (button == SideMenuButton.get()) {
        // OpenSideTab flips SideBarOpen at once, not when the slide ends, so the test below reads
        // the new state and only an opening is credited.
        OpenSideTab(!SideBarOpen, TAB_SECONDS);
        OpenObjectivesTab(false, TAB_SECONDS);
        if (SideBarOpen) AnalyticsManager::AddCredit("Button:SideBar");
    } else if (button == PlayButton.get()) {
        // The mode is static and would otherwise keep the last fight's value, for instance Endless
        // after an endless run.
        MatchManager::CurrentGameMode = MatchManager::GameType::Single;
        GoToState(MenuStages::RaceSelect);
        AnalyticsManager::AddCredit("Button:PlayButton");
    } else if (button == PlayEndless.get()) {
        EndlessEntry();
    } else if (button == InfoButton.get()) {
        if (GameObject* panel = InfoPanel.get()) panel->SetActive(true);
        AnalyticsManager::AddCredit("Button:InfoButton");
    } else if (button == SoundButton.get()) {
        SwitchSound();
    } else if (button == MusicButton.get()) {
        SwitchMusic();
    } else if (button == EveryplayButton.get()) {
        AnalyticsManager::AddCredit("Button:EveryplayButton");
    } else if (button == MoradelButton.get()) {
        AnalyticsManager::AddCredit("Button:MoradelButton");
        LinkOpener::Open(ARTIST_PAGE_LINK);
    } else if (button == LanguageButton.get()) {
        // Only two languages are switched between; anything else goes back to English.
        const bool english = LanguageSetting::LanguageToUse() == Localization::Language::English;
        LanguageSetting::SetLanguageToUse(english ? Localization::Language::Turkish : Localization::Language::English);
    } else if (button == LeaderboardButton.get()) {
        GameService::Current().ShowLeaderboard(HIGHEST_LEADERBOARD);
        AnalyticsManager::AddCredit("Button:LeaderboardButton");
    } else if (button == PlayTwoPlayers.get()) {
        TwoPlayerEntry();
    } else if (button == ControlsButton.get()) {
        OpenControlsPanel();
    } else if (button == BackButton.get()) {
        // The two-player picks are asked first: when they use the press, the stage must stay as it
        // is.
        if (TwoPlayerBack()) return;
        // One step back per press: EggSelect, RaceSelect, Start, LogIn. At Start the back key
        // differs, as it asks about quitting.
        if (CurrentStage == MenuStages::Start) GoToState(MenuStages::LogIn);
        else if (CurrentStage == MenuStages::RaceSelect) GoToState(MenuStages::Start);
        else if (CurrentStage == MenuStages::EggSelect) GoToState(MenuStages::RaceSelect);
    } else if (button == FightButton.get()) {
        PressFight();
    } else if (button == HelpButton.get()) {
        AnalyticsManager::AddCredit("Button:HelpTutorial");
        TutorialManager::ShowInGameTutorial();
    } else if (button == LoginFacebook.get()) {
        FacebookManager::LoginWithFacebook();
        StartCoroutine(PlayAfterLogin());
    } else if (button == LoginApple.get()) {
        if (AppleSign* apple = AppleSign::Instance()) apple->SignInWithAppleButtonPressed();
        StartCoroutine(PlayAfterLogin());
    } else if (button == LoginGuest.get()) {
        // A guest signs in nowhere, so only the panel swap shared by the three login buttons is
        // left to run.
        StartCoroutine(PlayAfterLogin());
    }
}

// The credit comes before the two-player check, so a press that only confirms a pick is counted
// too. When TwoPlayerPickConfirmed returns true the picks have taken the press and the versus
// screen must not open from here.
void MainMenuHandler::PressFight() {
    AnalyticsManager::AddCredit("Button:FightButton");
    if (TwoPlayerPickConfirmed()) return;
    OpenVersusScreen();
}

void MainMenuHandler::OpenVersusScreen() {
    // A second tap before the menu is gone would open a second versus screen.
    fightPressed_ = true;
    // Calling an empty std::function throws, so the scene is loaded directly when no callback was
    // set.
    if (ShowVersusScreen) {
        ShowVersusScreen();
    } else {
        Log::Info("Main menu: no versus screen here; the fight loads at once");
        SceneManager::LoadScene(FALLBACK_ARENA);
    }
    // Reached on both paths. Until the object goes one second later, fightPressed_ makes
    // ButtonClicked and HandleBackKey drop their input.
    GameObject::Destroy(gameObject(), DESTROY_AFTER_FIGHT);
}

Routine MainMenuHandler::PlayAfterLogin() {
    // The login's outcome is not waited for: the play buttons come either way.
    OpenPlayPolePanel(false, MOVE_SECONDS);
    // As long as the pole's move (0.5 s), so the two button groups are swapped only when the pole
    // is down.
    co_await Wait(MOVE_SECONDS);
    if (GameObject* o = LoginButtons.get()) o->SetActive(false);
    if (GameObject* o = PlayButtons.get()) o->SetActive(true);
    OpenPlayPolePanel(true, MOVE_SECONDS);
    // The 0.5 s rise of the pole and 0.2 s of rest, so the shake does not compete with the move.
    co_await Wait(0.7f);
    ShakeObjectivesTab();
}

// The new value is stored before UpdateSoundIcons runs, because that reads it back through
// SoundOn. With nothing stored the sound counts as on, so the very first press writes 0.
void MainMenuHandler::SwitchSound() {
    const bool on = !SoundOn();
    Prefs::Plain().SetInt("PlaySound", on ? 1 : 0);
    Prefs::Plain().Save();
    Audio::SetMasterVolume(on ? 1.f : 0.f);
    UpdateSoundIcons();
    AnalyticsManager::AddCredit("Button:SoundButton", "IsSoundOn", on);
}

// The choice is stored even if there is no music source; Start of the next menu applies it.
void MainMenuHandler::SwitchMusic() {
    const bool on = !MusicOn();
    Prefs::Plain().SetInt("PlayMusic", on ? 1 : 0);
    Prefs::Plain().Save();
    if (AudioSource* music = Music.get()) {
        if (on) music->Play();
        else music->Stop();
    }
    UpdateSoundIcons();
    AnalyticsManager::AddCredit("Button:MusicButton", "IsMusicOn", on);
}

}  // namespace kav
