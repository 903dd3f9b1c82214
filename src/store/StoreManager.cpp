/*
 * Holds the store's content for the session, passes opening requests to the scene's StoreHandler
 * and checks the daily gold. Awake installs the manager as the store opener and loads the
 * catalogue; Start schedules the daily check after a short wait. The Instagram flag lives in the
 * plain preferences, the daily streak in the encrypted ones.
 */
#include "store/StoreManager.h"

#include "core/UserManager.h"
#include "platform/base/Log.h"
#include "platform/base/Saturating.h"
#include "platform/engine/Singleton.h"
#include "platform/prefs/Prefs.h"
#include "store/StoreHandler.h"

namespace kav {

GameEventWithIntParameter StoreManager::DailyGoldAvailable;

void StoreManager::Awake() {
    StoreOpener::Install(this);
    UseContent(StoreCatalogue::ReadFile(StoreCatalogue::DefaultPath()));
}

void StoreManager::UseContent(StoreCatalogueData content) {
    content_ = std::move(content);
    // These public copies are refreshed together with content_: StoreHandler takes indices from
    // storeItemsArray and amounts from content(), so both must come from the same catalogue.
    storeItemsArray = content_.storeItemsArray;
    goldPackCurrencyIcon = content_.goldPackCurrencyIcon;
    energyPackCurrencyIcon = content_.energyPackCurrencyIcon;
}

// The sense is inverted: true while the key is absent, meaning the reward can still be had.
bool StoreManager::GetInstagramKey() { return !Prefs::Plain().HasKey(INSTAGRAM_KEY); }

void StoreManager::SetInstagramKey() {
    Prefs::Plain().SetString(INSTAGRAM_KEY, "true");
    if (!Prefs::Plain().Save()) Log::Warn("The Instagram reward is marked paid, but the plain store could not save it yet");
}

void StoreManager::OnDestroy() { StoreOpener::Uninstall(this); }

void StoreManager::InitWithType(StoreItemType storeType, Closed callback, int AmonthNeeded) {
    if (StoreHandler* screen = Singleton<StoreHandler>::TryInstance()) {
        screen->InitWithType(storeType, std::move(callback), AmonthNeeded);
        return;
    }
    const bool gold = storeType == StoreItemType::GoldPack;
    Log::Warn("Store: the {} page was asked for ({} short), but this scene has no store screen",
              gold ? "gold" : "energy", AmonthNeeded);
}

void StoreManager::Start() { StartCoroutine(DailyGoldRoutine()); }

Routine StoreManager::DailyGoldRoutine() {
    co_await Wait(DAILY_CHECK_DELAY);
    CheckDailyGold();
}

void StoreManager::CheckDailyGold() {
    EncryptedStore& store = Prefs::Encrypted();
    const int days = GameClock::DailyGoldDaysBetween(store.GetLong(LAST_BONUS_TIME_KEY, 0));
    const int day = GameClock::NextDailyBonusDay(days, store.GetInt(BONUS_LENGTH_KEY, 0));
    // Day 0 means nothing is due, so the check is complete at once. Otherwise completion is raised
    // later, through SendDailyBonusDoneEvent.
    if (day == 0) {
        DailyBonusCheckComplete.Raise();
        return;
    }
    store.SetLong(LAST_BONUS_TIME_KEY, GetEpochTime());
    store.SetInt(BONUS_LENGTH_KEY, day);
    Log::Info("Daily gold: streak day {} after {} day(s)", day, days);
    // Raised before the reward is added, so listeners still see the old balances.
    DailyGoldAvailable.Raise(day);

    const GameClock::DailyBonusReward reward = GameClock::DailyBonusRewardOf(day);
    if (reward.gold != 0) UserManager::SetGoldCount(SaturatingAdd(UserManager::GoldCount(), reward.gold));
    if (reward.energy != 0) UserManager::SetEnergyCount(SaturatingAdd(UserManager::EnergyCount(), reward.energy));
}

void StoreManager::SendDailyBonusDoneEvent() { DailyBonusCheckComplete.Raise(); }

}  // namespace kav
