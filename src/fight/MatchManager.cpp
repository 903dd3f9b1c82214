/*
 * Keeps the score of a match while the arena scene is reloaded for each round. The first manager
 * outlives the loads and later copies remove themselves. MatchEndCalculation settles a round, then
 * schedules either a reload for the next round or the end of the match; in the second case toReset
 * makes the next arena load run Init and start from zero. Endless mode replaces broken opponents
 * inside one round and ends when the player's egg breaks.
 */
#include "fight/MatchManager.h"

#include "core/EggGuyData.h"
#include "core/EggRaceData.h"
#include "core/EggTypeManager.h"
#include "core/FightFacts.h"
#include "core/PlayerLevel.h"
#include "fight/EggController.h"
#include "fight/EggSuperPowerState.h"
#include "fight/GameManager.h"
#include "fight/announcer/FightTextController.h"
#include "fight/hud/FightSceenGUISummoner.h"
#include "platform/base/Log.h"
#include "platform/base/Saturating.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Singleton.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/RgbaImage.h"
#include "platform/sdk/Analytics.h"

namespace kav {

Ref<MatchManager> MatchManager::Instance;
bool MatchManager::isGameEnd = false;
bool MatchManager::LastWinnerWasUser = false;
int MatchManager::FirstHitCount = 0;
// A second name for the counter in FightFacts, not a copy: a write through either one shows in
// both. GameStarted below is tied to its FightFacts event in the same way.
int& MatchManager::PerfectHitCount = FightFacts::PerfectHitCount;
int MatchManager::MaxCombo = 0;
int MatchManager::CollectedGold = 0;
MatchManager::GameType MatchManager::CurrentGameMode = MatchManager::GameType::Single;
int MatchManager::EndlessTotalEggCount = 0;
std::vector<int> MatchManager::EndlessCrackCounts;
bool MatchManager::autoRematch = true;
bool MatchManager::ShowScreensAfterMatch = true;

GameEvent& MatchManager::GameStarted = FightFacts::GameStarted;
GameEvent MatchManager::RoundEnded;
GameEvent MatchManager::PerfectWin;
GameEvent MatchManager::SuperWin;
GameEvent MatchManager::GameEnded;
GameEvent MatchManager::NewSurvivalOpponentArrived;

// Puts the static values back but leaves the subscribers of the events in place.
void MatchManager::ResetStaticsForTests() {
    Instance.reset();
    isGameEnd = false;
    LastWinnerWasUser = false;
    FirstHitCount = PerfectHitCount = MaxCombo = CollectedGold = 0;
    CurrentGameMode = GameType::Single;
    FightFacts::TwoPlayerMatch = false;
    EndlessTotalEggCount = 0;
    EndlessCrackCounts.clear();
    autoRematch = true;
    ShowScreensAfterMatch = true;
}

void MatchManager::Awake() {
    // A later round's load brings its own copy; the match already has a manager.
    if (MatchManager* live = Instance.get(); live && live != this) {
        // The copy returns before isInstance_ is set, so its OnDestroy leaves the live manager's
        // subscription and Instance alone.
        GameObject::Destroy(gameObject());
        return;
    }
    Instance = Ref<MatchManager>(this);
    isInstance_ = true;
    GameObject::DontDestroyOnLoad(gameObject());
    Init();
    Analytics::Current().Progression(Analytics::ProgressionStatus::Start, "Fight Started");
    Analytics::Current().Attribution(Analytics::AttributionType::CheckoutStart);
    SceneManager::sceneLoaded.Subscribe(this, &MatchManager::HandleSceneLoaded);
}

void MatchManager::OnDestroy() {
    if (!isInstance_) return;
    SceneManager::sceneLoaded.Unsubscribe(this, &MatchManager::HandleSceneLoaded);
    // On the way to the menu Instance is cleared before this runs, and a new manager may have
    // taken it since; the comparison keeps that one in place.
    if (Instance.get() == this) Instance.reset();
}

void MatchManager::Init() {
    toReset = false;
    EndlessTotalEggCount = 0;
    EggTypeManager* catalogue = Singleton<EggTypeManager>::TryInstance();
    // One counter per race, indexed by the race's Index. Without a catalogue the list is empty,
    // and cracks are then added to the total alone.
    EndlessCrackCounts.assign(catalogue ? catalogue->EggRace.size() : 0, 0);
    Player2WinCount = 0;
    RoundCount = 1;
    Player1WinCount = 0;
    roundResults.clear();
    FirstHitCount = PerfectHitCount = MaxCombo = CollectedGold = 0;
    isGameEnd = false;
    FightFacts::TwoPlayerMatch = CurrentGameMode == GameType::Multi;
    // Raised after the scores are cleared and the mode flag is set, so listeners read the values
    // of the new match.
    GameStarted.Raise();
    if (CurrentGameMode == GameType::Endless && catalogue) {
        // Warm the skins an endless run may bring, so opponents appear without a stall.
        const int level = PlayerLevel::Current() + 2;
        for (EggGuyData* egg : catalogue->ListOfAllEggsTotal)
            if (egg->MinLvlRequared <= level) Resources::LoadAsync<RgbaImage>(egg->TextureResourceName);
    }
}

void MatchManager::HandleSceneLoaded(std::string sceneName) {
    if (sceneName == MENU_SCENE) {
        Instance.reset();
        GameObject::Destroy(gameObject());
        return;
    }
    isGameEnd = false;
    // Between rounds toReset is false and the score carries over; after a finished or abandoned
    // match it is true and the same load begins a new one.
    if (toReset) Init();
}

float MatchManager::GetWinRatio() {
    EncryptedStore& store = Prefs::Encrypted();
    // A player without history is rated even, at 0.5; 3 wins in 4 matches give 0.75.
    if (!store.HasKey(TOTAL_MATCH_COUNT_KEY)) return 0.5f;
    const int matches = store.GetInt(TOTAL_MATCH_COUNT_KEY, 0);
    // A damaged count of no matches would divide by zero: read it as no history.
    if (matches <= 0) return 0.5f;
    return static_cast<float>(store.GetInt(TOTAL_WIN_COUNT_KEY, 0)) / static_cast<float>(matches);
}

bool MatchManager::PowerImmunityOn(EggController* egg) {
    if (!egg) return false;
    auto* powers = egg->gameObject()->GetComponent<EggSuperPowerState>();
    return powers && powers->PowerImmunityOn;
}

void MatchManager::WinRound(Side side) {
    if (side == Side::Player) {
        Player1WinCount++;
        LastWinnerWasUser = true;
    } else {
        Player2WinCount++;
        LastWinnerWasUser = false;
    }
}

// Compares each egg's share of its own MaxHealth, so eggs of different strength are measured
// alike: 40 of 80 (0.5) beats 45 of 100 (0.45). A missing egg counts as 0, so with neither egg
// present the player wins.
void MatchManager::DecideByTimeOut(EggController* player, EggController* computer) {
    // Equal health ratios go to the player.
    const float mine = player && player->MaxHealth > 0 ? player->Health() / player->MaxHealth : 0;
    const float theirs = computer && computer->MaxHealth > 0 ? computer->Health() / computer->MaxHealth : 0;
    WinRound(mine >= theirs ? Side::Player : Side::Computer);
}

// Only the player's egg is examined. A missing egg or health of 1 or less gives the round to the
// computer, also when both eggs broke.
void MatchManager::DecideByKnockOut(EggController* player) {
    if (!player || player->Health() <= 1) {
        WinRound(Side::Computer);
        return;
    }
    WinRound(Side::Player);
    if (PowerImmunityOn(player)) {
        SuperFinish = true;
        SuperWin.Raise();
    }
    // Tested apart from the immunity finish above, so one round can be both and raise both events.
    if (player->Health() == player->MaxHealth) {
        PerfectFinish = true;
        PerfectWin.Raise();
    }
}

void MatchManager::MatchEndCalculation() {
    // Decided once: a second end in the same round (the clock and a knock-out
    // together, or both eggs breaking) finds the round already over.
    if (GameEventManager::GameStateCurrent() != GameEventManager::GameState::GameRoundStarted) return;
    SuperFinish = false;
    PerfectFinish = false;

    GameManager* fight = Singleton<GameManager>::TryInstance();
    EggController* player = fight ? fight->EggControllerUser.get() : nullptr;
    EggController* computer = fight ? fight->EggControllerOpponent.get() : nullptr;
    RoundResult result;
    result.round = RoundCount;
    // Endless comes first, so neither the clock nor the health rules judge such a run. Setting the
    // player's count to RoundCountToWin makes the check further down end the match after this
    // single round.
    if (CurrentGameMode == GameType::Endless) {
        // The player's egg broke: the run is over and counts as won.
        Player1WinCount = RoundCountToWin;
        LastWinnerWasUser = true;
        result.reason = RoundResult::Reason::EndlessOver;
        Log::Info("Endless run over: {} eggs broken", EndlessTotalEggCount);
    } else if (GameManager::TimeReaminingForEndOfRound() <= 0) {
        // The clock is tested before the knock-out, so an egg that breaks with no time left is
        // still judged by health share.
        result.reason = RoundResult::Reason::TimeOut;
        if (auto* announcer = Singleton<FightTextController>::TryInstance()) announcer->ShowTimeout();
        DecideByTimeOut(player, computer);
    } else {
        result.reason = RoundResult::Reason::KnockOut;
        if (auto* announcer = Singleton<FightTextController>::TryInstance()) announcer->ShowKo();
        DecideByKnockOut(player);
    }
    result.userWon = LastWinnerWasUser;
    roundResults.push_back(result);
    Log::Info("Round {} to the {} ({} : {})", RoundCount, SideName(LastWinnerWasUser), Player1WinCount, Player2WinCount);

    // From here RoundCount names the next round. Listeners of RoundEnded see the raised number,
    // with the round just played as the last entry in roundResults.
    RoundCount++;
    GameManager::GameInProgress = false;
    // Set after every round, not just the last one; the next arena load clears it.
    isGameEnd = true;
    RoundEnded.Raise();
    GameEventManager::TriggerRoundOver();

    if (Player1WinCount >= RoundCountToWin || Player2WinCount >= RoundCountToWin) {
        Invoke("EndOfMatch", ROUND_END_DELAY, [this] { EndOfMatch(); });
        toReset = true;
        // Counted now and not in EndOfMatch, so a player who leaves during the delay still has the
        // match on record.
        CountFinishedMatch();
    } else {
        GameEventManager::TriggerCameraFadeOut();
        Invoke("ReloadArena", ROUND_END_DELAY, [this] { ReloadArena(); });
    }
}

const char* MatchManager::SideName(bool userSide) {
    if (CurrentGameMode == GameType::Multi) return userSide ? "player one" : "player two";
    return userSide ? "player" : "computer";
}

void MatchManager::CountFinishedMatch() {
    // The win ratio is the player's own against the computer.
    if (CurrentGameMode == GameType::Multi) return;
    EncryptedStore& store = Prefs::Encrypted();
    // Endless runs are counted here too. The increments stop at the largest int; wrapping to a
    // negative match count would make GetWinRatio report no history.
    if (DidUserWin()) store.SetInt(TOTAL_WIN_COUNT_KEY, SaturatingIncrement(store.GetInt(TOTAL_WIN_COUNT_KEY, 0)));
    store.SetInt(TOTAL_MATCH_COUNT_KEY, SaturatingIncrement(store.GetInt(TOTAL_MATCH_COUNT_KEY, 0)));
}

void MatchManager::EndOfMatch() {
    Log::Info("Match over: the {} won {} : {}", SideName(DidUserWin()), Player1WinCount, Player2WinCount);
    // The bar is the player's wallet and level: a two-player match touches neither.
    if (CurrentGameMode != GameType::Multi)
        if (auto* summoner = Singleton<FightSceenGUISummoner>::TryInstance()) summoner->SummonTopBar();
    GameEnded.Raise();
    // The reload starts a new match because toReset is already set. Without autoRematch the arena
    // stays until something else loads a scene.
    if (autoRematch) Invoke("Rematch", REMATCH_DELAY, [this] { ReloadArena(); });
}

void MatchManager::AbandonMatch() {
    // These names must match the ones given to Invoke; a pending call left running would reload
    // the arena or announce the end of a match already left.
    CancelInvoke("ReloadArena");
    CancelInvoke("EndOfMatch");
    CancelInvoke("Rematch");
    GameManager::GameInProgress = false;
    toReset = true;
    Log::Info("Match abandoned in round {} ({} : {})", RoundCount, Player1WinCount, Player2WinCount);
}

// Loads the same scene again; this manager survives the load and goes on in HandleSceneLoaded.
void MatchManager::ReloadArena() {
    Scene* scene = SceneManager::GetActiveScene();
    if (!scene) return;
    SceneManager::LoadScene(scene->name());
}

void MatchManager::EndlessModeOpponentCracked() {
    // The total rises even when the race is unknown, so the counts per race can add up to less.
    EndlessTotalEggCount++;
    GameManager* fight = Singleton<GameManager>::Instance();
    EggController* broken = fight ? fight->EggControllerOpponent.get() : nullptr;
    if (broken && broken->SelectedEgg && broken->SelectedEgg->Race) {
        const int race = broken->SelectedEgg->Race->Index;
        if (race >= 0 && static_cast<size_t>(race) < EndlessCrackCounts.size()) EndlessCrackCounts[static_cast<size_t>(race)]++;
        else Log::Error("EndlessModeOpponentCracked: race {} is outside the crack counts", race);
    }
    // The broken egg's race has to be read before this call brings in the next opponent, and the
    // event follows it so that listeners hear of the arrival after the spawn was requested.
    if (fight) fight->SpawnNewSurvivalEgg(0);
    NewSurvivalOpponentArrived.Raise();
}

}  // namespace kav
