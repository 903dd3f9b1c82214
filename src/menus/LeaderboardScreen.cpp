/*
 * Shows the leaderboards in one panel with a tab per board, a scrolling list and a fixed row for
 * the player. Awake builds everything once and leaves it hidden; Open and the tabs go through
 * ShowBoard, which empties the list, shows the loading text and asks the game service for scores.
 * The answer reaches ShowPage, which fills the rows or shows why there are none. A shared request
 * counter, raised by each new load and by Close, decides whether an answer still counts.
 */
#include "menus/LeaderboardScreen.h"

#include <algorithm>

#include "core/Localization.h"
#include "menus/BlackOutColliderCloser.h"
#include "menus/EndGameArt.h"
#include "menus/MenuPalette.h"
#include "menus/PopUpWidgets.h"
#include "platform/base/Log.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/input/Input.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiCollider.h"
#include "platform/ui/UiDragScrollView.h"
#include "platform/ui/UiLabel.h"
#include "platform/ui/UiPanel.h"
#include "platform/ui/UiScrollView.h"
#include "platform/ui/UiSprite.h"
#include "services/AnalyticsManager.h"
#include "services/GameCenterManager.h"
#include "store/StoreArt.h"

namespace kav {

namespace {

namespace W = PopUpWidgets;

// ---- layout, virtual pixels of the canvas (768 high, at least 1024 wide) ----
constexpr Vector2 BOARD_AT{0, -6}, BOARD_SIZE{960, 690};
constexpr Vector2 TITLE_AT{0, 282}, TITLE_BOX{560, 64};
constexpr Vector2 CLOSE_AT{432, 290}, CLOSE_SIZE{84, 84};
constexpr float TAB_Y = 206, TAB_STEP = 178;
constexpr Vector2 TAB_SIZE{170, 58};
// The list's top edge and its visible height; rows below it scroll.
constexpr float LIST_TOP = 162, LIST_HEIGHT = 396, LIST_WIDTH = 860;
// Rows 50 high placed every 56 leave a gap of 6, and about seven fit in the visible 396.
constexpr float ROW_HEIGHT = 50, ROW_STEP = 56;
constexpr float MY_ROW_Y = -290;
// With the pivots set in RowText, NAME_X is the left edge of the name and VALUE_X the right edge
// of the value.
constexpr float RANK_X = -370, NAME_X = -300, VALUE_X = 390;
constexpr Vector2 RANK_BOX{110, 40}, NAME_BOX{470, 40}, VALUE_BOX{220, 40};

constexpr Color ROW_COLOR = Color::Bytes(64, 78, 138);
constexpr Color ROW_ALT_COLOR = Color::Bytes(56, 68, 122);
constexpr Color MY_ROW_COLOR = Color::Bytes(214, 160, 44);
constexpr Color TAB_COLOR = Color::Bytes(72, 88, 150);

struct Tab {
    const char* board;
    const char* key;
};
// The order here is the order of the tabs on screen, and tabs_ is filled in the same order, so one
// index serves both. The first entry is the board shown when Open gets an unknown name.
constexpr Tab TABS[] = {
    {GameCenterManager::MostWinLeaderboard, "BoardMostWins"},
    {GameCenterManager::LevelLeaderboard, "BoardLevel"},
    {GameCenterManager::WealtiestLeaderboard, "BoardWealth"},
    {GameCenterManager::LocalPlayerLeaderboard, "BoardUniqueOpponents"},
    {GameCenterManager::EndlessLeaderboard, "BoardEndless"},
};

// A board that GameCenterManager does not list is asked for over all time.
GameService::TimeScope ScopeOf(const std::string& board) {
    const GameCenterManager::Board* b = GameCenterManager::FindBoard(board);
    return b ? b->scope : GameService::TimeScope::AllTime;
}

struct RowLabels {
    UiLabel* rank;
    UiLabel* name;
    UiLabel* value;
};

// The three labels of a row on its background.
RowLabels RowText(GameObject* row, const std::string& prefix, int depth) {
    RowLabels l;
    l.rank = W::Label(row, prefix + "Rank", {RANK_X, 0}, RANK_BOX, 28, depth, MenuPalette::Gold, 2);
    l.name = W::Label(row, prefix + "Name", {NAME_X, 0}, NAME_BOX, 28, depth, Color::White(), 2);
    // Anchored at its left edge, so names of different lengths start at the same x; the value
    // below is anchored at its right edge, which lines up the last digits.
    l.name->pivot = {0, 0.5f};
    l.value = W::Label(row, prefix + "Value", {VALUE_X, 0}, VALUE_BOX, 28, depth, Color::White(), 2);
    l.value->pivot = {1, 0.5f};
    return l;
}

}  // namespace

// Returns the screen the scene already has, so repeated calls do not stack up copies. The result
// is null when no scene is given and none is active.
LeaderboardScreen* LeaderboardScreen::AddToScene(Scene* scene) {
    if (!scene) scene = SceneManager::GetActiveScene();
    if (!scene) return nullptr;
    for (GameObject* root : scene->rootObjects())
        if (auto* existing = root->GetComponentInChildren<LeaderboardScreen>(true)) return existing;
    return GameObject::Create("LeaderboardScreenHandler", scene)->AddComponent<LeaderboardScreen>();
}

void LeaderboardScreen::Awake() {
    std::vector<std::string> keys = {TITLE_KEY, LOADING_KEY, OFFLINE_KEY, EMPTY_KEY, YOU_KEY, NO_NAME_KEY};
    for (const Tab& tab : TABS) keys.push_back(tab.key);
    // Checks all the fixed texts up front, the tab names included, so a missing one is reported
    // before its state or tab is ever shown.
    Localization::ReportMissingTexts(keys, "the board screen");
    Build();
}

// The counter is set to a value no waiting request holds, so a late answer is dropped and does not
// touch a destroyed screen.
void LeaderboardScreen::OnDestroy() {
    *request_ = -1;
    if (UiButton* b = close_.get()) b->onClick.Unsubscribe(this, &LeaderboardScreen::CloseClicked);
    for (Ref<UiButton>& tab : tabs_)
        if (UiButton* b = tab.get()) b->onClick.Unsubscribe(this, &LeaderboardScreen::TabClicked);
}

void LeaderboardScreen::Update() {
    if (!IsOpen() || !Input::backKeyPressed()) return;
    // Takes the key for this frame, so whatever lies behind the screen does not act on the same
    // press.
    BlackOutColliderCloser::TakeBackKey();
    Close();
}

void LeaderboardScreen::Build() {
    EndGameArt::Register();
    StoreArt::Register();
    GameObject* panel = W::PopUpPanel(gameObject(), "LeaderboardCanvas", "LeaderboardScreen", SCREEN_DEPTH);
    W::ModalBackdrop(panel, "LeaderboardBackdrop", 0.6f);
    panel->AddComponent<BlackOutColliderCloser>();
    W::Sprite(panel, "LeaderboardBoard", StoreArt::BOARD, BOARD_AT, BOARD_SIZE, 1);
    W::Label(panel, "LeaderboardTitle", TITLE_AT, TITLE_BOX, 48, 3, MenuPalette::Gold, 3)->SetKey(TITLE_KEY);
    UiButton* close = W::Button(panel, "LeaderboardCloseButton", StoreArt::CLOSE, CLOSE_AT, CLOSE_SIZE, 6);
    close->onClick.Subscribe(this, &LeaderboardScreen::CloseClicked);
    close_ = close;

    // Centres the row of tabs: five tabs 178 apart start at -178 × 4 / 2 = -356 and end at 356.
    const float firstTab = -TAB_STEP * static_cast<float>(std::size(TABS) - 1) / 2;
    for (std::size_t i = 0; i < std::size(TABS); ++i) {
        const Vector2 at{firstTab + TAB_STEP * static_cast<float>(i), TAB_Y};
        UiButton* tab = W::Button(panel, std::string("LeaderboardTab") + TABS[i].board, EndGameArt::BUTTON, at,
                                  TAB_SIZE, 3, TAB_COLOR);
        W::Label(tab->gameObject(), std::string("LeaderboardTabLabel") + TABS[i].board, {0, 1}, {150, 40}, 26, 4,
                 Color::White(), 2)
            ->SetKey(TABS[i].key);
        tab->onClick.Subscribe(this, &LeaderboardScreen::TabClicked);
        tabs_.emplace_back(tab);
    }

    // The outer object holds the list's top edge at LIST_TOP while the inner one moves, so local
    // position zero always means scrolled to the top.
    GameObject* place = W::Child(panel, "LeaderboardListPlace", {0, LIST_TOP});
    GameObject* list = W::Child(place, "LeaderboardList");
    auto* clip = list->AddComponent<UiPanel>();
    clip->depth = SCREEN_DEPTH + 1;
    clip->clipping = true;
    // The window hangs down from the list's origin: a centre at -198 with a height of 396 covers y
    // from 0 to -396.
    clip->clipCenter = {0, -LIST_HEIGHT / 2};
    clip->clipSize = {LIST_WIDTH + 20, LIST_HEIGHT};
    auto* scroll = list->AddComponent<UiScrollView>();
    scroll->movement = UiScrollView::Movement::Vertical;
    list_ = list;

    UiLabel* status = W::Label(panel, "LeaderboardStatus", {0, LIST_TOP - LIST_HEIGHT / 2}, {700, 60}, 34, 5,
                               Color::White(), 2);
    status_ = status;

    // A child of the panel, not of the list, so it stays in place below the list while the rows
    // scroll.
    UiSprite* mine = W::Sprite(panel, "LeaderboardMyRow", EndGameArt::ROW, {0, MY_ROW_Y}, {LIST_WIDTH, ROW_HEIGHT + 6}, 3,
                               MY_ROW_COLOR);
    RowLabels my = RowText(mine->gameObject(), "LeaderboardMy", 4);
    myRow_ = mine->gameObject();
    myRank_ = my.rank;
    myName_ = my.name;
    myValue_ = my.value;
    panel_ = panel;
    panel->SetActive(false);
}

// Goes by the panel itself and not by state_, so it is also false when the panel is gone.
bool LeaderboardScreen::IsOpen() const {
    GameObject* panel = panel_.get();
    return panel && panel->activeSelf();
}

void LeaderboardScreen::Open(const std::string& board) {
    if (GameObject* panel = panel_.get()) panel->SetActive(true);
    const bool known = std::any_of(std::begin(TABS), std::end(TABS), [&](const Tab& t) { return board == t.board; });
    ShowBoard(known ? board : TABS[0].board);
}

void LeaderboardScreen::Close() {
    // Makes the answer to a load still under way stale; otherwise it would add rows to the closed
    // screen.
    ++*request_;
    ClearRows();
    state_ = State::Closed;
    if (GameObject* panel = panel_.get()) panel->SetActive(false);
}

void LeaderboardScreen::CloseClicked(UiButton*) {
    AnalyticsManager::AddCredit("Button:Leaderboard:CloseButton");
    Close();
}

void LeaderboardScreen::TabClicked(UiButton* button) {
    for (std::size_t i = 0; i < tabs_.size(); ++i) {
        // The handler gets only the button, so its position in tabs_ is what finds the board in
        // TABS.
        if (tabs_[i].get() != button) continue;
        AnalyticsManager::AddCredit("Button:Leaderboard:Tab", "Board", std::string(TABS[i].board));
        ShowBoard(TABS[i].board);
    }
}

void LeaderboardScreen::ShowBoard(const std::string& board) {
    board_ = board;
    MarkTab();
    // Emptied before the load, so one board's scores do not stand under another board's tab while
    // waiting.
    ClearRows();
    // The player's own row waits for the answer too.
    if (GameObject* row = myRow_.get()) row->SetActive(false);
    ShowStatus(State::Loading);
    // If one tab takes token 4 and the next takes 5, the first answer finds 5 in the counter and
    // is dropped, whichever arrives first. Both the token and the loading state are set before the
    // call, so an answer given during the call would work too.
    const int token = ++*request_;
    // Held weakly so that a waiting request does not keep the counter alive; the callback must
    // look at it before touching this, which may be gone.
    std::weak_ptr<int> request = request_;
    GameService::Current().LoadScores(board, ScopeOf(board), TOP_ROWS,
                                      [this, request, token](std::optional<GameService::BoardPage> page) {
                                          // A later tab, a close or a gone screen: this answer is stale.
                                          auto current = request.lock();
                                          if (!current || *current != token) return;
                                          ShowPage(page);
                                      });
}

void LeaderboardScreen::MarkTab() {
    for (std::size_t i = 0; i < tabs_.size(); ++i)
        if (UiButton* tab = tabs_[i].get())
            if (auto* sprite = tab->gameObject()->GetComponent<UiSprite>())
                sprite->color = board_ == TABS[i].board ? MenuPalette::Gold : TAB_COLOR;
}

// State::Shown has no text of its own, so it hides the label and leaves the rows clear.
void LeaderboardScreen::ShowStatus(State state) {
    state_ = state;
    UiLabel* status = status_.get();
    if (!status) return;
    const char* key = state == State::Loading   ? LOADING_KEY
                      : state == State::Offline ? OFFLINE_KEY
                      : state == State::Empty   ? EMPTY_KEY
                                                : nullptr;
    status->gameObject()->SetActive(key != nullptr);
    if (key) status->SetKey(key);
}

void LeaderboardScreen::ShowPage(const std::optional<GameService::BoardPage>& page) {
    // No page means the load failed, which is not the same as a page without entries. The player's
    // own row stays hidden, as ShowBoard left it.
    if (!page) {
        Log::Info("Board screen: {} could not be loaded", board_);
        ShowStatus(State::Offline);
        return;
    }
    if (GameObject* row = myRow_.get()) row->SetActive(true);
    rows_ = page->entries;
    // May be empty; the check in the loop then keeps entries that have no id either from being
    // marked as the player's.
    const std::string me = GameService::Current().LocalUser().id;
    for (std::size_t i = 0; i < rows_.size(); ++i)
        AddRow(rows_[i], static_cast<int>(i), !me.empty() && rows_[i].playerId == me);
    // Filled even when the list is empty or the player is not among the loaded entries.
    ShowMyRow(page->me);
    ShowStatus(rows_.empty() ? State::Empty : State::Shown);
}

void LeaderboardScreen::ClearRows() {
    for (Ref<GameObject>& row : rowObjects_)
        if (GameObject* o = row.get()) GameObject::Destroy(o);
    // Destroying the objects does not shorten the list of references, so it is emptied here, ready
    // for the next page.
    rowObjects_.clear();
    rows_.clear();
    if (GameObject* list = list_.get()) {
        // Back to the top of the list.
        list->transform.SetLocalPosition({0, 0, 0});
        // The clip window is placed relative to the list, so an offset left over from scrolling
        // would hide the first rows even with the list back at its origin.
        if (auto* clip = list->GetComponent<UiPanel>()) clip->clipOffset = {0, 0};
    }
}

void LeaderboardScreen::AddRow(const GameService::Score& score, int index, bool mine) {
    GameObject* list = list_.get();
    if (!list) return;
    const std::string prefix = "LeaderboardRow" + std::to_string(index + 1);
    // Each row sits in the middle of its 56 pixel slot: index 0 at -28, index 1 at -84, index 2 at
    // -140.
    const float y = -(ROW_STEP * static_cast<float>(index) + ROW_STEP / 2);
    const Color color = mine ? MY_ROW_COLOR : (index % 2 == 0 ? ROW_COLOR : ROW_ALT_COLOR);
    UiSprite* row = W::Sprite(list, prefix, EndGameArt::ROW, {0, y}, {LIST_WIDTH, ROW_HEIGHT}, 2, color);
    row->gameObject()->AddComponent<UiCollider>();
    row->gameObject()->AddComponent<UiDragScrollView>();
    RowLabels l = RowText(row->gameObject(), prefix, 3);
    // The rank comes from the score and not from the index, which serves just for the object's
    // name, position and shade.
    l.rank->SetText(std::to_string(score.rank));
    // A player who never gave a name: "You" for the player, else "Player".
    if (!score.name.empty()) l.name->SetText(score.name);
    else l.name->SetKey(mine ? YOU_KEY : NO_NAME_KEY);
    l.value->SetText(std::to_string(score.value));
    // Recorded so that ClearRows can destroy it before the next board is shown.
    rowObjects_.emplace_back(row->gameObject());
}

void LeaderboardScreen::ShowMyRow(const std::optional<GameService::PlayerRank>& me) {
    // A missing entry and a rank of zero or less both count as unranked and show "-" for the rank
    // and the value.
    const bool ranked = me && me->rank > 0;
    // The name comes from the local user, so it can be shown even when the page has no entry for
    // the player.
    const std::string name = GameService::Current().LocalUser().userName;
    if (UiLabel* l = myRank_.get()) l->SetText(ranked ? std::to_string(me->rank) : "-");
    if (UiLabel* l = myName_.get()) {
        if (name.empty()) l->SetKey(YOU_KEY);
        else l->SetText(name);
    }
    if (UiLabel* l = myValue_.get()) l->SetText(ranked ? std::to_string(me->value) : "-");
}

}  // namespace kav
