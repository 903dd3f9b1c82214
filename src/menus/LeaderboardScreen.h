#pragma once
// LeaderboardScreen: the game's own board screen, for a game service that
// has none (the desktop). A modal board over every screen: a tab for each of
// the five leaderboards, the top rows of the chosen one in a list that
// scrolls, the player's own place pinned below it, and a close button.
//
// Opening a tab asks the game service for its first TOP_ROWS rows (the
// endless board in the week scope). While the answer is on its way the list
// shows "LeaderboardLoading"; when the service cannot answer (offline, not
// signed in, the server gone) it shows "LeaderboardOffline"; an empty board
// shows "LeaderboardEmpty". An answer for a tab that is no longer shown, or
// for a screen that closed, is dropped.
//
// Rows: rank, name and value; the player's own row is highlighted, in the
// list and pinned below it ("LeaderboardYou" when the player has no score).
// Names are drawn as the server sends them (any language's letters); a
// player without one is "LeaderboardYou" (the player) or "LeaderboardNoName".
//
// One per scene (AddToScene; the game adds it where the board can be
// opened). Widgets by name: "LeaderboardScreen" (the panel),
// "LeaderboardBackdrop", "LeaderboardBoard", "LeaderboardTitle",
// "LeaderboardCloseButton", the tabs "LeaderboardTab" + the board id,
// "LeaderboardList" (the scrolling rows "LeaderboardRow1" …, each with
// "…Rank", "…Name", "…Value"), "LeaderboardMyRow" (with "LeaderboardMyRank",
// "LeaderboardMyName", "LeaderboardMyValue") and "LeaderboardStatus".
//
// Main thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/sdk/GameService.h"

namespace kav {

class GameObject;
class Scene;
class UiButton;
class UiLabel;
class UiSprite;

class LeaderboardScreen : public Behaviour {
public:
    /// Rows asked for a board.
    static constexpr int TOP_ROWS = 50;
    /// Above every screen, under the question dialog (380).
    static constexpr int SCREEN_DEPTH = 350;
    static constexpr const char* TITLE_KEY = "LeaderboardTitle";
    static constexpr const char* LOADING_KEY = "LeaderboardLoading";
    static constexpr const char* OFFLINE_KEY = "LeaderboardOffline";
    static constexpr const char* EMPTY_KEY = "LeaderboardEmpty";
    static constexpr const char* YOU_KEY = "LeaderboardYou";
    /// A row of a player without a name.
    static constexpr const char* NO_NAME_KEY = "LeaderboardNoName";

    enum class State { Closed, Loading, Shown, Empty, Offline };

    /// The scene's board screen (the active scene when null), added when it has none.
    static LeaderboardScreen* AddToScene(Scene* scene = nullptr);

    /// Opens the screen on the tab of `board` (an unknown id: the first tab).
    void Open(const std::string& board);
    void Close();
    bool IsOpen() const;
    /// Shows the tab of `board` and loads its rows.
    void ShowBoard(const std::string& board);

    State state() const { return state_; }
    const std::string& board() const { return board_; }
    /// The rows shown now (what the last answer held).
    const std::vector<GameService::Score>& rows() const { return rows_; }

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Build();
    void ShowPage(const std::optional<GameService::BoardPage>& page);
    void ShowStatus(State state);
    void ClearRows();
    void AddRow(const GameService::Score& score, int index, bool mine);
    void ShowMyRow(const std::optional<GameService::PlayerRank>& me);
    void MarkTab();
    void TabClicked(UiButton* button);
    void CloseClicked(UiButton* button);

    State state_ = State::Closed;
    std::string board_;
    std::vector<GameService::Score> rows_;
    Ref<GameObject> panel_;
    Ref<GameObject> list_;
    Ref<UiLabel> status_;
    Ref<UiButton> close_;
    std::vector<Ref<UiButton>> tabs_;
    std::vector<Ref<GameObject>> rowObjects_;
    Ref<GameObject> myRow_;
    Ref<UiLabel> myRank_, myName_, myValue_;
    // A new request replaces this token, so an older answer finds it stale.
    std::shared_ptr<int> request_ = std::make_shared<int>(0);
};

}  // namespace kav
