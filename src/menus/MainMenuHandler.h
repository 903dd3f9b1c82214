#pragma once
// MainMenuHandler: runs the main-menu scene "MainMenu01". A small state
// machine (MenuStages) decides which panels are on screen — the play pole
// with the play or login buttons, the race carousel, the egg panel, the fight
// button, the back button and the settings buttons — and one click handler
// serves the menu's sixteen buttons. Every player action is reported as an
// analytics credit ("Button:" + the button's role).
//
// One per menu scene (a new one each time the scene loads); it destroys its
// object one second after the fight button is pressed. Its statics live for
// the whole process. Panel moves are tweens of the panels' local heights in
// canvas units; every wait is game seconds. Main thread only.
//
// Widgets by name: the sixteen buttons under their own names (SideMenuButton,
// PlayButton, PlayEndless, LeaderboardButton, LanguageButton, SoundButton,
// MusicButton, EveryplayButton, MoradelButton, InfoButton, HelpButton,
// BackButton, FightButton, LoginFacebook, LoginApple, LoginGuest) and the
// objects PlayEndlessDisabled, EndlessPriceTag, EndlessFreeTag, InfoPanel,
// CharacterSelectionPanel, EggSelectionPanel, LoginButtons, PlayButtons,
// PlayPolePanel, SidePanel, FightButtonPanel, BackButtonPanel.
//
// Two players on one screen: PlayTwoPlayers (beside play and endless) starts
// the picks in turn (TwoPlayerPicks); the banner TwoPlayerBanner (label
// TwoPlayerBannerLabel) says whose pick it is; the fight button passes the
// turn on and, after player two's pick, starts the top bar's ten-second
// countdown before the versus screen of the two-player match. The back
// button (and key) during player two's turn gives the turn back, and during
// the countdown stops it. ControlsButton (with the settings buttons) opens
// the controls panel.

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "core/GameEventManager.h"
#include "core/MenuFacts.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"

namespace kav {

class AudioSource;
class CharacterSelectionPanel;
class ControlsPanel;
class UiLabel;
class UiButton;
class UiSprite;

class MainMenuHandler : public Behaviour {
public:
    enum class MenuStages : int {
        Start = 0,        ///< the title screen with the play pole
        RaceSelect = 1,   ///< the race carousel
        EggSelect = 2,    ///< the four egg cards of one race
        StoreGold = 3,    ///< reserved: entering it only records the stage
        StoreEnergy = 4,  ///< reserved
        DailyGold = 5,    ///< reserved
        LogIn = 6,        ///< the login buttons are brought back
    };

    static constexpr const char* SCENE_NAME = "MainMenu01";
    static constexpr const char* AppleUserIdKey = "AppleUserId";
    static constexpr const char* LAST_ENDLESS_TIME_KEY = "LastEndlessTime";
    static constexpr const char* ENDLESS_QUESTION_KEY = "EndlessModeQuestion";
    static constexpr const char* QUIT_QUESTION_KEY = "QuitGame";
    static constexpr const char* ARTIST_PAGE_LINK = "https://kavrona.example/artist";
    static constexpr const char* HIGHEST_LEADERBOARD = "kavrona.level";
    // Local heights of the panels, canvas units.
    static constexpr float PlayPoleOpenY = 0, PlayPoleCloseY = -660;
    static constexpr float FightButtonOpenY = 100, FightButtonCloseY = -120;
    static constexpr float BackButtonOpenY = 43, BackButtonCloseY = -80;
    static constexpr float SidePanelOpenedX = 100, SidePanelOpenedX_forX = 100, SidePanelClosedX = -35;
    /// Player level from which the endless run is offered.
    static constexpr std::int32_t ENDLESS_LEVEL = 20;
    /// Energy an endless run costs when it is not free.
    static constexpr std::int32_t ENDLESS_PRICE = 3;
    static constexpr int ENDLESS_COIN_COUNT = 3;
    static constexpr float ENDLESS_COIN_SPACING = 0.1f;
    static constexpr float ENDLESS_COIN_WAIT = 1.3f;
    /// Seconds after the fight button before the menu object is destroyed.
    static constexpr float DESTROY_AFTER_FIGHT = 1.0f;
    static constexpr int FRAME_RATE = 30;
    /// Seconds a panel move takes, and the side and objectives tabs' close.
    static constexpr float MOVE_SECONDS = 0.5f;
    static constexpr float TAB_SECONDS = 1.0f;

    /// True until the menu has been shown once in this process (kept in core
    /// for the trackers below the menus).
    static bool& FirstTimeMenu;
    /// The next endless run costs no energy.
    static bool EndlessIsFree;
    /// Raised with the wanted state of the egg cool-down tab; race cards follow it.
    static GameEventSetEnable SetCoolDownActive;

    /// "Start", "RaceSelect", … (the report's names).
    static const char* StageName(MenuStages stage);
    /// The live menu, or null (and the accessor's log line) outside the menu.
    static MainMenuHandler* Instance();
    /// Raises SetCoolDownActive(isOpen); with a menu present, opens the fight
    /// button when the chosen egg's heat is below 1 and closes it otherwise (0.5 s).
    static void OpenCoolDownTap(bool isOpen);

    /// Switches to `stage` (see the stage table in the .cpp), then records it.
    void GoToState(MenuStages stage);
    /// The one click handler of the sixteen buttons.
    void ButtonClicked(UiButton* button);

    void OpenPlayPolePanel(bool open, float time);
    /// Skipped entirely while FightButtonLocked.
    void OpenFightButtonPanel(bool open, float time);
    void OpenBackButtonPanel(bool open, float time);
    void OpenSideTab(bool open, float time);
    /// Forwards to the top bar's objectives tab.
    void OpenObjectivesTab(bool open, float time);

    MenuStages CurrentStage = MenuStages::Start;
    MenuStages LastStage = MenuStages::Start;
    bool PlayPoleIsOpen = false;
    bool FightButtonIsOpen = false;
    bool BackButtonIsOpen = false;
    bool SideBarOpen = false;
    /// While true the fight button panel neither opens nor closes.
    bool FightButtonLocked = false;

    // The sixteen buttons.
    Ref<UiButton> SideMenuButton, PlayButton, PlayEndless, LeaderboardButton, LanguageButton, SoundButton,
        MusicButton, EveryplayButton, MoradelButton, InfoButton, HelpButton, BackButton, FightButton, LoginFacebook,
        LoginApple, LoginGuest;
    // The objects the stages show, hide and move.
    Ref<GameObject> PlayEndlessDisabled, EndlessPriceTag, EndlessFreeTag, InfoPanel, CharacterSelectionPanelObject,
        EggSelectionPanel, LoginButtons, PlayButtons, PlayPolePanel, SidePanel, FightButtonPanel, BackButtonPanel;
    /// The race carousel behaviour (its Reset rebuilds the cards).
    Ref<CharacterSelectionPanel> CharacterSelectionRef;
    /// The language icon; Languages[0] for English, Languages[1] otherwise.
    Ref<UiSprite> LanguageSprite;
    std::array<std::string, 2> Languages{};
    std::array<std::string, 2> MusicIcons{}, SoundIcons{};
    Ref<UiSprite> MusicIcon, SoundIcon;

    /// All sixteen buttons (unset ones are empty).
    std::array<UiButton*, 16> Buttons() const;

    // Two players and the controls panel.
    Ref<UiButton> PlayTwoPlayers, ControlsButton;
    Ref<GameObject> TwoPlayerBanner;
    Ref<UiLabel> TwoPlayerBannerLabel, FightButtonLabel;
    Ref<ControlsPanel> Controls;
    /// The buttons beyond the sixteen (unset ones are empty).
    std::array<UiButton*, 2> TwoPlayerButtons() const;
    /// The two-player countdown is running (the versus screen follows it).
    bool twoPlayerCountdown() const { return countdownRoutine_ >= 0; }
    /// Where the endless run's energy coins leave from, canvas units (the top
    /// bar's energy counter), and the object at the canvas origin they fly
    /// under.
    Ref<GameObject> CoinLayer;
    /// Opens the versus screen (the scene sets FightSearcherLink's); none:
    /// the fight loads at once (logged).
    std::function<void()> ShowVersusScreen;

    /// Sound and music switches as stored ("PlaySound", "PlayMusic": 1 on).
    static bool SoundOn();
    static bool MusicOn();
    /// An endless run is being started (its coins fly): no second ask or charge.
    bool endlessStarting() const { return endlessStarting_; }
    /// The fight button was pressed: the menu is on its way out.
    bool fightPressed() const { return fightPressed_; }

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    // Stages and panels (MainMenuHandler.cpp).
    void ShowSettingsButtons(bool shown);
    void ShakeObjectivesTab();
    void HandleBackKey();
    void UpdateLanguageIcon();
    void UpdateEndlessTags();
    void UpdateSoundIcons();
    Routine FirstTimeObjectives();
    Routine BackToLogin();
    Routine FightButtonShake();
    // Buttons (MainMenuButtons.cpp).
    void OnButton(UiButton* button);
    void PressFight();
    void SwitchSound();
    void SwitchMusic();
    Routine PlayAfterLogin();
    // The endless run (MainMenuEndless.cpp).
    void EndlessEntry();
    Routine EndlessStart(bool withCoinEffect);
    void SendEnergyCoin();
    // Two players (MainMenuTwoPlayers.cpp).
    void TwoPlayerEntry();
    /// The fight button while the picks run; false when the picks do not run.
    bool TwoPlayerPickConfirmed();
    /// The back button or key while the picks run; false when it is not theirs.
    bool TwoPlayerBack();
    void UpdatePickBanner();
    void StopTwoPlayerCountdown();
    Routine TwoPlayerCountdown();
    void OpenVersusScreen();
    void OpenControlsPanel();

    bool subscribed_ = false;
    bool shakeRunning_ = false;
    bool endlessStarting_ = false;
    bool fightPressed_ = false;
    int loginRoutine_ = -1;
    int countdownRoutine_ = -1;
};

}  // namespace kav
