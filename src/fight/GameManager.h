#pragma once
// GameManager: the single manager of a fight arena scene, made anew with
// every load of the arena (once per round). It builds and dresses the two
// eggs from their egg characters, lifts them into the arena, hands them to
// physics and starts the round 3.5 s after the load, runs the 90-second
// round clock, spawns each new opponent of the endless mode and keeps the
// flag of the round's first hit.
//
// Timeline of one load (game seconds):
//   created   hub state ApplicationOpened, clock 90, GameInProgress false
//   start     both eggs made 6 units below their spawn points, kinematic
//   1.0–3.5   the eggs rise (easeOutCubic)
//   3.5       EggControlStart: physics takes over, MatchStarted is raised,
//             then GameInProgress := true and the clock runs
//   clock 0   the match ends the round (MatchManager::MatchEndCalculation)
//
// Fight components reach it through Singleton<GameManager> and read the
// eggs and the static GameInProgress. Its content fields (templates, spawn
// points, the same-egg tint, the cameras) are set by the arena scene before
// it starts. Main thread only.

#include <string>
#include <vector>

#include "core/FightFacts.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"

namespace kav {

class EggController;
class SmoothFollow2D;
struct EggGuyData;

class GameManager : public Behaviour {
public:
    /// Length of a round clock; also the base of the first-hit time.
    static constexpr float TIME_ROUND = 90.0f;
    /// Delay before the eggs start rising.
    static constexpr float timeDelayForCameraReadyAndStartGame = 1.0f;
    /// Duration of the rise; also the delay before a new endless opponent
    /// is released.
    static constexpr float EggPopDuration = 2.5f;
    /// The eggs rise from this far below their spawn points.
    static constexpr float EGG_RISE_DEPTH = 6.0f;
    /// Frames per second asked of a device that is not low-end.
    static constexpr int TARGET_FRAME_RATE = 60;
    /// Position of the tutorial's player egg in ListOfAllGameEggs.
    static constexpr int TUTORIAL_PLAYER_EGG_INDEX = 4;
    /// Endless opponents are drawn from eggs up to this many levels above the player's.
    static constexpr int ENDLESS_LEVEL_ALLOWANCE = 20;
    static constexpr const char* MENU_SCENE = "MainMenu01";

    /// True from the start of a round until the round ends; fight logic
    /// everywhere checks it (FightFacts::GameInProgress).
    static bool& GameInProgress;

    // ---- content, set by the arena scene ----
    /// Template names: the egg body, the player's control component and the
    /// computer fighter's component (empty: none is attached).
    std::string EggBase = "EggBase";
    std::string EggUserComponentPref = "EggUserControl";
    std::string EggAIComponentPref = "EggAIControl";
    /// A two-player match puts this under both eggs instead (its
    /// MultiInputEggController told which player it serves).
    std::string EggMultiComponentPref = "EggMultiControl";
    /// Where the player's egg (1) and the opponent's egg (2) appear.
    Ref<GameObject> SpawnPoint1, SpawnPoint2;
    /// Tint of the opponent's shell when both eggs are the same character.
    Color SameEggOpponentColor = Color::Bytes(255, 160, 160);
    /// The fight camera (told when the round starts) and the versus camera.
    Ref<SmoothFollow2D> cameraScript;
    Ref<GameObject> versusCamera;

    // ---- state ----
    /// The round clock, seconds.
    float timeRemainig = TIME_ROUND;
    /// This round's first hit has been claimed.
    bool FirstHitCounted = false;
    Ref<GameObject> EggObjectUser, EggObjectOpponent;
    Ref<EggController> EggControllerUser, EggControllerOpponent;

    /// The live instance's clock; a full round when there is no fight scene.
    static float TimeReaminingForEndOfRound();

    /// True only for the first call in this scene's life. That call claims
    /// the round's first hit; for the player's side it also shows the
    /// first-crack text and counts the match's FirstHitCount.
    bool CheckFirstHit(bool isUser);
    /// Brings the next endless opponent (`index` is not used).
    void SpawnNewSurvivalEgg(int index);
    /// Hands the opponent's egg to physics (kinematic off).
    void ReleaseOpponentEgg();
    /// Starts the round; with an egg missing it logs "EggControlStart has
    /// null eggs" and goes back to the main menu.
    void EggControlStart();
    /// Shows or hides the versus camera (the hub's SetEnableVersusCamera).
    void setEnableVersusCamera(bool isEnable);

    /// The egg characters the fight would build now (what Start uses). The
    /// opponent's: the tutorial's and the endless mode's first egg, else a
    /// staged egg, else the opponent pool's choice (OpponentFacts), else one
    /// drawn for the match.
    static EggGuyData* ChooseOpponentEgg();
    /// An egg for an opponent of `level` from `eggs` (the catalogue's full
    /// list, in unlock order): usually one of the three strongest the level
    /// allows, one time in four any allowed egg. Null for no eggs.
    static EggGuyData* DrawOpponentEggForLevel(const std::vector<EggGuyData*>& eggs, int level);
    /// The opponent's egg of a fight that a developer's tool stages (the
    /// headless simulation); null, as always in the game, leaves the choice
    /// to the fight. Used for normal matches only: the tutorial and the
    /// endless mode keep their own first opponent.
    static EggGuyData* StagedOpponentEgg;
    static EggGuyData* ChoosePlayerEgg();
    /// Player two's egg of a two-player match: a staged egg, else player
    /// two's pick, else player one's egg.
    static EggGuyData* ChooseSecondPlayerEgg();
    /// The player's chosen egg, as the wallet keeps it.
    static EggGuyData* ChoosenEggGuy();

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void SpawnOpponent(EggGuyData* character);
    GameObject* CreateEgg(const std::string& name, Vector3 at, bool isUserEgg, const std::string& componentTemplate);
    /// The control component of the egg on `isUserEgg`'s side: touch input or
    /// the computer fighter, or in a two-player match that side's player's input.
    const std::string& ControlTemplate(bool isUserEgg) const;
    void AssignEggToEggBase(GameObject* egg, EggGuyData* character);
    void StartRise(GameObject* egg, Vector3 spawn);
    void RunRoundClock();
    static Vector3 SpawnPosition(const Ref<GameObject>& point);
};

}  // namespace kav
