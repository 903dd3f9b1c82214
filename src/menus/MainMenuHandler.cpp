/*
 * Drives the main menu as a stage machine: GoToState turns a stage into a set of shown, hidden and
 * moved panels, and small helpers slide them with tweens. Start applies the stored settings,
 * subscribes the buttons and picks the opening stage; OnDestroy takes the subscriptions back. The
 * open flags of the panels change as soon as a move is asked for, so they tell the wanted state,
 * and a repeated request is dropped. Coroutines run the timed parts, such as the login swap and
 * the fight button's shaking. Static flags carry over from one menu scene to the next.
 */
#include "menus/MainMenuHandler.h"

#include "core/EggGuyData.h"
#include "core/GameClock.h"
#include "core/LanguageSetting.h"
#include "core/Localization.h"
#include "core/PlayerLevel.h"
#include "core/TwoPlayerPicks.h"
#include "core/UserManager.h"
#include "fight/MatchManager.h"
#include "menus/CharacterSelectionPanel.h"
#include "menus/BlackOutColliderCloser.h"
#include "menus/TopBarGuiHandler.h"
#include "menus/TutorialManager.h"
#include "menus/YesNoHandle.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"
#include "platform/base/Log.h"
#include "platform/engine/Application.h"
#include "platform/engine/Singleton.h"
#include "platform/engine/Time.h"
#include "platform/engine/Tween.h"
#include "platform/input/Input.h"
#include "platform/prefs/EncryptedStore.h"
#include "platform/prefs/PlainStore.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiSprite.h"
#include "services/AppleSign.h"
#include "services/FacebookManager.h"

namespace kav {

// An alias, not a copy: a write through this name changes MenuFacts::FirstTimeMenu itself.
bool& MainMenuHandler::FirstTimeMenu = MenuFacts::FirstTimeMenu;
// Start only ever turns this on; EndlessStart turns it off when a run begins.
bool MainMenuHandler::EndlessIsFree = false;
GameEventSetEnable MainMenuHandler::SetCoolDownActive;

namespace {

constexpr double SECONDS_PER_DAY = 86400.0;
// The fight button's shake: 0.01 of the view's half height in the game's
// design units, which is about 4 canvas units.
constexpr float SHAKE_STRENGTH = 4.f;
constexpr float SHAKE_SECONDS = 0.5f;
constexpr float FIRST_SHAKE_WAIT = 2.f;

// A reference with no object behind it is skipped, so a scene without some of the widgets still
// works.
void Show(const Ref<GameObject>& object, bool shown) {
    if (GameObject* o = object.get()) o->SetActive(shown);
}

void ShowButton(const Ref<UiButton>& button, bool shown) {
    if (UiButton* b = button.get()) b->gameObject()->SetActive(shown);
}

/// Tweens `panel`'s local height to `y` (x and z kept).
void MoveToHeight(const Ref<GameObject>& panel, float y, float time) {
    GameObject* p = panel.get();
    if (!p) return;
    Vector3 to = p->transform.localPosition();
    to.y = y;
    // An earlier move of this panel may still be running; without the kill two tweens would pull
    // it to different heights.
    Tweens::Kill(p);
    Tweens::MoveLocal(p, to, time);
}

// Lives as long as the process, so the time is logged for the first menu only and not after each
// fight.
bool menuTookTapsOnce = false;

}  // namespace

// There is no default case, which lets a compiler warn here when a stage is added to the enum; "?"
// answers for a value outside it.
const char* MainMenuHandler::StageName(MenuStages stage) {
    switch (stage) {
        case MenuStages::Start: return "Start";
        case MenuStages::RaceSelect: return "RaceSelect";
        case MenuStages::EggSelect: return "EggSelect";
        case MenuStages::StoreGold: return "StoreGold";
        case MenuStages::StoreEnergy: return "StoreEnergy";
        case MenuStages::DailyGold: return "DailyGold";
        case MenuStages::LogIn: return "LogIn";
    }
    return "?";
}

MainMenuHandler* MainMenuHandler::Instance() { return Singleton<MainMenuHandler>::Instance(); }

// A missing key reads as 1, so the sound is on until the player turns it off. MusicOn works the
// same way.
bool MainMenuHandler::SoundOn() { return Prefs::Plain().GetInt("PlaySound", 1) == 1; }

bool MainMenuHandler::MusicOn() { return Prefs::Plain().GetInt("PlayMusic", 1) == 1; }

void MainMenuHandler::OpenCoolDownTap(bool isOpen) {
    SetCoolDownActive.Raise(isOpen);
    // The egg panel may ask with no menu around (tests, tools): the event is
    // all there is to do then.
    MainMenuHandler* menu = Singleton<MainMenuHandler>::TryInstance();
    if (!menu) return;
    const EggGuyData* egg = UserManager::ChoosenEggGuy();
    menu->OpenFightButtonPanel(egg && egg->CurrentHeat() < 1.0f, MOVE_SECONDS);
}

// Start and OnDestroy both walk this list, so a button left out of it never reaches OnButton.
// Entries can be null and callers must check them.
std::array<UiButton*, 16> MainMenuHandler::Buttons() const {
    return {SideMenuButton.get(), PlayButton.get(),    PlayEndless.get(), LeaderboardButton.get(),
            LanguageButton.get(), SoundButton.get(),   MusicButton.get(), EveryplayButton.get(),
            MoradelButton.get(),  InfoButton.get(),    HelpButton.get(),  BackButton.get(),
            FightButton.get(),    LoginFacebook.get(), LoginApple.get(),  LoginGuest.get()};
}

void MainMenuHandler::Start() {
    Application::targetFrameRate = FRAME_RATE;
    const bool endlessOffered = PlayerLevel::Current() >= ENDLESS_LEVEL;
    Show(PlayEndlessDisabled, !endlessOffered);
    ShowButton(PlayEndless, endlessOffered);

    // With no run stored the time is 0, so the gap is far more than a day and the first run is
    // free. A gap of 90000 s gives about 1.04 and is free; 80000 s gives about 0.93 and is not.
    const std::int64_t last = Prefs::Encrypted().GetLong(LAST_ENDLESS_TIME_KEY, 0);
    // More than one whole day: exactly 24 hours still costs energy.
    if (static_cast<double>(GameClock::GetEpochTime() - last) / SECONDS_PER_DAY > 1.0) EndlessIsFree = true;
    UpdateEndlessTags();

    Localization::LanguageChanged.Subscribe(this, &MainMenuHandler::UpdateLanguageIcon);
    Localization::LanguageChanged.Subscribe(this, &MainMenuHandler::UpdatePickBanner);
    for (UiButton* b : Buttons())
        if (b) b->onClick.Subscribe(this, &MainMenuHandler::OnButton);
    for (UiButton* b : TwoPlayerButtons())
        if (b) b->onClick.Subscribe(this, &MainMenuHandler::OnButton);
    subscribed_ = true;
    // A two-player match is over once the menu is back.
    TwoPlayerPicks::Cancel();

    // This routine looks at CurrentStage only after a wait of 0.3 s, when the opening stage has
    // been chosen below.
    StartCoroutine(FirstTimeObjectives());
    if (Prefs::Plain().HasKey(AppleUserIdKey)) {
        // The check asks nothing where the platform has no Sign in with Apple.
        if (AppleSign* apple = Singleton<AppleSign>::TryInstance())
            apple->CheckCredentialStatusForUserId(Prefs::Plain().GetString(AppleUserIdKey, ""));
    }
    TutorialManager::TutorialInAction = false;

    // The first menu of the process and the return from an endless or two-player fight stay on the
    // title screen; other returns go straight to the carousel. No GoToState is needed to stay, as
    // CurrentStage begins as Start and FirstTimeObjectives raises the pole.
    if (FirstTimeMenu || MatchManager::CurrentGameMode == MatchManager::GameType::Endless ||
        MatchManager::CurrentGameMode == MatchManager::GameType::Multi) {
        FirstTimeMenu = false;
    } else {
        GoToState(MenuStages::RaceSelect);
    }
    UpdateLanguageIcon();
    UpdateSoundIcons();
    // The stored switches hold from one run to the next.
    Audio::SetMasterVolume(SoundOn() ? 1.f : 0.f);
    if (AudioSource* music = Music.get(); music && MusicOn()) music->Play();

    if (!menuTookTapsOnce) {
        menuTookTapsOnce = true;
        Log::Info("Main menu takes taps {:.3f} s after the engine started", Time::realtimeSinceStartup);
    }
}

void MainMenuHandler::OnDestroy() {
    // An object can be destroyed before its Start has run, and then there is nothing to
    // unsubscribe.
    if (!subscribed_) return;
    Localization::LanguageChanged.Unsubscribe(this, &MainMenuHandler::UpdateLanguageIcon);
    Localization::LanguageChanged.Unsubscribe(this, &MainMenuHandler::UpdatePickBanner);
    for (UiButton* b : Buttons())
        if (b) b->onClick.Unsubscribe(this, &MainMenuHandler::OnButton);
    for (UiButton* b : TwoPlayerButtons())
        if (b) b->onClick.Unsubscribe(this, &MainMenuHandler::OnButton);
}

void MainMenuHandler::Update() {
    if (Input::backKeyPressed()) HandleBackKey();
}

void MainMenuHandler::HandleBackKey() {
    // A question, the info panel or the store is up, or one of them closed on
    // this very press: the key was theirs.
    if (BlackOutColliderCloser::BackKeyBlocked() || YesNoHandle::PopUpActive || fightPressed_) return;
    if (TwoPlayerBack()) return;
    switch (CurrentStage) {
        case MenuStages::Start:
            if (YesNoHandle* question = Singleton<YesNoHandle>::Instance())
                question->AskQuestion(Localization::Get(QUIT_QUESTION_KEY), [](bool yes) {
                    // The lambda captures nothing, so an answer that comes after this menu is gone
                    // does no harm.
                    if (yes) Application::Quit();
                });
            break;
        case MenuStages::RaceSelect: GoToState(MenuStages::Start); break;
        case MenuStages::EggSelect: GoToState(MenuStages::RaceSelect); break;
        // In LogIn and the reserved stages the key does nothing.
        default: break;
    }
}

// Sets up the panels first and records the stage last, so helpers called inside the switch still
// see the old CurrentStage. Entering the current stage again is not filtered out: its panels are
// set up once more and LastStage becomes equal to CurrentStage.
void MainMenuHandler::GoToState(MenuStages stage) {
    switch (stage) {
        case MenuStages::Start:
            // The title screen is also the way out of the two-player picks, so a running countdown
            // must not go on to open the versus screen.
            StopTwoPlayerCountdown();
            TwoPlayerPicks::Cancel();
            // Has to come before OpenFightButtonPanel, which ignores calls while the lock is set;
            // the button would otherwise stay up on the title screen.
            FightButtonLocked = false;
            Show(CharacterSelectionPanelObject, false);
            Show(EggSelectionPanel, false);
            OpenPlayPolePanel(true, MOVE_SECONDS);
            OpenFightButtonPanel(false, MOVE_SECONDS);
            ShakeObjectivesTab();
            ShowButton(HelpButton, true);
            // Back from here leads to the login buttons, so it is offered only while Facebook is
            // not logged in.
            OpenBackButtonPanel(!FacebookManager::IsLoggedIn(), MOVE_SECONDS);
            ShowSettingsButtons(true);
            break;
        case MenuStages::RaceSelect:
            FightButtonLocked = false;
            OpenSideTab(false, TAB_SECONDS);
            OpenObjectivesTab(false, TAB_SECONDS);
            OpenPlayPolePanel(false, MOVE_SECONDS);
            OpenBackButtonPanel(true, MOVE_SECONDS);
            // Reset before the panel is shown, so the player does not see the old cards change.
            if (CharacterSelectionPanel* carousel = CharacterSelectionRef.get()) carousel->Reset();
            Show(CharacterSelectionPanelObject, true);
            Show(EggSelectionPanel, false);
            OpenFightButtonPanel(false, MOVE_SECONDS);
            ShowButton(HelpButton, false);
            ShowSettingsButtons(false);
            break;
        // Leaves the two selection panels and the fight button as they are; OpenCoolDownTap moves
        // the button according to the chosen egg.
        case MenuStages::EggSelect:
            OpenBackButtonPanel(true, MOVE_SECONDS);
            OpenSideTab(false, TAB_SECONDS);
            OpenObjectivesTab(false, TAB_SECONDS);
            ShowSettingsButtons(false);
            break;
        case MenuStages::LogIn:
            OpenBackButtonPanel(false, MOVE_SECONDS);
            // Two of these routines at once would move the pole against each other. The value -1
            // means none has been started yet.
            if (loginRoutine_ >= 0) StopCoroutine(loginRoutine_);
            loginRoutine_ = StartCoroutine(BackToLogin());
            OpenObjectivesTab(false, TAB_SECONDS);
            ShowSettingsButtons(true);
            break;
        case MenuStages::StoreGold:
        case MenuStages::StoreEnergy:
        case MenuStages::DailyGold: break;
    }
    // The old stage is copied before it is overwritten, and the banner is updated after both, when
    // the new stage is in place.
    LastStage = CurrentStage;
    CurrentStage = stage;
    UpdatePickBanner();
}

void MainMenuHandler::ShowSettingsButtons(bool shown) {
    for (const Ref<UiButton>* b : {&MusicButton, &SoundButton, &LanguageButton, &LeaderboardButton, &ControlsButton})
        ShowButton(*b, shown);
}

void MainMenuHandler::ShakeObjectivesTab() {
    if (TopBarGuiHandler* bar = TopBarGuiHandler::Instance()) bar->ShakeObjectiveTap();
}

Routine MainMenuHandler::FirstTimeObjectives() {
    // Read once, before the waits, so that the button group shown and the later decision to shake
    // agree.
    const bool loginDue = FacebookManager::ShouldShowLoginScreen();
    Show(LoginButtons, loginDue);
    Show(PlayButtons, !loginDue);
    co_await Wait(0.3f);
    // Start may have moved on to the carousel meanwhile, and there the pole must stay down.
    if (CurrentStage == MenuStages::Start) OpenPlayPolePanel(true, MOVE_SECONDS);
    // While the login buttons are up the shake is left to PlayAfterLogin.
    if (loginDue) co_return;
    co_await Wait(0.7f);
    ShakeObjectivesTab();
}

// The reverse of PlayAfterLogin: the pole goes down, the groups are swapped out of sight after its
// 0.5 s move, and it comes up with the login buttons.
Routine MainMenuHandler::BackToLogin() {
    OpenPlayPolePanel(false, MOVE_SECONDS);
    co_await Wait(MOVE_SECONDS);
    Show(LoginButtons, true);
    Show(PlayButtons, false);
    OpenPlayPolePanel(true, MOVE_SECONDS);
}

void MainMenuHandler::OpenPlayPolePanel(bool open, float time) {
    // The flag begins as false, so the scene has to place the pole in its closed position; a first
    // call to close it moves nothing.
    if (PlayPoleIsOpen == open) return;
    PlayPoleIsOpen = open;
    MoveToHeight(PlayPolePanel, open ? PlayPoleOpenY : PlayPoleCloseY, time);
}

void MainMenuHandler::OpenFightButtonPanel(bool open, float time) {
    // A call made under the lock is dropped, not kept for later, so the panel needs a new call
    // once the lock is lifted.
    if (FightButtonLocked || FightButtonIsOpen == open) return;
    FightButtonIsOpen = open;
    MoveToHeight(FightButtonPanel, open ? FightButtonOpenY : FightButtonCloseY, time);
    // One shake routine at a time, however often the button opens.
    if (open && !shakeRunning_) StartCoroutine(FightButtonShake());
}

// Each wait is one second longer than the last: 2, 3, then 4 s, which puts the shakes about 2, 5
// and 9 s after the opening. The flag is read only after a wait, so if the button closes and opens
// again within one, the same loop carries on with its longer wait.
Routine MainMenuHandler::FightButtonShake() {
    shakeRunning_ = true;
    float wait = FIRST_SHAKE_WAIT;
    while (true) {
        co_await Wait(wait);
        if (!FightButtonIsOpen) break;
        if (UiButton* b = FightButton.get())
            Tweens::ShakePosition(b->gameObject(), SHAKE_SECONDS, {SHAKE_STRENGTH, SHAKE_STRENGTH, 0});
        wait += 1.f;
    }
    shakeRunning_ = false;
}

void MainMenuHandler::OpenBackButtonPanel(bool open, float time) {
    if (BackButtonIsOpen == open) return;
    BackButtonIsOpen = open;
    MoveToHeight(BackButtonPanel, open ? BackButtonOpenY : BackButtonCloseY, time);
}

void MainMenuHandler::OpenSideTab(bool open, float time) {
    if (SideBarOpen == open) return;
    SideBarOpen = open;
    if (UiButton* b = SideMenuButton.get()) {
        GameObject* o = b->gameObject();
        Vector3 turn = o->transform.localEulerAngles();
        turn.z += 180;
        // The button's turn takes 0.5 s whatever the caller passes; only the panel's slide follows
        // `time`.
        Tweens::RotateLocal(o, turn, MOVE_SECONDS);
    }
    // The side panel slides out with its button.
    if (GameObject* panel = SidePanel.get()) {
        Vector3 to = panel->transform.localPosition();
        to.x = open ? SidePanelOpenedX : SidePanelClosedX;
        Tweens::Kill(panel);
        Tweens::MoveLocal(panel, to, time);
    }
}

void MainMenuHandler::OpenObjectivesTab(bool open, float time) {
    if (TopBarGuiHandler* bar = TopBarGuiHandler::Instance()) bar->OpenObjectivesTab(open, time);
}

void MainMenuHandler::UpdateLanguageIcon() {
    if (UiSprite* s = LanguageSprite.get())
        s->textureName = LanguageSetting::LanguageToUse() == Localization::Language::English ? Languages[0] : Languages[1];
}

// Exactly one of the two tags is meant to show. Nothing watches EndlessIsFree, so this must be
// called after each change to it.
void MainMenuHandler::UpdateEndlessTags() {
    Show(EndlessPriceTag, !EndlessIsFree);
    Show(EndlessFreeTag, EndlessIsFree);
}

// Reads the stored switches, not the audio state, so a new setting has to be written before the
// call.
void MainMenuHandler::UpdateSoundIcons() {
    if (UiSprite* s = SoundIcon.get()) s->textureName = SoundOn() ? SoundIcons[0] : SoundIcons[1];
    if (UiSprite* s = MusicIcon.get()) s->textureName = MusicOn() ? MusicIcons[0] : MusicIcons[1];
}

}  // namespace kav
