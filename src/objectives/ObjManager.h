#pragma once
// ObjManager: the objective tracker. It holds the player's three objective
// slots — slot 0 the daily objective (or, once done, the placeholder until
// the next renewal at 17:00 local time), slots 1 and 2 regular ones — counts
// progress from the fight's events in persistent counters, decides when an
// objective is done, pays its reward (gold for regular objectives, energy for
// the daily), raises the player level and puts a new objective in the freed
// slot.
//
// The level itself is PlayerLevel's (core), so that the catalogue and the
// fight read it without reaching up here; CurrentLevel forwards to it.
//
// Lifecycle: one instance, a behaviour on the long-lived managers' object,
// made after the catalogue (EggTypeManager) and the wallet. On waking it
// loads the slots from the store (a stored slot that cannot be used — absent,
// damaged, a kind no pool has — is drawn afresh) and subscribes to the
// events; 1 s later it sets up the daily clock. The renewal follows the wall
// clock (WallClock, in the zone of TimeZone), checked every frame, so the
// fight's speed and pauses do not move it.
//
// Saved state (encrypted store): "Level", "objType"·n, "objLevel"·n,
// "objTime"·n, "DailyGivenTime", "LastWinTime", a counter per kind under the
// kind's name, "FigWR"·race and "WChic"·race (core/SavedStateKeys). The
// counters and the level are saved when a match's counting ends.
//
// Main thread only.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/GameClock.h"
#include "core/GameEventManager.h"
#include "core/PlayerLevel.h"
#include "core/RaceTypes.h"
#include "objectives/ObjectiveHolder.h"
#include "objectives/ObjectivePool.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Event.h"

namespace kav {

class StoreManager;

class ObjManager : public Behaviour {
public:
    using ObjTypes = ObjectiveHolder::ObjTypes;
    using ObjectiveGroupType = ObjectiveHolder::ObjectiveGroupType;

    static constexpr const char* LEVEL_KEY = PlayerLevel::LEVEL_KEY;
    static constexpr std::int32_t STARTING_LEVEL = PlayerLevel::STARTING_LEVEL;
    static constexpr const char* OBJ_TYPE_KEY = "objType";
    static constexpr const char* OBJ_LEVEL_KEY = "objLevel";
    static constexpr const char* OBJ_TIME_KEY = "objTime";
    static constexpr const char* DAILY_GIVEN_TIME_KEY = "DailyGivenTime";
    static constexpr const char* LAST_WIN_TIME_KEY = "LastWinTime";
    static constexpr const char* FIGHT_WITH_RACE_KEY = "FigWR";
    static constexpr const char* WIN_WITH_CHICKEN_KEY = "WChic";

    static constexpr int SLOT_COUNT = 3;
    static constexpr int DAILY_SLOT = 0;
    /// Seconds of game time after waking before the daily clock is set up.
    static constexpr float DAILY_SETUP_DELAY = 1.0f;
    /// Seconds after the menu scene loads before the completion check.
    static constexpr float MENU_CHECK_DELAY = 1.0f;
    /// Local hour of the daily renewal.
    static constexpr int DAILY_HOUR = 17;
    static constexpr std::int32_t REGULAR_LEVEL_GAIN = 1;
    static constexpr std::int32_t DAILY_LEVEL_GAIN = 3;
    /// The round clock's length: a round's elapsed time is this minus what remains.
    static constexpr float ROUND_SECONDS = 90;
    static constexpr const char* MENU_SCENE = "MainMenu01";

    /// Reads the pools from assets/objectives.json.
    ObjManager();
    explicit ObjManager(ObjectivePoolContent content);

    /// The live tracker, or null.
    static ObjManager* TryInstance();

    // ---- the level (PlayerLevel's) ----
    static std::int32_t CurrentLevel() { return PlayerLevel::Current(); }
    /// Stores the level, raises LevelChanged, then flushes the store.
    static void SetCurrentLevel(std::int32_t level) { PlayerLevel::Set(level); }

    // ---- events (process-wide) ----
    /// After every write of the level (PlayerLevel::LevelChanged).
    static GameEvent& LevelChanged;
    /// After every completion check, after a completion, and when the language changes.
    static GameEvent MissionDataChanged;
    /// An objective was completed (also by skipping); the record as it was paid.
    static Event<const ObjectiveHolder&> LevelComplete;
    /// An objective is skipped, raised before it is completed.
    static Event<const ObjectiveHolder&> ObjSkipped;

    // ---- content and slots ----
    /// Pools; records are never added or removed after waking (the slots
    /// point into them).
    std::vector<ObjectiveHolder> ObjectiveList;
    std::vector<ObjectiveHolder> DailyObjectiveList;
    ObjectiveHolder DailyCompleteObj;
    /// Faults of the content file, as the pool reader reported them.
    std::vector<std::string> contentProblems;
    /// The slots; each points at a pool record, null when a draw found nothing.
    std::array<ObjectiveHolder*, SLOT_COUNT> CurrentObjectiveList{};
    /// The next daily renewal, local time.
    GameClock::DateTime DailyToTime;

    // ---- operations ----
    /// Completes at most one finished objective, first in slot order; raises
    /// MissionDataChanged; returns whether one was completed.
    bool CheckAndRewardObjectiveCompletion();
    void CheckAndRewardObjectiveCompletionHelper() { CheckAndRewardObjectiveCompletion(); }
    /// Completes the slot holding `obj` (the same record) as if done, after
    /// raising ObjSkipped. Nothing for a record in no slot, and nothing for
    /// the daily placeholder (it is not an objective to pay).
    void SkipObjective(const ObjectiveHolder& obj);
    /// Target and progress of an objective.
    std::int32_t GetObjectiveFullValue(const ObjectiveHolder& obj) const;
    std::int32_t GetObjectiveCurrentValue(const ObjectiveHolder& obj) const;
    /// "({0} left)" with what remains (at least 1); empty for UnlockRace and
    /// for no objective (logged).
    std::string GetObjectiveComplitionRateText(const ObjectiveHolder* obj) const;
    /// "HH:MM:SS" until DailyToTime; "00:00:00" once it has passed.
    std::string TimeRemainingForNextDaily() const;
    /// The renewal moment after local time `now`: 17:00 that day, or the
    /// next day's from 17:00 on.
    static GameClock::DateTime NextDailyTime(GameClock::DateTime now);
    /// "HH:MM:SS" from `now` to `to` (hours may pass 23); never negative.
    static std::string RemainingText(GameClock::DateTime to, GameClock::DateTime now);
    /// Raises MissionDataChanged.
    void UpdateMissionCards();
    /// Daily set-up: sets DailyToTime, arms the renewal and renews the daily
    /// objective when the last one was drawn before the last 17:00.
    void InitDaily();

    // ---- sharing (the social services report these) ----
    void HandleFacebookShared();
    void HandleTwitterShared();
    void HandleVideoShared();

    // ---- counters ----
    /// Gold a fight paid, counted toward the collect-coins objective (the
    /// end-of-match screen, once per match).
    static void CountFightGold(std::int32_t gold) { AddToCounter(ObjTypes::CollectXCoins, gold); }
    /// The progress counter of a kind (its name's key, default 0).
    static std::int32_t Counter(ObjTypes type);
    /// "FigWR"·race or "WChic"·race.
    static std::string RaceCounterKey(const char* prefix, RaceTypes race);

protected:
    void Awake() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;

private:
    void LoadSlot(int n);
    void GetNewObjective(int n);
    void ComputeTarget(int n);
    void CompleteSlot(int n);
    void SaveSlot(int n);
    void SetToTime();
    void SetNewDaily();
    std::vector<ObjectiveHolder>& PoolOf(int n) { return n == DAILY_SLOT ? DailyObjectiveList : ObjectiveList; }
    std::string SlotsText() const;

    static void AddToCounter(ObjTypes type, std::int32_t amount);
    static void SetCounter(ObjTypes type, std::int32_t value);
    void RaceBoundIncrement(ObjTypes type);

    void HandleGameEnded();
    void HandleRoundEnded();
    void HandleHeadBlock();
    void HandleAssKick();
    void HandlePerfectWin();
    void HandleSuperWin();
    void HandleSuperBarFinishUser();
    void HandleLanguageChanged() { UpdateMissionCards(); }
    void HandleSceneLoaded(std::string sceneName);
    bool CountingSkipped() const;
    /// A two-player match is being played: it counts for no objective.
    static bool TwoPlayerMatch();

    bool subscribed_ = false;
    bool dailyArmed_ = false;
    /// The opponent egg's race (and race Index) of the last round counted,
    /// read again at the match's end.
    RaceTypes lastOpponentRace_ = RaceTypes::Chicken;
    std::int32_t lastOpponentRaceIndex_ = -1;
    StoreManager* storeSubscribed_ = nullptr;
};

}  // namespace kav
