/*
 * Shows the result of a two-player match on one board and lets the players go again or return to
 * the menu. Awake builds the whole widget tree hidden and listens for the match's end; Show then
 * freezes both eggs' powers, fills the widgets from the match manager and reveals the panel.
 * Player index 0 is the user's side and index 1 the opponent's throughout. While the screen lives
 * it holds the static automatic rematch switch off, and OnDestroy turns it on again.
 */
#include "menus/TwoPlayerEndScreen.h"

#include "core/EggGuyData.h"
#include "core/EggRaceData.h"
#include "core/Localization.h"
#include "core/PlayerControls.h"
#include "core/TwoPlayerPicks.h"
#include "fight/EggController.h"
#include "fight/EggSuperPowerState.h"
#include "fight/GameManager.h"
#include "fight/MatchManager.h"
#include "menus/EndBoardLayout.h"
#include "menus/EndGameArt.h"
#include "menus/EndGameGuiHandler.h"
#include "menus/FightExits.h"
#include "menus/MenuPalette.h"
#include "menus/PopUpWidgets.h"
#include "platform/base/Log.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Singleton.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiLabel.h"
#include "platform/ui/UiSprite.h"

#include <string>

namespace kav {

namespace {

using namespace PopUpWidgets;

// ---- layout, virtual pixels: the paying end screen's board and buttons ----
using namespace EndBoardLayout;
constexpr int SCREEN_DEPTH = EndGameGuiHandler::SCREEN_DEPTH;
constexpr float PICTURE_X = 290, PICTURE_Y = 136, PICTURE_SIZE = 160;
// The portrait's lower edge is at 136 - 80 = 56, and another 24 down puts the name at 32.
constexpr float NAME_Y = PICTURE_Y - PICTURE_SIZE / 2 - 24;
constexpr float SCORE_Y = PICTURE_Y;
// Rows go downward from here: -18, -62, -106. The strips are 42 high, so a step of 44 leaves a gap
// of 2 between them.
constexpr float FIRST_ROUND_Y = -18, ROUND_STEP = 44, ROUND_WIDTH = 520;
// Under the third round's row, above the board's lower rim: two lines.
constexpr float NOTE_Y = -178, NOTE_WIDTH = BOARD_WIDTH - 120, NOTE_HEIGHT = 76;

const Color TITLE_COLOR = MenuPalette::Gold;
const Color ROUND_COLOR = Color::Bytes(70, 84, 140);
const Color NOTE_COLOR = Color::Bytes(255, 230, 130);
const Color REMATCH_COLOR = Color::Bytes(86, 190, 72);
const Color MENU_COLOR = Color::Bytes(66, 132, 222);
// The loser's portrait is drawn dimmed.
const Color LOSER_TINT = Color::Bytes(120, 120, 130);

UiButton* WideButton(GameObject* panel, const char* name, Vector2 at, Color color, const char* key) {
    UiButton* b = Button(panel, name, EndGameArt::BUTTON, at, {BUTTON_WIDTH, BUTTON_HEIGHT}, 10, color);
    // The label is a child of the button's object, so it is hidden and moved together with it. It
    // takes a text key, not a finished text.
    Label(b->gameObject(), std::string(name) + "Label", {0, 4}, {BUTTON_WIDTH - 40, 50}, 34, 11, Color::White(), 3)
        ->SetKey(key);
    return b;
}

EggController* EggOf(int player) {
    GameManager* fight = Singleton<GameManager>::TryInstance();
    // There may be no fight manager, so callers must expect null. Any index other than 0 means the
    // opponent.
    if (!fight) return nullptr;
    return (player == 0 ? fight->EggControllerUser : fight->EggControllerOpponent).get();
}

std::string PortraitOf(int player) {
    const EggController* egg = EggOf(player);
    // A gap anywhere in the chain from egg to race gives an empty name, so the end screen still
    // fills when an egg has no race data.
    return egg && egg->SelectedEgg && egg->SelectedEgg->Race ? egg->SelectedEgg->Race->RaceProfileImageName
                                                             : std::string();
}

}  // namespace

void TwoPlayerEndScreen::Awake() {
    Localization::ReportMissingTexts({WINNER_KEY, ROUND_KNOCKOUT_KEY, ROUND_TIMEOUT_KEY, NO_REWARDS_KEY, REMATCH_KEY,
                                      MENU_KEY, PlayerControls::PLAYER_NAME_KEYS[0], PlayerControls::PLAYER_NAME_KEYS[1]},
                                     "the two-player end screen");
    // Must come before the subscriptions below, because it creates the buttons that rematch_ and
    // menu_ refer to.
    Build();
    MatchManager::GameEnded.Subscribe(this, &TwoPlayerEndScreen::Show);
    if (UiButton* b = rematch_.get()) b->onClick.Subscribe(this, &TwoPlayerEndScreen::Rematch);
    if (UiButton* b = menu_.get()) b->onClick.Subscribe(this, &TwoPlayerEndScreen::ToMainMenu);
    // Tells OnDestroy that there is something to undo; without it a screen that never woke would
    // switch the automatic rematch on.
    subscribed_ = true;
    // This screen decides what follows the match.
    MatchManager::autoRematch = false;
}

void TwoPlayerEndScreen::OnDestroy() {
    if (!subscribed_) return;
    MatchManager::GameEnded.Unsubscribe(this, &TwoPlayerEndScreen::Show);
    if (UiButton* b = rematch_.get()) b->onClick.Unsubscribe(this, &TwoPlayerEndScreen::Rematch);
    if (UiButton* b = menu_.get()) b->onClick.Unsubscribe(this, &TwoPlayerEndScreen::ToMainMenu);
    subscribed_ = false;
    // The switch is static and outlives this object, so it has to be put back for matches without
    // this screen. It goes to true whatever it was before Awake.
    MatchManager::autoRematch = true;
}

void TwoPlayerEndScreen::Build() {
    EndGameArt::Register();
    GameObject* panel = PopUpPanel(gameObject(), "TwoPlayerEndRoot", "TwoPlayerEndPanel", SCREEN_DEPTH);
    ModalBackdrop(panel, "TwoPlayerEndBackdrop", 0.5f);
    panel_ = panel;
    Sprite(panel, "TwoPlayerEndBoard", EndGameArt::PANEL, {0, BOARD_Y}, {BOARD_WIDTH, BOARD_HEIGHT}, 1);
    title_ = Label(panel, "TwoPlayerEndTitle", {0, TITLE_Y}, {BOARD_WIDTH - 80, 60}, 50, 2, TITLE_COLOR, 3);

    for (int p = 0; p < 2; ++p) {
        // Player one stands at the left, player two mirrored at the right.
        const float x = p == 0 ? -PICTURE_X : PICTURE_X;
        const std::string n = std::to_string(p + 1);
        pictures_[static_cast<size_t>(p)] =
            Sprite(panel, "Player" + n + "Picture", nullptr, {x, PICTURE_Y}, {PICTURE_SIZE, PICTURE_SIZE}, 3);
        names_[static_cast<size_t>(p)] =
            Label(panel, "Player" + n + "Name", {x, NAME_Y}, {240, 40}, 30, 3, Color::White(), 2);
    }
    score_ = Label(panel, "TwoPlayerScore", {0, SCORE_Y}, {220, 90}, 80, 3, Color::White(), 4);

    for (int i = 0; i < MAX_ROUNDS; ++i) {
        const std::string name = "RoundLine" + std::to_string(i + 1);
        UiSprite* strip = Sprite(panel, name + "Row", EndGameArt::ROW,
                                 {0, FIRST_ROUND_Y - ROUND_STEP * static_cast<float>(i)}, {ROUND_WIDTH, 42}, 2,
                                 ROUND_COLOR);
        // The text hangs under its strip, and Fill relies on this: it reaches the strip as the
        // label's parent.
        rounds_[static_cast<size_t>(i)] =
            Label(strip->gameObject(), name, {0, 0}, {ROUND_WIDTH - 40, 32}, 25, 3, Color::White(), 2);
    }
    UiLabel* note = Label(panel, "NoRewardsNote", {0, NOTE_Y}, {NOTE_WIDTH, NOTE_HEIGHT}, 26, 3, NOTE_COLOR, 2);
    note->maxWidth = NOTE_WIDTH;  // two lines rather than a small one
    note->SetKey(NO_REWARDS_KEY);

    menu_ = WideButton(panel, MENU_BUTTON, {-BUTTON_X, BUTTONS_Y}, MENU_COLOR, MENU_KEY);
    rematch_ = WideButton(panel, REMATCH_BUTTON, {BUTTON_X, BUTTONS_Y}, REMATCH_COLOR, REMATCH_KEY);
    panel->SetActive(false);
}

void TwoPlayerEndScreen::Show() {
    // The flag is not cleared again, so one instance shows one result and a repeated event changes
    // nothing.
    if (shown_) return;
    shown_ = true;
    // Nothing moves behind the screen any more.
    for (int p = 0; p < 2; ++p)
        if (EggController* egg = EggOf(p))
            if (auto* powers = egg->gameObject()->GetComponent<EggSuperPowerState>()) powers->FrozenFromPower = true;
    // Filled while still hidden, so the panel comes up with its texts and portraits already in
    // place.
    Fill();
    if (GameObject* panel = panel_.get()) panel->SetActive(true);
    Log::Info("Two-player match over: nothing paid or counted");
}

void TwoPlayerEndScreen::Fill() {
    const MatchManager* match = MatchManager::Instance.get();
    // Without a match manager this falls to player two; the score is then left blank and the round
    // rows are hidden.
    const int winner = match && match->DidUserWin() ? 0 : 1;
    if (UiLabel* t = title_.get()) t->SetText(Localization::Format(Localization::Get(WINNER_KEY), {PlayerControls::DisplayName(winner)}));
    // Two wins against one reads "2 : 1", player one's count first.
    if (UiLabel* s = score_.get())
        s->SetText(match ? std::to_string(match->Player1WinCount) + " : " + std::to_string(match->Player2WinCount) : "");
    for (int p = 0; p < 2; ++p) {
        if (UiLabel* n = names_[static_cast<size_t>(p)].get()) n->SetText(PlayerControls::DisplayName(p));
        if (UiSprite* pic = pictures_[static_cast<size_t>(p)].get()) {
            pic->textureName = PortraitOf(p);
            pic->color = p == winner ? Color::White() : LOSER_TINT;
        }
    }
    for (int i = 0; i < MAX_ROUNDS; ++i) {
        UiLabel* line = rounds_[static_cast<size_t>(i)].get();
        if (!line) continue;
        GameObject* row = line->transform().parent() ? line->transform().parent()->gameObject() : nullptr;
        // With two results stored, rows 0 and 1 show and row 2 is hidden along with its strip.
        // Results beyond MAX_ROUNDS have no row.
        const bool played = match && i < static_cast<int>(match->roundResults.size());
        if (row) row->SetActive(played);
        if (!played) continue;
        const MatchManager::RoundResult& r = match->roundResults[static_cast<size_t>(i)];
        // Any reason other than a time-out is worded as a knockout.
        const char* key = r.reason == MatchManager::RoundResult::Reason::TimeOut ? ROUND_TIMEOUT_KEY : ROUND_KNOCKOUT_KEY;
        line->SetText(Localization::Format(Localization::Get(key),
                                           {std::to_string(r.round), PlayerControls::DisplayName(r.userWon ? 0 : 1)}));
    }
}

void TwoPlayerEndScreen::Rematch(UiButton*) {
    Log::Info("Two-player rematch");
    Scene* scene = SceneManager::GetActiveScene();
    // Reloads the running scene by its own name. The picks and the game mode are left untouched
    // here, unlike on the way to the menu. With no active scene the tap does nothing.
    if (scene) SceneManager::LoadScene(scene->name());
}

void TwoPlayerEndScreen::ToMainMenu(UiButton*) {
    // Back on the menu the game is one-player again.
    TwoPlayerPicks::Cancel();
    // The mode is static and survives the scene change, so it is reset before leaving; otherwise
    // the menu would still find the two-player mode set.
    MatchManager::CurrentGameMode = MatchManager::GameType::Single;
    FightExits::GoToMainMenu();
}

}  // namespace kav
