#pragma once
// TwoPlayerEndScreen: the end of a two-player match. When the match raises
// its game-ended event the panel comes up over the fight and says who won
// and how each round went; it pays nothing, and says so: a two-player match
// pays no gold, tires no egg and counts toward no objective or leaderboard.
// Its buttons: a rematch in the same arena (a new match with the same eggs),
// or back to the main menu, where the game is one-player again.
//
// Widgets by name (for scripts and the report): "TwoPlayerEndPanel",
// "TwoPlayerEndBackdrop", "TwoPlayerEndBoard", "TwoPlayerEndTitle",
// "TwoPlayerScore", "Player1Name", "Player2Name", "Player1Picture",
// "Player2Picture", "RoundLine1" … "RoundLine3", "NoRewardsNote",
// "RematchButton" and "TwoPlayerMenuButton".
//
// The arena's end-of-match template brings this instead of the paying
// screen while a two-player match is played. Main thread only.

#include <array>

#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

namespace kav {

class UiButton;
class UiLabel;
class UiSprite;

class TwoPlayerEndScreen : public Behaviour {
public:
    static constexpr const char* REMATCH_BUTTON = "RematchButton";
    static constexpr const char* MENU_BUTTON = "TwoPlayerMenuButton";
    static constexpr int MAX_ROUNDS = 3;
    /// The localisation keys of its texts.
    static constexpr const char* WINNER_KEY = "TwoPlayerWinner";
    static constexpr const char* ROUND_KNOCKOUT_KEY = "TwoPlayerRoundKnockOut";
    static constexpr const char* ROUND_TIMEOUT_KEY = "TwoPlayerRoundTimeOut";
    static constexpr const char* NO_REWARDS_KEY = "TwoPlayerNoRewards";
    static constexpr const char* REMATCH_KEY = "TwoPlayerRematch";
    static constexpr const char* MENU_KEY = "EndGameMainMenu";

    /// The panel is up (the match is over).
    bool shown() const { return shown_; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Build();
    void Show();
    void Fill();
    void Rematch(UiButton*);
    void ToMainMenu(UiButton*);

    Ref<GameObject> panel_;
    Ref<UiLabel> title_, score_;
    std::array<Ref<UiLabel>, 2> names_;
    std::array<Ref<UiSprite>, 2> pictures_;
    std::array<Ref<UiLabel>, MAX_ROUNDS> rounds_;
    Ref<UiButton> rematch_, menu_;
    bool shown_ = false;
    bool subscribed_ = false;
};

}  // namespace kav
