#pragma once
// MatchManager: runs a match across rounds. A normal match (`Single`) is
// best of three: the first side to win two rounds wins. Each round is one
// load of the arena scene; the match manager is the one fight object that
// survives the reloads between rounds. It decides every round (knock-out or
// time-out), counts round wins, raises the match events, keeps the fight
// statistics the end-of-match screen shows, and runs the endless mode, in
// which opponents keep coming until the player's egg breaks.
//
// Lifecycle: an arena scene carries a MatchManager. The first one becomes
// `Instance`, moves to the scene that survives loads and starts a match;
// the copies that later loads of the arena bring remove themselves. A load
// of "MainMenu01" ends it. Round end → 4 s → the arena reloads (or, after
// the deciding round, the end of the match; then a rematch reloads the
// arena and starts a new match in the same manager).
//
// Main thread only; the round-end decision runs at most once per round,
// because it acts only while the hub's state is GameRoundStarted.

#include <cstdint>
#include <string>
#include <vector>

#include "core/FightFacts.h"
#include "core/GameEventManager.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"

namespace kav {

class EggController;

class MatchManager : public Behaviour {
public:
    enum class GameType : std::int32_t {
        Single = 0,
        Multi = 1,  ///< two people on one screen: pays, counts and ranks nothing
        Endless = 2,
    };

    /// A side with more than one round win has won the match.
    static constexpr int RoundCountToWin = 2;
    /// Energy an endless run costs (charged by the main menu).
    static constexpr int EndlessModePrice = 3;
    /// Seconds from a round's end to the next load (or to the end of the match).
    static constexpr float ROUND_END_DELAY = 4.0f;
    /// Seconds from the end of the match to the rematch, while there is no
    /// end-of-match screen to ask the player.
    static constexpr float REMATCH_DELAY = 3.0f;
    static constexpr const char* MENU_SCENE = "MainMenu01";
    static constexpr const char* TOTAL_WIN_COUNT_KEY = "TotalWinCount";
    static constexpr const char* TOTAL_MATCH_COUNT_KEY = "TotalMatchCount";

    // ---- process-wide ----
    /// The live match manager, or none.
    static Ref<MatchManager> Instance;
    /// A round has ended and the scene has not been reloaded yet.
    static bool isGameEnd;
    /// Winner of the last round.
    static bool LastWinnerWasUser;
    /// Rounds in which the player claimed the first hit.
    static int FirstHitCount;
    /// Bottom-peak hits by the player this match (counted by the event hub;
    /// FightFacts::PerfectHitCount).
    static int& PerfectHitCount;
    /// The player's best combo this match (kept by the combo counter).
    static int MaxCombo;
    /// Gold from coins picked up this match.
    static int CollectedGold;
    /// Set by the main menu.
    static GameType CurrentGameMode;
    /// Opponents broken in this endless run, in all and by race `Index`.
    static int EndlessTotalEggCount;
    static std::vector<int> EndlessCrackCounts;
    /// When the match is over and no end-of-match screen takes over, a new
    /// match starts in the same arena REMATCH_DELAY after GameEnded. The
    /// end-of-match screen switches this off and lets the player choose.
    static bool autoRematch;
    /// The arena brings the screens that follow a match and pause it (the
    /// templates END_SCREEN_TEMPLATE and PAUSE_TEMPLATE, when registered).
    /// The simulation switches this off: its runner picks every rematch.
    static bool ShowScreensAfterMatch;
    static constexpr const char* END_SCREEN_TEMPLATE = "EndGameScreen";
    static constexpr const char* PAUSE_TEMPLATE = "ExitToMainMenu";
    /// The guided fight's helper (it switches itself off outside the tutorial).
    static constexpr const char* TUTORIAL_TEMPLATE = "UITutorialHelper";

    // ---- events ----
    static GameEvent& GameStarted;    ///< a match begins (FightFacts::GameStarted)
    static GameEvent RoundEnded;      ///< every round end, before the hub's MatchEnd
    static GameEvent PerfectWin;      ///< the player won a round by knock-out with full health
    static GameEvent SuperWin;        ///< ... while its power immunity was on
    static GameEvent GameEnded;       ///< 4 s after the deciding round
    static GameEvent NewSurvivalOpponentArrived;

    // ---- this match ----
    int Player1WinCount = 0;  ///< the player's round wins
    int Player2WinCount = 0;  ///< the computer's round wins
    int RoundCount = 1;       ///< the round being played, from 1
    bool PerfectFinish = false;
    bool SuperFinish = false;
    /// The match is over; the next arena load starts a new one.
    bool toReset = false;

    /// How each round of this match was decided, in order (the fight report
    /// and the tests read it).
    struct RoundResult {
        enum class Reason { TimeOut, KnockOut, EndlessOver };
        int round = 0;
        bool userWon = false;
        Reason reason = Reason::KnockOut;
    };
    std::vector<RoundResult> roundResults;

    /// Starts a new match.
    void Init();
    /// Ends the current round (the clock at 0, or a breaking egg). Does
    /// nothing unless a round is running.
    void MatchEndCalculation();
    /// The player leaves the match before it is decided: nothing more of it
    /// is played (no round end, no reload pending) and the next arena load
    /// starts a new match.
    void AbandonMatch();
    /// An endless opponent broke: count it and bring the next.
    void EndlessModeOpponentCracked();
    bool DidUserWin() const { return Player1WinCount > 1; }
    /// TotalWinCount / TotalMatchCount; 0.5 before the first finished match.
    static float GetWinRatio();

    /// How the log names a side: the player or the computer, player one or two.
    static const char* SideName(bool userSide);

    /// Back to the start values of the process-wide fields (tests).
    static void ResetStaticsForTests();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    enum class Side { Player, Computer };
    void HandleSceneLoaded(std::string sceneName);
    void DecideByTimeOut(EggController* player, EggController* computer);
    void DecideByKnockOut(EggController* player);
    void WinRound(Side side);
    void CountFinishedMatch();
    void EndOfMatch();
    void ReloadArena();
    static bool PowerImmunityOn(EggController* egg);

    bool isInstance_ = false;
};

}  // namespace kav
