#include "store/StoreManager.h"

#include "core/UserManager.h"
#include "platform/base/Log.h"
#include "platform/base/Saturating.h"
#include "platform/prefs/Prefs.h"

namespace kav {

GameEventWithIntParameter StoreManager::DailyGoldAvailable;

void StoreManager::Awake() { StoreOpener::Install(this); }

void StoreManager::OnDestroy() { StoreOpener::Uninstall(this); }

void StoreManager::InitWithType(StoreItemType storeType, Closed, int AmonthNeeded) {
    const bool gold = storeType == StoreItemType::GoldPack;
    Log::Info("Store: the {} page opens ({} {} short); the store screen is not built yet",
              gold ? "gold" : "energy", AmonthNeeded, gold ? "gold" : "energy");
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
    if (day == 0) {
        DailyBonusCheckComplete.Raise();
        return;
    }
    store.SetLong(LAST_BONUS_TIME_KEY, GetEpochTime());
    store.SetInt(BONUS_LENGTH_KEY, day);
    Log::Info("Daily gold: streak day {} after {} day(s)", day, days);
    DailyGoldAvailable.Raise(day);

    const GameClock::DailyBonusReward reward = GameClock::DailyBonusRewardOf(day);
    if (reward.gold != 0) UserManager::SetGoldCount(SaturatingAdd(UserManager::GoldCount(), reward.gold));
    if (reward.energy != 0) UserManager::SetEnergyCount(SaturatingAdd(UserManager::EnergyCount(), reward.energy));
}

void StoreManager::SendDailyBonusDoneEvent() { DailyBonusCheckComplete.Raise(); }

}  // namespace kav
