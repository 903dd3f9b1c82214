#pragma once
// AnalyticsManager: what the game reports about a player's time with it.
//
//   - AddCredit: the one call through which every screen reports a button
//     press (a "credit": the custom event "Button:" + the button's role).
//   - On the long-lived managers' object it counts the starts of the game
//     ("NumberOfAppOpen", encrypted int), keeps the date of the first start
//     ("FirstOpenDate", encrypted date ticks) and reports the match,
//     objective and egg events:
//
//       a match starts       "MatchStarted"
//       a match ends         "SuperFinish" (its last round a super win),
//                            "PerfectFinish" (a perfect win), "MatchEnded"
//                            {"DidWin"}, "SuperPowerUsePerMatch"
//                            {"PowerUsePerMatch": the player's powers over
//                            all the match's rounds}, "EggUsedOnMatch"
//                            {"EggIndex": the player's egg's indexAll}
//       an objective done    "ObjComplete:" + kind {"levelrange", "MinsToComplete"}
//       an objective skipped "ObjSkip:" + kind     {"levelrange", "MinsToComplete"}
//
//     "levelrange" is the level the objective was given at, down to a
//     multiple of 20; "MinsToComplete" the whole minutes of play time since
//     it was given.
//   - From its start, the ad mediation service's impression data goes on to
//     the progression service (Analytics::AdImpression).
//   - Play time itself is GamePlayTime's (core): stored at start, when the
//     application goes to the background and when it quits.
//
// The count and the first-start date are stored and the store saved when the
// manager starts, so a game killed right after start still counts the start.
//
// One for the whole process: the first manager stays; a later one removes
// itself. Main thread only.

#include <cstdint>
#include <string>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/sdk/AnalyticsEvent.h"

namespace kav {

struct EggGuyData;
struct ObjectiveHolder;

class AnalyticsManager : public Behaviour {
public:
    static constexpr const char* APP_OPEN_KEY = "NumberOfAppOpen";
    static constexpr const char* FIRST_OPEN_DATE_KEY = "FirstOpenDate";
    /// Levels are reported in bands of this many.
    static constexpr int LEVEL_RANGE = 20;

    /// The live manager, or none.
    static Ref<AnalyticsManager> instance;
    /// Starts of the game on this installation, this one included (0 before
    /// a manager has started).
    static int NumberOfAppOpen;

    /// Sends the custom event `key` with `parameters` (or none).
    static void AddCredit(const std::string& key, const AnalyticsEvent::Parameters& parameters = {});
    /// Sends the custom event `key` with the single parameter `valueName` = `value`.
    static void AddCredit(const std::string& key, const std::string& valueName, AnalyticsEvent::Value value);

    /// "EggUnlock:" + indexAll {"TotalDaysInGame", "Session"}: the unlock
    /// announcement showed the egg.
    static void SendEggUnlock(const EggGuyData& egg);
    /// "EggBought:" + indexAll {"TotalDaysInGame", "Session"}.
    static void SendEggPurchase(const EggGuyData& egg);
    /// The tutorial-complete event of the attribution service.
    static void SendTutorialDone();

    /// "levelrange" of an objective given at `level`: (level / 20) × 20.
    static std::int64_t LevelRange(std::int32_t level);
    /// "MinsToComplete": whole minutes from `startPlaySeconds` to
    /// `totalPlaySeconds` (0 when the start lies ahead).
    static std::int64_t MinutesToComplete(std::int64_t totalPlaySeconds, std::int64_t startPlaySeconds);

    /// Back to the start values of the process-wide fields (tests).
    static void ResetStaticsForTests();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void CountAppOpen();
    void HandleMatchStarted();
    void HandleRoundEnded();
    void HandleGameEnded();
    void HandleObjectiveComplete(const ObjectiveHolder& objective);
    void HandleObjectiveSkipped(const ObjectiveHolder& objective);
    void SendObjectiveEvent(const std::string& prefix, const ObjectiveHolder& objective);
    static int PlayerPowerUses();
    /// The ad mediation service's impression data, to the progression service.
    static void ForwardImpression(const AnalyticsEvent::Parameters& data);

    bool isInstance_ = false;
    bool impressionsSubscribed_ = false;
    /// The player's super powers in the finished rounds of this match.
    int powerUsesThisMatch_ = 0;
};

}  // namespace kav
