#pragma once
// EndGameGuiHandler: the end-of-match screen. When the match raises its
// game-ended event (4 s after the deciding round) the panel comes up over the
// fight and pays what the match earned, row by row with counting labels:
//
//   a normal match   win, first hit, combo, perfect (kicks from behind),
//                    collected coins, then the total (EndGamePayout, m = 6);
//   an endless run   one line per race with the eggs cracked, the endless
//                    bonus, then the total (m = 2).
//
// The whole total is credited to the wallet and saved the moment the count
// starts, so quitting in the middle loses nothing; what the player watches —
// rows, total, the gold counter at the top right, 16 coins flying to it —
// keeps its own pace. A normal match's total also counts once toward the
// collect-coins objective (an endless run adds nothing there). The frame after
// the buttons appear, the objective tracker checks and pays what is done.
//
// Buttons: "MainMenuButton" always, "NextFightButton" from level 2 on. The
// next fight of a tired egg (heat exactly 1) first pays its race's cooling
// energy; an endless run's next fight also pays the run's energy price and
// restarts the one-day wait for a free run. Short of energy, the store opens
// on its energy page for the missing amount and nothing else happens until it
// reports the energy is there. Until the versus screen and the main menu
// exist both buttons start the next match in this arena (the main menu's
// says so in the log). The share buttons post through SocialShare; every
// fifth finished match (the 4th, 9th, …) asks for a store rating — on the
// desktop one log line with the store page link.
//
// Widgets by name (for scripts and the report): "EndGamePanel", "EndGameTitle",
// the rows "WinRow", "FirstHitRow", "ComboRow", "PerfectRow", "CollectedRow"
// (each with "…Label" and "…PriceLabel"), "EndlessModeLabel" and
// "EndlessModeAmonthLabel", "TotalLabel" (the running total) with
// "GoldPieceSprite", "RacePicture" / "EggPicture", "EnergyNeededGroup" with
// "EnergyNeededToCoolLabel", "EveryplayButton", "FacebookButton",
// "TwitterButton", "EveryplayRewardGroup", "MainMenuButton",
// "NextFightButton", and "GoldCounterLabel", the screen's own gold counter
// for a scene without a top bar. With a bar up the bar is drawn over the
// curtain, the coins fly to the bar's gold counter and it counts the payout;
// the screen's own counter stays hidden.
//
// One per arena scene (made from the template TEMPLATE_NAME by the arena
// builder). All its waits are real seconds: the fight's speed and slow motion
// do not change the count. Main thread only.

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "fight/MatchManager.h"
#include "menus/EndGamePayout.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

namespace kav {

class AudioSource;
class CoinFlight;
class UiButton;
class UiLabel;
class UiSprite;
struct EggGuyData;
struct EggRaceData;

class EndGameGuiHandler : public Behaviour {
public:
    static constexpr const char* TEMPLATE_NAME = MatchManager::END_SCREEN_TEMPLATE;
    /// Longest time a label takes to count up, seconds.
    static constexpr float GoldCountDuration = 0.5f;
    /// Pause after a row that pays nothing, seconds.
    static constexpr float DelayBetween = 0.3f;
    /// Above the fight's HUD and curtain (100), under the question dialog
    /// (380); a top bar draws just above it, the flying coins above the bar.
    static constexpr int SCREEN_DEPTH = 200;
    static constexpr int COIN_FLIGHT_DEPTH = SCREEN_DEPTH + 9;
    static constexpr int FLYING_COIN_COUNT = 16;
    static constexpr float COIN_SPACING = 0.12f;
    static constexpr float COIN_FLIGHT_SECONDS = 1.9f;
    /// Seconds the two leaving buttons take to slide in.
    static constexpr float BUTTON_SLIDE_SECONDS = 0.45f;
    /// A match count that is a multiple of this asks for a store rating.
    static constexpr int RATING_EVERY = 5;
    static constexpr const char* GAME_OVER_COUNT_KEY = "GameOverCount";
    static constexpr const char* LAST_ENDLESS_TIME_KEY = "LastEndlessTime";
    static constexpr const char* STORE_PAGE_LINK = "https://kavrona.example/store";
    static constexpr const char* END_MUSIC = "music/menu";
    /// Gold the video-share reward pays.
    static constexpr std::int32_t EVERYPLAY_REWARD = 100;

    // Widgets (made by Build; any may be missing in a test's own tree).
    Ref<GameObject> EndGamePanel;
    Ref<UiLabel> TitleLabel;
    std::array<Ref<GameObject>, EndGamePayout::ROW_COUNT> Rows;
    std::array<Ref<UiLabel>, EndGamePayout::ROW_COUNT> PriceLabels;
    Ref<UiLabel> EndlessModeLabel;
    Ref<UiLabel> EndlessModeAmonthLabel;
    Ref<GameObject> TotalRow;
    Ref<UiLabel> TotalLabel;
    Ref<UiSprite> GoldPieceSprite;
    Ref<UiSprite> RacePicture;
    Ref<UiSprite> EggPicture;
    Ref<GameObject> EnergyNeededGroup;
    Ref<UiLabel> EnergyNeededToCoolLabel;
    Ref<UiLabel> EnergyNeededText;
    Ref<UiButton> EveryplayButton;
    Ref<UiButton> FacebookButton;
    Ref<UiButton> TwitterButton;
    Ref<GameObject> EveryplayRewardGroup;
    Ref<UiButton> MainMenuButton;
    Ref<UiButton> NextFightButton;
    Ref<UiLabel> NextFightLabel;
    Ref<GameObject> GoldCounter;
    Ref<UiLabel> GoldCounterLabel;
    /// Where the flying coins land without a top bar.
    Ref<UiSprite> GoldCounterCoin;
    Ref<CoinFlight> Coins;
    Ref<AudioSource> Music;

    /// The chosen egg was fully tired when the screen came up.
    bool EnergyNeeded = false;
    /// Finished matches plus one ("GameOverCount").
    int gameOverCount = 1;

    /// Registers the screen's template and its art (idempotent).
    static void Register();
    /// "GameOverCount" of the plain store; 1, stored, when absent.
    static int GetGameOverCount();

    /// Brings the panel up and starts the payout (the match's game-ended event).
    void ShowEndGameScreen();
    void ButtonClicked(UiButton* button);
    /// Leaves for the next match (the versus screen's place).
    void GoToNextMatch();

    /// The payout's count and the buttons are done.
    bool countingDone() const { return countingDone_; }
    /// The total the screen credited (0 before the payout starts).
    std::int32_t creditedTotal() const { return credited_; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Build();
    Routine GiveGoldWithShinyEffects();
    Routine GiveGoldForEndlessMode();
    Routine IncreaseLabelWithEffect(Ref<UiLabel> label, std::int32_t ToAmonth, float MaxDuration,
                                    std::int32_t startingValue);
    /// Counts the total label and `row` up by `amount` at once, waiting on the row.
    Routine CountRow(Ref<UiLabel> row, std::int32_t amount);
    Routine FinishPayout(std::int32_t total);
    void CreditSilently(std::int32_t total, bool towardObjective);
    void ShowButtons();
    void ShowPicture(bool won);
    void AskForRatingIfDue();
    void HandleNextFight();
    /// Energy the next fight costs now (cooling, and an endless run's price).
    std::int32_t NextFightEnergyCost() const;
    void PayAndGo();

    std::int32_t running_ = 0;
    std::int32_t credited_ = 0;
    std::int32_t shownGold_ = 0;
    bool countingDone_ = false;
    bool shown_ = false;
    bool subscribed_ = false;
    bool leaving_ = false;
};

}  // namespace kav
