// The way into a two-player match: the picks in turn, their banner, the
// start countdown and the versus screen after it.

#include "core/Localization.h"
#include "core/PlayerControls.h"
#include "core/TwoPlayerPicks.h"
#include "core/UserManager.h"
#include "fight/MatchManager.h"
#include "menus/ControlsPanel.h"
#include "menus/MainMenuHandler.h"
#include "menus/TopBarGuiHandler.h"
#include "platform/base/Log.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiLabel.h"
#include "services/AnalyticsManager.h"

namespace kav {

namespace {
constexpr const char* PICK_TURN_KEY = "TwoPlayerPickTurn";
constexpr const char* NEXT_KEY = "MenuNext";
constexpr const char* FIGHT_KEY = "MenuFight";
}  // namespace

// The pointers are read at the time of the call; an entry is null when its widget is not there.
std::array<UiButton*, 2> MainMenuHandler::TwoPlayerButtons() const {
    return {PlayTwoPlayers.get(), ControlsButton.get()};
}

// The mode and the picks are set before the state changes, so that code reacting to the new state
// already finds a two-player pick running.
void MainMenuHandler::TwoPlayerEntry() {
    MatchManager::CurrentGameMode = MatchManager::GameType::Multi;
    TwoPlayerPicks::Begin();
    GoToState(MenuStages::RaceSelect);
    AnalyticsManager::AddCredit("Button:PlayTwoPlayers");
}

// Returns false when no two-player match is being set up, so the caller goes on with its normal
// confirm; true means the press was dealt with. The first player's confirm leads back to the race
// carousel, the second's starts the countdown, and presses during the countdown are swallowed.
bool MainMenuHandler::TwoPlayerPickConfirmed() {
    if (!TwoPlayerPicks::Active()) return false;
    if (twoPlayerCountdown()) return true;
    if (!TwoPlayerPicks::Confirm(UserManager::ChoosenEggGuy())) {
        // Player two's turn: the carousel starts over for them.
        if (!TwoPlayerPicks::Done()) GoToState(MenuStages::RaceSelect);
        return true;
    }
    // The lock is lifted just long enough to close the panel, then holds for the whole countdown.
    // StopTwoPlayerCountdown releases it.
    FightButtonLocked = false;
    OpenFightButtonPanel(false, MOVE_SECONDS);
    FightButtonLocked = true;
    countdownRoutine_ = StartCoroutine(TwoPlayerCountdown());
    UpdatePickBanner();
    return true;
}

// Returns true when it handled the back press. Pickers count from 0, so 1 is player two. On player
// two's egg stage, or for player one, it returns false and the usual back step applies.
bool MainMenuHandler::TwoPlayerBack() {
    if (!TwoPlayerPicks::Active()) return false;
    if (twoPlayerCountdown()) {
        // Stopped first, so that the routine can't open the versus screen after the step back and
        // the fight button is unlocked for the new pick.
        StopTwoPlayerCountdown();
        TwoPlayerPicks::StepBack();
        GoToState(MenuStages::RaceSelect);
        return true;
    }
    if (CurrentStage == MenuStages::RaceSelect && TwoPlayerPicks::Picker() == 1) {
        TwoPlayerPicks::StepBack();
        // Player one picks again, from the egg they picked before.
        GoToState(MenuStages::RaceSelect);
        return true;
    }
    return false;
}

void MainMenuHandler::StopTwoPlayerCountdown() {
    // A negative id means no countdown is running, which makes a repeated call harmless.
    if (countdownRoutine_ < 0) return;
    StopCoroutine(countdownRoutine_);
    countdownRoutine_ = -1;
    FightButtonLocked = false;
    if (TopBarGuiHandler* bar = TopBarGuiHandler::TryInstance(); bar && bar->MultiButtonIsOpen) bar->CloseMultiTimer();
}

Routine MainMenuHandler::TwoPlayerCountdown() {
    TopBarGuiHandler* bar = TopBarGuiHandler::TryInstance();
    if (bar) bar->StartMultiTimer();
    else Log::Warn("Main menu: no top bar for the start countdown; the two-player match starts after it anyway");
    co_await Wait(static_cast<float>(TopBarGuiHandler::MULTI_TIMER_START));
    // Cleared before the screen opens, so a later stop doesn't take the finished routine for a
    // running one.
    countdownRoutine_ = -1;
    OpenVersusScreen();
}

// Only player one's pick reads as "next"; player two's reads as "fight". When nobody is picking,
// the caption also goes back to "fight", which is why it is set before the early return.
void MainMenuHandler::UpdatePickBanner() {
    // During the countdown the top bar's panel says what comes next.
    const bool picking = TwoPlayerPicks::Active() && !TwoPlayerPicks::Done() && CurrentStage != MenuStages::Start;
    if (GameObject* banner = TwoPlayerBanner.get()) banner->SetActive(picking);
    if (UiLabel* fight = FightButtonLabel.get())
        fight->SetKey(picking && TwoPlayerPicks::Picker() == 0 ? NEXT_KEY : FIGHT_KEY);
    if (!picking) return;
    if (UiLabel* label = TwoPlayerBannerLabel.get())
        label->SetText(
            Localization::Format(Localization::Get(PICK_TURN_KEY), {PlayerControls::DisplayName(TwoPlayerPicks::Picker())}));
}

void MainMenuHandler::OpenControlsPanel() {
    if (ControlsPanel* panel = Controls.get()) panel->Open();
    else Log::Warn("Main menu: there is no controls panel in this scene");
    AnalyticsManager::AddCredit("Button:ControlsButton");
}

}  // namespace kav
