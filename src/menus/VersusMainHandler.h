#pragma once
// VersusMainHandler: the versus screen between the menu (or the end of a
// match) and the fight. Each opening:
//   - clears the opponent cards of an earlier opening and cancels the calls
//     it scheduled, hides the opponent's race picture and takes the next
//     opponent from the pool (SelectRandomOpponent);
//   - normal match: rolls the opponent card (StartEnemyCards): after 0.5 s
//     the main card (depth 100) shows CurrentOpponent, then changes nine
//     times to the next profiles shown, waiting 0.23 s and 1.15 times longer
//     each step, with a further card stacked under it at each step (depths
//     42, 43, … counting up from lastEnemyCardIndex = 41); it stops about
//     4.4 s after opening on the tenth profile handed out, which becomes the
//     opponent of the fight (SetOpponent), and shows its race picture;
//   - endless run: the race line-up instead, no roll;
//   - two-player match (both players have picked, TwoPlayerPicks): player
//     one's card and player two's card with their names and eggs, no roll;
//     player two's egg becomes the opponent of the fight;
//   - loads the arena ("GameScene01" or "GameScene02" by the parity of whole
//     seconds of game time) in the background from 1 s and switches to it
//     at 8.4 s ("Loading Game Level").
// Depths here are the screen's own: the panels are drawn at
// VersusLayout::SCREEN_DEPTH plus them.
//
// Made by VersusLayout. Main thread only.

#include <string>
#include <memory>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"

namespace kav {

class UiLabel;
class UiSprite;
class UiTweener;
class VersusCardHandler;
struct AsyncOperation;
class OpponentHolder;
struct EggGuyData;

class VersusMainHandler : public Behaviour {
public:
    static constexpr float LOAD_GAME_SCENE_AT = 8.4f;
    static constexpr float SCREENSHOT_AT = 8;
    static constexpr float PRELOAD_AT = 1;
    static constexpr float FIRST_CARD_WAIT = 0.5f;
    static constexpr float FIRST_ROLL_WAIT = 0.23f;
    static constexpr float ROLL_SLOW_DOWN = 1.15f;
    static constexpr float ROLL_STOPS_AT_WAIT = 0.75f;
    static constexpr int MAIN_CARD_DEPTH = 100;
    static constexpr int FIRST_ENEMY_CARD_INDEX = 41;
    static constexpr const char* ARENA_PREFIX = "GameScene0";
    static constexpr const char* LOADING_LOG = "Loading Game Level";
    static constexpr const char* FINDING_KEY = "VersusFinding";
    static constexpr const char* FOUND_KEY = "VersusFound";
    static constexpr const char* ENDLESS_KEY = "VersusEndless";

    Ref<GameObject> EnemyCardPlace;
    Ref<UiSprite> EnemyRaceSprite;
    Ref<UiLabel> MultiCounterLabel;
    /// The line at the top: "finding an opponent", then "your opponent".
    Ref<UiLabel> TitleLabel;
    Ref<VersusCardHandler> PlayerCard;
    Ref<UiSprite> PlayerRaceSprite;
    int lastEnemyCardIndex = FIRST_ENEMY_CARD_INDEX;
    Ref<GameObject> EndlessRaces;
    std::vector<Ref<UiSprite>> EndlessRaceImages;
    std::shared_ptr<AsyncOperation> LevelLoader;
    /// The screen's entrance tweens, restarted at each opening.
    std::vector<Ref<UiTweener>> EntranceTweens;

    /// The rolling-card routine (started by each normal opening).
    Routine StartEnemyCards();
    void PreloadMap();
    void LoadGameScene();
    void CleanResources();
    void TakeScreenShot() {}

    /// The arena of a whole second count: N = seconds mod 2 + 1, so
    /// "GameScene01" for an even count and "GameScene02" for an odd one.
    static const char* ArenaFor(int wholeSeconds);
    /// The race picture of `egg`'s race (empty for none).
    static std::string RacePicture(const EggGuyData* egg);
    /// Times the main card has changed in this opening; the opponent cards
    /// under EnemyCardPlace now.
    int rollChanges() const { return rollChanges_; }
    int enemyCardCount() const;
    /// The roll of this opening has stopped.
    bool rollStopped() const { return rollStopped_; }
    /// The profile the roll stopped on (null before it stops).
    const std::shared_ptr<OpponentHolder>& stoppedOn() const { return stoppedOn_; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    VersusCardHandler* AddEnemyCard(const OpponentHolder& profile, int depth);
    void ScheduleArena();
    void ClearEnemyCards();
    // Two players on one screen (VersusTwoPlayers.cpp).
    static bool TwoPlayers();
    void FillPlayerOne(VersusCardHandler& card);
    void ShowPlayerTwo();

    bool playerFilled_ = false;
    int rollChanges_ = 0;
    int rollRoutine_ = 0;
    bool rollStopped_ = false;
    std::shared_ptr<OpponentHolder> stoppedOn_;
};

}  // namespace kav
