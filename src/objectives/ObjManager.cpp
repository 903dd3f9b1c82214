/*
 * Tracks the player's objectives in a fixed set of slots, one of them daily, and keeps their state
 * and progress in the encrypted preferences. Awake restores the saved slots and draws the rest;
 * match, share and unlock events then raise counters or trigger CheckAndRewardObjectiveCompletion,
 * which compares progress with the target. CompleteSlot pays, refills the slot and raises the
 * level. Slots point into the two pool vectors, so these must not be resized once slots are
 * filled. HandleRoundEnded has to run before HandleGameEnded, which uses the opponent's race
 * recorded there. Update renews the daily objective by the wall clock.
 */
#include "objectives/ObjManager.h"

#include <algorithm>
#include <fmt/format.h>

#include "core/EggTypeManager.h"
#include "core/FightFacts.h"
#include "core/GamePlayTime.h"
#include "core/Localization.h"
#include "core/MenuFacts.h"
#include "core/UserManager.h"
#include "fight/EggController.h"
#include "fight/GameManager.h"
#include "fight/InGameComboManager.h"
#include "fight/MatchManager.h"
#include "platform/base/Log.h"
#include "platform/base/Saturating.h"
#include "platform/engine/Random.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Singleton.h"
#include "platform/prefs/Prefs.h"
#include "platform/sdk/Analytics.h"
#include "services/FacebookManager.h"
#include "store/StoreManager.h"

namespace kav {

// A reference to PlayerLevel's event, not an event of its own: subscribers under either name are
// in the same list.
GameEvent& ObjManager::LevelChanged = PlayerLevel::LevelChanged;
GameEvent ObjManager::MissionDataChanged;
Event<const ObjectiveHolder&> ObjManager::LevelComplete;
Event<const ObjectiveHolder&> ObjManager::ObjSkipped;

namespace {

std::string SlotKey(const char* prefix, int n) { return prefix + std::to_string(n); }

// Null when no egg is chosen or the egg has no race; callers have to check.
EggRaceData* ChosenRace() {
    EggGuyData* egg = UserManager::ChoosenEggGuy();
    return egg ? egg->Race : nullptr;
}

}  // namespace

ObjManager::ObjManager() : ObjManager(ObjectivePool::ReadFile(ObjectivePool::DefaultPath())) {}

ObjManager::ObjManager(ObjectivePoolContent content)
    : ObjectiveList(std::move(content.ObjectiveList)),
      DailyObjectiveList(std::move(content.DailyObjectiveList)),
      DailyCompleteObj(content.DailyCompleteObj),
      contentProblems(std::move(content.problems)) {}

ObjManager* ObjManager::TryInstance() { return Singleton<ObjManager>::TryInstance(); }

// ---------------------------------------------------------------- start-up

void ObjManager::Awake() {
    // These kinds need other players; they are never given.
    auto never = [](const ObjectiveHolder& o) {
        return o.Type == ObjTypes::FightLocalFight || o.Type == ObjTypes::FightAgainstOtherPeople;
    };
    // Filtering has to happen before the first LoadSlot or draw. Erasing shifts the vector's
    // elements, and the slots hold the addresses of those elements.
    std::erase_if(ObjectiveList, never);
    std::erase_if(DailyObjectiveList, never);

    // Every stored slot is loaded before any is drawn: a draw excludes the
    // kinds of the other slots, which must already be in place.
    std::array<bool, SLOT_COUNT> loaded{};
    for (int n = 0; n < SLOT_COUNT; ++n) {
        LoadSlot(n);
        loaded[static_cast<std::size_t>(n)] = CurrentObjectiveList[static_cast<std::size_t>(n)] != nullptr;
    }
    for (int n = 0; n < SLOT_COUNT; ++n)
        if (!loaded[static_cast<std::size_t>(n)]) GetNewObjective(n);

    // Until this runs, dailyArmed_ is false and Update leaves the daily slot alone, so no renewal
    // is judged against a DailyToTime that has not been set.
    Invoke("InitDaily", DAILY_SETUP_DELAY, [this] { InitDaily(); });

    MatchManager::GameEnded.Subscribe(this, &ObjManager::HandleGameEnded);
    MatchManager::RoundEnded.Subscribe(this, &ObjManager::HandleRoundEnded);
    MatchManager::PerfectWin.Subscribe(this, &ObjManager::HandlePerfectWin);
    MatchManager::SuperWin.Subscribe(this, &ObjManager::HandleSuperWin);
    InGameComboManager::HeadBlock.Subscribe(this, &ObjManager::HandleHeadBlock);
    GameEventManager::AssKick.Subscribe(this, &ObjManager::HandleAssKick);
    GameEventManager::SuperBarFinishUser.Subscribe(this, &ObjManager::HandleSuperBarFinishUser);
    // Unlocks need no counter, because GetObjectiveCurrentValue reads them from the catalogue. The
    // event only has to trigger the check.
    EggTypeManager::RaceUnlocked.Subscribe(this, &ObjManager::CheckAndRewardObjectiveCompletionHelper);
    EggTypeManager::EggUnlocked.Subscribe(this, &ObjManager::CheckAndRewardObjectiveCompletionHelper);
    Localization::LanguageChanged.Subscribe(this, &ObjManager::HandleLanguageChanged);
    FacebookManager::FacebookShared.Subscribe(this, &ObjManager::HandleFacebookShared);
    FacebookManager::TwitterShared.Subscribe(this, &ObjManager::HandleTwitterShared);
    SceneManager::sceneLoaded.Subscribe(this, &ObjManager::HandleSceneLoaded);
    // The store may be absent. The instance subscribed to is remembered so that OnDestroy can tell
    // whether it is still the current one.
    if (StoreManager* store = Singleton<StoreManager>::TryInstance()) {
        store->DailyBonusCheckComplete.Subscribe(this, &ObjManager::CheckAndRewardObjectiveCompletionHelper);
        storeSubscribed_ = store;
    }
    subscribed_ = true;
}

void ObjManager::OnDestroy() {
    // The game keeps the tracker for the whole process; a tool or a test that
    // takes the managers down must not leave handlers pointing at it.
    if (!subscribed_) return;
    MatchManager::GameEnded.Unsubscribe(this, &ObjManager::HandleGameEnded);
    MatchManager::RoundEnded.Unsubscribe(this, &ObjManager::HandleRoundEnded);
    MatchManager::PerfectWin.Unsubscribe(this, &ObjManager::HandlePerfectWin);
    MatchManager::SuperWin.Unsubscribe(this, &ObjManager::HandleSuperWin);
    InGameComboManager::HeadBlock.Unsubscribe(this, &ObjManager::HandleHeadBlock);
    GameEventManager::AssKick.Unsubscribe(this, &ObjManager::HandleAssKick);
    GameEventManager::SuperBarFinishUser.Unsubscribe(this, &ObjManager::HandleSuperBarFinishUser);
    EggTypeManager::RaceUnlocked.Unsubscribe(this, &ObjManager::CheckAndRewardObjectiveCompletionHelper);
    EggTypeManager::EggUnlocked.Unsubscribe(this, &ObjManager::CheckAndRewardObjectiveCompletionHelper);
    Localization::LanguageChanged.Unsubscribe(this, &ObjManager::HandleLanguageChanged);
    FacebookManager::FacebookShared.Unsubscribe(this, &ObjManager::HandleFacebookShared);
    FacebookManager::TwitterShared.Unsubscribe(this, &ObjManager::HandleTwitterShared);
    SceneManager::sceneLoaded.Unsubscribe(this, &ObjManager::HandleSceneLoaded);
    // The remembered pointer is only compared until it is known to be the live instance. A store
    // destroyed earlier is therefore never dereferenced.
    if (storeSubscribed_ && Singleton<StoreManager>::TryInstance() == storeSubscribed_)
        storeSubscribed_->DailyBonusCheckComplete.Unsubscribe(this, &ObjManager::CheckAndRewardObjectiveCompletionHelper);
    storeSubscribed_ = nullptr;
    subscribed_ = false;
}

void ObjManager::OnApplicationPause(bool paused) {
    // Frames may not run while the application is paused, so on resume the renewal moment is
    // worked out again and a daily objective missed meanwhile is drawn at once.
    if (!paused) InitDaily();
}

// ---------------------------------------------------------------- slots

void ObjManager::LoadSlot(int n) {
    auto& slot = CurrentObjectiveList[static_cast<std::size_t>(n)];
    // Cleared first for two reasons: each early return then leaves the slot empty for the caller
    // to fill, and the search below does not reject the record this slot held before.
    slot = nullptr;
    EncryptedStore& store = Prefs::Encrypted();
    const std::string typeKey = SlotKey(OBJ_TYPE_KEY, n);
    const PrefValue* stored = store.Find(typeKey);
    if (!stored) return;
    // A value of another type, or a number that is no kind, is damage or
    // tampering: the slot reads as absent and gets a fresh draw.
    const std::int32_t value = store.GetInt(typeKey, -1);
    const auto kind = ObjectiveHolder::TypeFromValue(value);
    if (!kind) {
        Log::Warn("Objective slot {}: stored kind {} is not an objective kind; drawing a new one", n, value);
        return;
    }
    // The placeholder is a member of this class and is looked up directly, not in a pool. Only the
    // daily slot may hold it; stored for another slot, it counts as absent and leads to a draw.
    if (*kind == ObjTypes::DailyComplete) {
        if (n == DAILY_SLOT) slot = &DailyCompleteObj;
        return;
    }
    // A negative stored level is raised to 0 before it is used to choose the record and compute
    // the target.
    const std::int32_t level = std::max<std::int32_t>(0, store.GetInt(SlotKey(OBJ_LEVEL_KEY, n), 0));
    // The record the draw would have picked: the first of the kind that the
    // stored level allowed, and never one another slot already holds.
    for (ObjectiveHolder& record : PoolOf(n)) {
        if (record.Type != *kind || record.MinLevel > level) continue;
        if (std::find(CurrentObjectiveList.begin(), CurrentObjectiveList.end(), &record) != CurrentObjectiveList.end())
            continue;
        slot = &record;
        break;
    }
    if (!slot) {
        Log::Warn("Objective slot {}: no {} record at level {} in the pool; drawing a new one", n,
                  ObjectiveHolder::TypeName(*kind), level);
        return;
    }
    // ComputeTarget reads LevelStarted, so the stored level has to be in the record before that
    // call. The target then matches the level at which the objective was given, not the player's
    // present one.
    slot->LevelStarted = level;
    slot->ObjectiveStartTime = store.GetLong(SlotKey(OBJ_TIME_KEY, n), 0);
    ComputeTarget(n);
}

void ObjManager::GetNewObjective(int n) {
    // Written before the draw, so the day counts as served even if no candidate is left. It also
    // keeps InitDaily from drawing again after Awake has just filled an empty daily slot.
    if (n == DAILY_SLOT) Prefs::Encrypted().SetLong(DAILY_GIVEN_TIME_KEY, GameClock::LocalNow().ticks);
    std::vector<ObjectiveHolder>& pool = PoolOf(n);
    const std::int32_t level = CurrentLevel();
    std::vector<ObjectiveHolder*> candidates;
    for (ObjectiveHolder& record : pool)
        if (record.MinLevel <= level) candidates.push_back(&record);
    const std::size_t possible = candidates.size();
    std::vector<ObjectiveHolder*> remaining;
    for (ObjectiveHolder* c : candidates) {
        auto sameKind = [c](const ObjectiveHolder* o) { return o && o->Type == c->Type; };
        // The slot being refilled is compared too, so the kind it still holds is not drawn twice
        // in a row.
        if (std::any_of(CurrentObjectiveList.begin(), CurrentObjectiveList.end(), sameKind)) continue;
        // Keeps the first eligible record of each kind, in pool order. If kind A has three
        // eligible records and kind B one, the draw sees one A and one B. LoadSlot relies on the
        // same rule to find the record again from its kind and level.
        if (std::any_of(remaining.begin(), remaining.end(), sameKind)) continue;
        remaining.push_back(c);
    }
    // With nothing to draw, the slot keeps what it held, which may be null, and nothing is saved
    // for it.
    if (remaining.empty()) {
        Log::Error("GetNewObjective is left with zero objectives for {} posible was {} currenlvl: {} currenobjective was {}",
                   n, possible, level, SlotsText());
        return;
    }
    ObjectiveHolder* picked = remaining[static_cast<std::size_t>(Random::Range(0, static_cast<int>(remaining.size())))];
    picked->LevelStarted = level;
    picked->ObjectiveStartTime = GamePlayTime::Total();
    CurrentObjectiveList[static_cast<std::size_t>(n)] = picked;
    SaveSlot(n);
    // The target first: for the daily objective it also binds the race, and
    // the counter to clear is the new race's, not the one of the last draw.
    ComputeTarget(n);
    // A beginner completes this kind with a single fight. The line has to follow ComputeTarget,
    // which would otherwise overwrite the 1.
    if (level <= 1 && picked->Type == ObjTypes::FightXTimesTotal) picked->value1 = 1;
    // Progress starts from zero for the new objective. Two kinds count per race and clear only the
    // key of their own race; the rest use one counter per kind.
    switch (picked->Type) {
        case ObjTypes::FightWithRace:
            Prefs::Encrypted().SetInt(RaceCounterKey(FIGHT_WITH_RACE_KEY, picked->eggRaceValue), 0);
            break;
        case ObjTypes::WinAFightWithChickenToX:
            Prefs::Encrypted().SetInt(RaceCounterKey(WIN_WITH_CHICKEN_KEY, picked->eggRaceValue), 0);
            break;
        default: SetCounter(picked->Type, 0); break;
    }
}

void ObjManager::ComputeTarget(int n) {
    ObjectiveHolder* o = CurrentObjectiveList[static_cast<std::size_t>(n)];
    if (!o) return;
    // The target lives in the pool record itself and is derived from the level at which the
    // objective was given, so it stays the same while the player's level rises.
    o->value1 = ObjectiveHolder::TargetFor(o->Type, o->ValueConst, o->ValueDivider, o->LevelStarted);
    if (n != DAILY_SLOT) return;
    // Only the daily slot gets here: its race follows the level, while records in the other slots
    // keep the race they came with.
    if (EggRaceData* race = EggTypeManager::GetHighestRaceForLevel(o->LevelStarted)) {
        o->eggRaceValue = race->RaceType;
    } else {
        Log::Error("Objective slot 0: no race for level {}; the daily objective keeps {}", o->LevelStarted,
                   RaceTypeName(o->eggRaceValue));
    }
}

// Stores just the kind, the level and the start time. LoadSlot finds the record again from the
// first two and computes the target, and for the daily slot the race, anew.
void ObjManager::SaveSlot(int n) {
    const ObjectiveHolder* o = CurrentObjectiveList[static_cast<std::size_t>(n)];
    if (!o) return;
    EncryptedStore& store = Prefs::Encrypted();
    store.SetInt(SlotKey(OBJ_TYPE_KEY, n), static_cast<std::int32_t>(o->Type));
    store.SetInt(SlotKey(OBJ_LEVEL_KEY, n), o->LevelStarted);
    store.SetLong(SlotKey(OBJ_TIME_KEY, n), o->ObjectiveStartTime);
}

std::string ObjManager::SlotsText() const {
    std::string text = "[";
    for (int n = 0; n < SLOT_COUNT; ++n) {
        const ObjectiveHolder* o = CurrentObjectiveList[static_cast<std::size_t>(n)];
        if (n > 0) text += ", ";
        text += o ? std::string(ObjectiveHolder::TypeName(o->Type)) : "null";
    }
    return text + "]";
}

// ---------------------------------------------------------------- completion

bool ObjManager::CheckAndRewardObjectiveCompletion() {
    bool completed = false;
    for (int n = 0; n < SLOT_COUNT && !completed; ++n) {
        if (!CurrentObjectiveList[static_cast<std::size_t>(n)]) {
            Log::Error("Objective list at {} is null at CheckAndRewardObjectiveCompletion", n);
            LoadSlot(n);
            // A slot that cannot be loaded is drawn, as at start-up.
            if (!CurrentObjectiveList[static_cast<std::size_t>(n)]) GetNewObjective(n);
        }
        // Read again after the repair above, since the slot may have been filled just now. It can
        // still be null if the draw found nothing.
        const ObjectiveHolder* o = CurrentObjectiveList[static_cast<std::size_t>(n)];
        if (!o || o->Type == ObjTypes::DailyComplete) continue;
        // Counters are not capped at the target, so progress may lie above it; a test for equality
        // would miss that.
        if (GetObjectiveCurrentValue(*o) >= GetObjectiveFullValue(*o)) {
            CompleteSlot(n);
            completed = true;
        }
    }
    // Raised even when nothing was completed, because counters shown on the mission cards may have
    // moved since the last check.
    MissionDataChanged.Raise();
    return completed;
}

void ObjManager::SkipObjective(const ObjectiveHolder& obj) {
    for (int n = 0; n < SLOT_COUNT; ++n) {
        // Matches by address, not by content: the caller has to pass the record held in a slot. A
        // copy matches nothing and the call has no effect.
        if (CurrentObjectiveList[static_cast<std::size_t>(n)] != &obj) continue;
        // The placeholder is no objective: skipping it would pay and raise
        // the level again and again.
        if (obj.Type == ObjTypes::DailyComplete) return;
        // Listeners hear of the skip while the slot still holds the objective. CompleteSlot then
        // pays the reward and raises the level just as for one that was met.
        ObjSkipped.Raise(obj);
        CompleteSlot(n);
        return;
    }
}

void ObjManager::CompleteSlot(int n) {
    ObjectiveHolder* o = CurrentObjectiveList[static_cast<std::size_t>(n)];
    if (!o) return;
    const std::int32_t reward = o->Reward();
    // The currency and the level gain follow the record's group, daily paying energy and regular
    // paying gold. What fills the slot afterwards depends on the slot number.
    const bool daily = o->ObjectiveType == ObjectiveGroupType::Daily;
    if (daily) {
        UserManager::SetEnergyCount(SaturatingAdd(UserManager::EnergyCount(), reward));
    } else {
        UserManager::SetGoldCount(SaturatingAdd(UserManager::GoldCount(), reward));
        // Objective rewards count as collected coins. This happens before the redraw, so if the
        // new objective is the coin one, its counter is cleared afterwards and this payment does
        // not give it a head start.
        AddToCounter(ObjTypes::CollectXCoins, reward);
    }
    Log::Info("Objective done: {} in slot {} ({} {}); level {} → {}", ObjectiveHolder::TypeName(o->Type), n, reward,
              daily ? "energy" : "gold", CurrentLevel(),
              SaturatingAdd(CurrentLevel(), daily ? DAILY_LEVEL_GAIN : REGULAR_LEVEL_GAIN));
    // Raised before the slot is refilled, so listeners still find the completed objective in
    // place.
    LevelComplete.Raise(*o);
    // The new draw uses the level before this completion's gain.
    if (n == DAILY_SLOT) {
        // The placeholder fills the daily slot until the next renewal. Saving it makes LoadSlot
        // restore it after a restart; an absent slot would be given a fresh objective the same
        // day.
        CurrentObjectiveList[DAILY_SLOT] = &DailyCompleteObj;
        SaveSlot(DAILY_SLOT);
    } else {
        GetNewObjective(n);
    }
    SetCurrentLevel(SaturatingAdd(CurrentLevel(), daily ? DAILY_LEVEL_GAIN : REGULAR_LEVEL_GAIN));
    MissionDataChanged.Raise();
    Analytics::Current().Progression(Analytics::ProgressionStatus::Complete, "Objective Completed");
}

// ---------------------------------------------------------------- progress

std::int32_t ObjManager::GetObjectiveFullValue(const ObjectiveHolder& obj) const {
    switch (obj.Type) {
        case ObjTypes::UnlockRace: return 1;
        case ObjTypes::UnlockAllEggsOfARace: {
            EggRaceData* race = EggTypeManager::GetRaceFromType(obj.eggRaceValue);
            if (!race) {
                Log::Error("Objective UnlockAllEggsOfARace: the catalogue has no race {}", RaceTypeName(obj.eggRaceValue));
                // Paired with the progress of 0 that GetObjectiveCurrentValue returns for a
                // missing race: 0 of 1 cannot complete the objective by mistake.
                return 1;
            }
            return static_cast<std::int32_t>(race->GuyList.size());
        }
        case ObjTypes::WinWithLessHeathThanX:
        case ObjTypes::WinUnderXSeconds:
        case ObjTypes::LoseRoundToOpponentWithXHealth:
        case ObjTypes::DontDealDamageForXSeconds:
        case ObjTypes::AirTime: return 1;
        default: return obj.value1;
    }
}

// Progress comes from three sources: the catalogue for unlock kinds, a counter per race for the
// two race kinds, and the counter named after the kind for the others. The race keys have to match
// those cleared in GetNewObjective.
std::int32_t ObjManager::GetObjectiveCurrentValue(const ObjectiveHolder& obj) const {
    switch (obj.Type) {
        case ObjTypes::UnlockRace:
        case ObjTypes::UnlockAllEggsOfARace: {
            EggRaceData* race = EggTypeManager::GetRaceFromType(obj.eggRaceValue);
            if (!race) {
                Log::Error("Objective {}: the catalogue has no race {}; progress 0", ObjectiveHolder::TypeName(obj.Type),
                           RaceTypeName(obj.eggRaceValue));
                return 0;
            }
            if (obj.Type == ObjTypes::UnlockRace) return race->isUnlocked() ? 1 : 0;
            return static_cast<std::int32_t>(
                std::count_if(race->GuyList.begin(), race->GuyList.end(), [](const EggGuyData& e) { return e.isBought(); }));
        }
        case ObjTypes::FightWithRace:
            return Prefs::Encrypted().GetInt(RaceCounterKey(FIGHT_WITH_RACE_KEY, obj.eggRaceValue), 0);
        case ObjTypes::WinAFightWithChickenToX:
            return Prefs::Encrypted().GetInt(RaceCounterKey(WIN_WITH_CHICKEN_KEY, obj.eggRaceValue), 0);
        default: return Counter(obj.Type);
    }
}

std::string ObjManager::GetObjectiveComplitionRateText(const ObjectiveHolder* obj) const {
    if (!obj) {
        Log::Error("GetObjectiveComplitionRateText obj is null");
        return {};
    }
    if (obj->Type == ObjTypes::UnlockRace) return {};
    // Shows at least 1 left, since an objective stays in its slot until the next completion check.
    // A target of 5 with progress 3 gives 2; with progress 5 or 7 it gives 1. The subtraction is
    // done in 64 bits so it cannot overflow.
    const std::int64_t left = std::max<std::int64_t>(
        1, static_cast<std::int64_t>(GetObjectiveFullValue(*obj)) - GetObjectiveCurrentValue(*obj));
    return Localization::Format(Localization::Get("({0} left)"), {std::to_string(left)});
}

void ObjManager::UpdateMissionCards() { MissionDataChanged.Raise(); }

// ---------------------------------------------------------------- counters

std::int32_t ObjManager::Counter(ObjTypes type) {
    return Prefs::Encrypted().GetInt(std::string(ObjectiveHolder::TypeName(type)), 0);
}

void ObjManager::SetCounter(ObjTypes type, std::int32_t value) {
    Prefs::Encrypted().SetInt(std::string(ObjectiveHolder::TypeName(type)), value);
}

void ObjManager::AddToCounter(ObjTypes type, std::int32_t amount) {
    // Saturating, so a counter at the top of its range stays there instead of wrapping to a
    // negative value and losing the objective's progress.
    SetCounter(type, SaturatingAdd(Counter(type), amount));
}

std::string ObjManager::RaceCounterKey(const char* prefix, RaceTypes race) {
    return prefix + std::string(RaceTypeName(race));
}

// Counts one event for a kind, subject to the daily objective's race. If the daily slot holds this
// kind, only an event with the chosen egg of its race counts; if it does not, any race counts.
// Both cases use the same counter, because a draw avoids the kinds held by other slots.
void ObjManager::RaceBoundIncrement(ObjTypes type) {
    const ObjectiveHolder* daily = CurrentObjectiveList[DAILY_SLOT];
    if (daily && daily->Type == type) {
        EggRaceData* chosen = ChosenRace();
        if (!chosen || chosen->RaceType != daily->eggRaceValue) return;
    }
    AddToCounter(type, 1);
}

// ---------------------------------------------------------------- counting

bool ObjManager::CountingSkipped() const {
    return FightFacts::TutorialInAction || MatchManager::CurrentGameMode == MatchManager::GameType::Endless ||
           TwoPlayerMatch();
}

bool ObjManager::TwoPlayerMatch() {
    // Two people on one screen: nothing of it is the player's own progress.
    return MatchManager::CurrentGameMode == MatchManager::GameType::Multi;
}

void ObjManager::HandleFacebookShared() {
    AddToCounter(ObjTypes::ShareOnFacebook, 1);
    // Shares happen outside the match flow, so completion is checked at once. The handlers for
    // fight events only count and leave the check to a later call.
    CheckAndRewardObjectiveCompletion();
}

void ObjManager::HandleTwitterShared() {
    AddToCounter(ObjTypes::ShareOnTwitter, 1);
    CheckAndRewardObjectiveCompletion();
}

void ObjManager::HandleVideoShared() {
    AddToCounter(ObjTypes::ShareOnEveryPlay, 1);
    CheckAndRewardObjectiveCompletion();
}

void ObjManager::HandleHeadBlock() {
    if (!CountingSkipped()) RaceBoundIncrement(ObjTypes::MakeXHeadBlocksInTotal);
}

void ObjManager::HandleAssKick() {
    if (!CountingSkipped()) RaceBoundIncrement(ObjTypes::MakeXAssKickInTotal);
}

void ObjManager::HandlePerfectWin() {
    if (!TwoPlayerMatch()) AddToCounter(ObjTypes::WinPerfectMatch, 1);
}

void ObjManager::HandleSuperWin() {
    if (!TwoPlayerMatch()) RaceBoundIncrement(ObjTypes::WintWithSuperpower);
}

void ObjManager::HandleSuperBarFinishUser() {
    // The tutorial fires the power for the player, and a two-player match is
    // not the player's own: neither meets an objective.
    if (FightFacts::TutorialInAction || TwoPlayerMatch()) return;
    AddToCounter(ObjTypes::UseSuperPower, 1);
}

void ObjManager::HandleGameEnded() {
    if (CountingSkipped()) return;
    MatchManager* match = MatchManager::Instance.get();
    if (!match) {
        Log::Error("ObjManager: a match ended with no match manager; nothing counted");
        return;
    }
    // May be null. The chicken, stronger-race and fight-with-race counts need it and are then
    // skipped, while the total number of fights still rises.
    EggRaceData* chosen = ChosenRace();
    if (match->DidUserWin()) {
        RaceBoundIncrement(ObjTypes::WinFight);
        EncryptedStore& store = Prefs::Encrypted();
        // With no win stored, the date falls back to the epoch, which is more than one day ago, so
        // a first win starts the series at 1.
        const int days = GameClock::WholeDaysBetween(GameClock::GetDateFromEpoch(store.GetLong(LAST_WIN_TIME_KEY, 0)),
                                                     GameClock::GetNow());
        // A gap of exactly one day extends the series and a longer one restarts it; otherwise both
        // the counter and the stored time stay as they are. Wins with gaps of 5, 1, 0 and 1 days
        // leave the counter at 1, 2, 2 and 3.
        if (days > 1) {
            SetCounter(ObjTypes::WinFightForDays, 1);
            store.SetLong(LAST_WIN_TIME_KEY, GameClock::GetEpochTime());
        } else if (days == 1) {
            AddToCounter(ObjTypes::WinFightForDays, 1);
            store.SetLong(LAST_WIN_TIME_KEY, GameClock::GetEpochTime());
        }
        // While a daily objective of this kind is bound to a race, a win with another race neither
        // adds to the streak nor breaks it. A loss resets it whatever the race.
        RaceBoundIncrement(ObjTypes::WinXFightsInARow);
        // The opponent's race was stored by HandleRoundEnded. A negative index stands for no
        // recorded opponent, and nothing is counted against it.
        if (chosen && chosen->RaceType == RaceTypes::Chicken && lastOpponentRaceIndex_ >= 0) {
            const std::string key = RaceCounterKey(WIN_WITH_CHICKEN_KEY, lastOpponentRace_);
            store.SetInt(key, SaturatingAdd(store.GetInt(key, 0), 1));
        }
        // Strength is judged by the race's Index, the higher being the stronger. A player at 2
        // against an opponent at 4 counts; equal indices do not.
        if (chosen && lastOpponentRaceIndex_ >= 0 && chosen->Index < lastOpponentRaceIndex_)
            AddToCounter(ObjTypes::FightAgainstStrongerRace, 1);
    } else {
        SetCounter(ObjTypes::WinXFightsInARow, 0);
    }
    // Counts wins and losses alike and for whichever race was played, not only the one an
    // objective names. The draw clears the key of its race, so earlier fights do not count toward
    // a new objective.
    if (chosen) {
        const std::string key = RaceCounterKey(FIGHT_WITH_RACE_KEY, chosen->RaceType);
        Prefs::Encrypted().SetInt(key, SaturatingAdd(Prefs::Encrypted().GetInt(key, 0), 1));
    } else {
        Log::Error("ObjManager: a match ended with no chosen egg; its race's fight count is not counted");
    }
    AddToCounter(ObjTypes::FightXTimesTotal, 1);
    // The completion check waits for the end-of-match screen's payout.
    // A kill right after a match loses none of its counting.
    Prefs::Encrypted().Save();
}

void ObjManager::HandleRoundEnded() {
    GameManager* fight = Singleton<GameManager>::TryInstance();
    EggController* egg = fight ? fight->EggControllerUser.get() : nullptr;
    EggController* opponent = fight ? fight->EggControllerOpponent.get() : nullptr;
    // Recorded before the skip test, so the fields follow the latest opponent in each mode. If the
    // opponent or its race is not available, the previous values stay.
    if (opponent && opponent->SelectedEgg && opponent->SelectedEgg->Race) {
        lastOpponentRace_ = opponent->SelectedEgg->Race->RaceType;
        lastOpponentRaceIndex_ = opponent->SelectedEgg->Race->Index;
    }
    if (CountingSkipped()) return;
    if (!egg) {
        Log::Error("ObjManager: a round ended with no player egg; the round is not counted");
        return;
    }
    const bool won = MatchManager::LastWinnerWasUser;
    // The round clock runs down, so the time used is the round's length minus what remains: with
    // 20 seconds left, elapsed is ROUND_SECONDS - 20.
    const float elapsed = ROUND_SECONDS - GameManager::TimeReaminingForEndOfRound();
    // Goes over the slots and not over the kinds, because the limit to test is in the slot's own
    // record. Kinds that no slot holds are not counted for this round.
    for (int n = 0; n < SLOT_COUNT; ++n) {
        const ObjectiveHolder* o = CurrentObjectiveList[static_cast<std::size_t>(n)];
        if (!o) continue;
        // Means a percentage for the health kinds and seconds for the time kinds. The cases that
        // test only a flag leave it unused, since their value1 is the number of rounds to reach.
        const float x = static_cast<float>(o->value1);
        switch (o->Type) {
            case ObjTypes::WinWithLessHeathThanX:
                // The limit is a share of the egg's own maximum: with x = 30 and MaxHealth = 200,
                // health has to be below 60, and exactly 60 does not count.
                if (won && egg->Health() < egg->MaxHealth * x / 100.0f) RaceBoundIncrement(o->Type);
                break;
            case ObjTypes::WinUnderXSeconds:
                if (won && elapsed < x) RaceBoundIncrement(o->Type);
                break;
            case ObjTypes::WinWithoutGettingHitBySuper:
                if (won && !egg->GotHitBySuper) RaceBoundIncrement(o->Type);
                break;
            case ObjTypes::WinWithoutUsingSuper:
                // Uses the plain counter, so unlike the neighbouring kinds it counts with any egg
                // even when it is the daily objective.
                if (won && !egg->UsedSuperPower) AddToCounter(o->Type, 1);
                break;
            case ObjTypes::WinWithoutHeadBlock:
                if (won && !egg->HeadBlockUsed) RaceBoundIncrement(o->Type);
                break;
            case ObjTypes::WinWithoutAssKick:
                if (won && !egg->AssKickUsed) RaceBoundIncrement(o->Type);
                break;
            case ObjTypes::LoseRoundToOpponentWithXHealth:
                // Looks at the winner's remaining health, so the opponent has to be present as
                // well; without one the round simply does not count here.
                if (!won && opponent && opponent->Health() < opponent->MaxHealth * x / 100.0f)
                    RaceBoundIncrement(o->Type);
                break;
            case ObjTypes::AirTime:
                // This kind and the next ignore who won the round. Here reaching x exactly is
                // enough, while the first hit has to come later than x.
                if (egg->MaxAirTime >= x) AddToCounter(o->Type, 1);
                break;
            case ObjTypes::DontDealDamageForXSeconds:
                if (egg->FirstHitGameTime > x) AddToCounter(o->Type, 1);
                break;
            default: break;
        }
    }
}

// ---------------------------------------------------------------- daily clock

GameClock::DateTime ObjManager::NextDailyTime(GameClock::DateTime now) {
    const auto today = GameClock::DateTime::FromCivil(now.Year(), now.Month(), now.Day(), DAILY_HOUR);
    // From the first minute of DAILY_HOUR on, the next moment is tomorrow's, so the result is
    // always later than now. Adding seconds to today's moment carries over month and year ends
    // without separate date arithmetic.
    return now.Hour() >= DAILY_HOUR ? today.AddSeconds(86'400) : today;
}

void ObjManager::SetToTime() { DailyToTime = NextDailyTime(GameClock::LocalNow()); }

void ObjManager::InitDaily() {
    SetToTime();
    dailyArmed_ = true;
    const GameClock::DateTime given{Prefs::Encrypted().GetLong(DAILY_GIVEN_TIME_KEY, 0)};
    // DailyToTime minus one day is the latest renewal moment already past. An objective given
    // before it is out of date: given on Monday after the hour and opened on Wednesday before it,
    // the latest moment is Tuesday's, so one new draw follows. A missing entry reads as 0 and also
    // leads to a draw.
    if (DailyToTime.AddSeconds(-86'400) > given) {
        SetToTime();
        GetNewObjective(DAILY_SLOT);
    }
}

void ObjManager::SetNewDaily() {
    // Moves the deadline on before the draw, so the condition in Update is false from the next
    // frame even if the draw finds no candidate.
    SetToTime();
    GetNewObjective(DAILY_SLOT);
    UpdateMissionCards();
}

void ObjManager::Update() {
    // The renewal follows the wall clock: game time runs 1.2× in a fight and
    // stops while paused, so a moment scheduled on it would drift.
    if (dailyArmed_ && GameClock::LocalNow() >= DailyToTime) SetNewDaily();
}

std::string ObjManager::RemainingText(GameClock::DateTime to, GameClock::DateTime now) {
    // Between the renewal moment and the frame that renews, `to` is past.
    const std::int64_t seconds = std::max<std::int64_t>(0, to.SecondsSince(now));
    // Hours are not wrapped, minutes and seconds are taken modulo 60: 3725 seconds gives 01:02:05.
    return fmt::format("{:02}:{:02}:{:02}", seconds / 3600, seconds / 60 % 60, seconds % 60);
}

std::string ObjManager::TimeRemainingForNextDaily() const { return RemainingText(DailyToTime, GameClock::LocalNow()); }

void ObjManager::HandleSceneLoaded(std::string sceneName) {
    // On the first visit to the menu no check is scheduled. Otherwise this is where objectives met
    // during a match are completed, since the match handlers only raise counters.
    if (sceneName != MENU_SCENE || MenuFacts::FirstTimeMenu) return;
    Invoke("MenuCheck", MENU_CHECK_DELAY, [this] { CheckAndRewardObjectiveCompletion(); });
}

}  // namespace kav
