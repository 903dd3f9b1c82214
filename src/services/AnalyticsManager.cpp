/*
 * Turns what happens in the game into analytics events. Awake settles which manager stays and
 * subscribes that one to the match and objective events; Start then counts the app start and
 * connects ad impressions, and OnDestroy undoes both. The match handlers share one running total
 * of power uses: zeroed when a match starts, added to as each round ends and sent when the match
 * ends. Custom events built here leave through AddCredit, while the egg reports are handed to
 * EggPurchaseReport.
 */
#include "services/AnalyticsManager.h"

#include "core/EggGuyData.h"
#include "core/EggPurchaseReport.h"
#include "core/GameClock.h"
#include "core/GamePlayTime.h"
#include "fight/EggController.h"
#include "fight/EggSuperPowerState.h"
#include "fight/GameManager.h"
#include "fight/MatchManager.h"
#include "objectives/ObjManager.h"
#include "objectives/ObjectiveHolder.h"
#include "platform/base/Log.h"
#include "platform/base/Saturating.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Singleton.h"
#include "platform/prefs/Prefs.h"
#include "platform/sdk/AdService.h"
#include "platform/sdk/Analytics.h"

namespace kav {

Ref<AnalyticsManager> AnalyticsManager::instance;
int AnalyticsManager::NumberOfAppOpen = 0;

void AnalyticsManager::AddCredit(const std::string& key, const AnalyticsEvent::Parameters& parameters) {
    Analytics::Current().CustomEvent(key, parameters);
}

void AnalyticsManager::AddCredit(const std::string& key, const std::string& valueName, AnalyticsEvent::Value value) {
    Analytics::Current().CustomEvent(key, {{valueName, std::move(value)}});
}

void AnalyticsManager::SendEggUnlock(const EggGuyData& egg) { EggPurchaseReport::SendEggUnlock(egg); }

void AnalyticsManager::SendEggPurchase(const EggGuyData& egg) { EggPurchaseReport::SendEggPurchase(egg); }

void AnalyticsManager::SendTutorialDone() {
    Analytics::Current().Attribution(Analytics::AttributionType::TutorialComplete);
}

std::int64_t AnalyticsManager::LevelRange(std::int32_t level) {
    // A damaged negative level reads as the first band.
    if (level < 0) return 0;
    // Integer division drops the remainder: level 47 gives 2 * 20 = 40, and levels 0 to 19 give 0.
    return std::int64_t{level / LEVEL_RANGE} * LEVEL_RANGE;
}

std::int64_t AnalyticsManager::MinutesToComplete(std::int64_t totalPlaySeconds, std::int64_t startPlaySeconds) {
    // Equal or reversed times end here, so the difference below is positive. Its division drops
    // the rest: from 25 to 150 seconds is 125 seconds, reported as 2 minutes, and anything under
    // 60 seconds as 0.
    if (totalPlaySeconds <= startPlaySeconds) return 0;
    return SaturatingSub(totalPlaySeconds, startPlaySeconds) / 60;
}

// Touches the static fields alone: the stored count, the first-start date and a living manager's
// subscriptions stay as they are.
void AnalyticsManager::ResetStaticsForTests() {
    instance.reset();
    NumberOfAppOpen = 0;
}

void AnalyticsManager::Awake() {
    // A later manager leaves before it subscribes, so no event is reported twice. Its isInstance_
    // stays false, which makes its Start and OnDestroy do nothing.
    if (instance.get()) {
        GameObject::Destroy(this);
        return;
    }
    instance = Ref<AnalyticsManager>(this);
    isInstance_ = true;
    MatchManager::GameStarted.Subscribe(this, &AnalyticsManager::HandleMatchStarted);
    MatchManager::RoundEnded.Subscribe(this, &AnalyticsManager::HandleRoundEnded);
    MatchManager::GameEnded.Subscribe(this, &AnalyticsManager::HandleGameEnded);
    ObjManager::LevelComplete.Subscribe(this, &AnalyticsManager::HandleObjectiveComplete);
    ObjManager::ObjSkipped.Subscribe(this, &AnalyticsManager::HandleObjectiveSkipped);
}

void AnalyticsManager::Start() {
    if (!isInstance_) return;
    CountAppOpen();
    AdService::ImpressionDataReady.Subscribe(&AnalyticsManager::ForwardImpression);
    // Remembers that Start got this far, because a manager can be destroyed after Awake but before
    // Start; OnDestroy then has no impression handler to remove.
    impressionsSubscribed_ = true;
}

void AnalyticsManager::ForwardImpression(const AnalyticsEvent::Parameters& data) {
    Analytics::Current().AdImpression(data);
}

void AnalyticsManager::OnDestroy() {
    if (!isInstance_) return;
    MatchManager::GameStarted.Unsubscribe(this, &AnalyticsManager::HandleMatchStarted);
    MatchManager::RoundEnded.Unsubscribe(this, &AnalyticsManager::HandleRoundEnded);
    MatchManager::GameEnded.Unsubscribe(this, &AnalyticsManager::HandleGameEnded);
    ObjManager::LevelComplete.Unsubscribe(this, &AnalyticsManager::HandleObjectiveComplete);
    ObjManager::ObjSkipped.Unsubscribe(this, &AnalyticsManager::HandleObjectiveSkipped);
    if (impressionsSubscribed_) AdService::ImpressionDataReady.Unsubscribe(&AnalyticsManager::ForwardImpression);
    // Cleared only while it still points here, so a manager that has since taken the place is not
    // dropped.
    if (instance.get() == this) instance.reset();
}

void AnalyticsManager::CountAppOpen() {
    EncryptedStore& store = Prefs::Encrypted();
    // A negative stored count is lifted to 0 first, so the result is at least 1; at the top of the
    // int range it stays there instead of wrapping.
    NumberOfAppOpen = SaturatingIncrement(std::max(0, store.GetInt(APP_OPEN_KEY, 0)));
    store.SetInt(APP_OPEN_KEY, NumberOfAppOpen);
    // Written only while the key is absent, so later starts keep the first date.
    if (!store.HasKey(FIRST_OPEN_DATE_KEY)) store.SetLong(FIRST_OPEN_DATE_KEY, GameClock::LocalNow().ticks);
    // Saved now: a game that is killed before its first background or quit
    // still counts this start.
    store.Save();
}

// Follows the links from the fight to the user's egg to its power state. A missing link gives 0,
// so such a round adds nothing to the match total.
int AnalyticsManager::PlayerPowerUses() {
    GameManager* fight = Singleton<GameManager>::TryInstance();
    EggController* player = fight ? fight->EggControllerUser.get() : nullptr;
    EggSuperPowerState* powers = player ? player->SuperPowerController.get() : nullptr;
    return powers ? powers->SuperPowerUseCount : 0;
}

void AnalyticsManager::HandleMatchStarted() {
    powerUsesThisMatch_ = 0;
    AddCredit("MatchStarted");
}

// Reads the count from the user's current egg, so it has to run before the next round's egg
// replaces it. Rounds with 2, 0 and 3 uses add up to 5.
void AnalyticsManager::HandleRoundEnded() {
    // Each round is a new egg with its own count: the match's total is kept
    // here, round by round.
    powerUsesThisMatch_ = SaturatingAdd(powerUsesThisMatch_, PlayerPowerUses());
}

void AnalyticsManager::HandleGameEnded() {
    MatchManager* match = MatchManager::Instance.get();
    if (!match) {
        Log::Warn("AnalyticsManager: a match ended with no match manager; nothing is reported");
        return;
    }
    // The two finishes are independent: a match can send both, one or neither, ahead of
    // "MatchEnded".
    if (match->SuperFinish) AddCredit("SuperFinish");
    if (match->PerfectFinish) AddCredit("PerfectFinish");
    AddCredit("MatchEnded", "DidWin", match->DidUserWin());
    // Covers the rounds whose end was raised before this handler ran.
    AddCredit("SuperPowerUsePerMatch", "PowerUsePerMatch", std::int64_t{powerUsesThisMatch_});
    GameManager* fight = Singleton<GameManager>::TryInstance();
    EggController* player = fight ? fight->EggControllerUser.get() : nullptr;
    const EggGuyData* egg = player ? player->SelectedEgg : nullptr;
    // The event goes out even without a fight, player or selected egg; the index is then 0.
    AddCredit("EggUsedOnMatch", "EggIndex", std::int64_t{egg ? egg->indexAll : 0});
}

void AnalyticsManager::HandleObjectiveComplete(const ObjectiveHolder& objective) {
    SendObjectiveEvent("ObjComplete:", objective);
}

void AnalyticsManager::HandleObjectiveSkipped(const ObjectiveHolder& objective) {
    SendObjectiveEvent("ObjSkip:", objective);
}

void AnalyticsManager::SendObjectiveEvent(const std::string& prefix, const ObjectiveHolder& objective) {
    // The kind becomes part of the event name, so each kind is counted as an event of its own.
    // Play time is read now, at the moment of reporting.
    AddCredit(prefix + std::string(ObjectiveHolder::TypeName(objective.Type)),
              {{"levelrange", LevelRange(objective.LevelStarted)},
               {"MinsToComplete", MinutesToComplete(GamePlayTime::Total(), objective.ObjectiveStartTime)}});
}

}  // namespace kav
