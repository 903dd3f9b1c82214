#pragma once
// StoreManager: the store's long-lived manager. It holds the game's time
// helpers (every stored moment is made with them), the device-class test, and
// the daily gold streak checked once at every start; the store's free rewards
// (videos, the Instagram reward) join it as their own section.
//
// Time helpers (static, stateless; see GameClock for the three ways the game
// tells time):
//   GetEpochTime      epoch seconds: local now − local 1970-01-01 00:00 UTC
//   GetDateFromEpoch  local 1970-01-01 00:00 UTC + e seconds + 1 hour
//   GetNow            GetDateFromEpoch(GetEpochTime())
//   GetIntFakeEpoch   seconds from local 2014-04-15 00:00 UTC to GetNow()
//
// Daily gold: one second after the manager starts, the whole 24-hour periods
// since the last payment ("LastBonusTime") decide the streak day: less than
// one pays nothing and raises DailyBonusCheckComplete; exactly one pays the
// day after the last one paid ("BonusLenght", wrapping after day 5); two or
// more restart at day 1. Paying stores the moment and the day, raises
// DailyGoldAvailable(day) — before the wallet changes, so the daily bonus
// pop-up sees the old balance — and then adds the day's reward (GameClock::
// DAILY_BONUS_REWARDS: 1000 gold, 2500 gold, 5 energy, 7500 gold, 10 energy).
// A first start counts as many days and pays day 1; a clock set back pays
// nothing until it has passed the last payment by a whole day.
//
// The store catalogue and its free rewards: at start the manager reads the
// store's content (StoreCatalogue, assets/store.json; faults reported, safe
// values used). `rewardType` and `rewardAmount` hold the reward of the video
// the store screen started last (the ads manager pays it); the Instagram
// reward is offered while the plain preference "InstagramCardReward" is
// absent.
//
// The store screen: the manager is the game's StoreOpener while it lives and
// hands every request to the scene's store screen (StoreHandler); a scene
// without one logs the request and opens nothing.
//
// One instance per process (Singleton<StoreManager>). Main thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "core/GameClock.h"
#include "core/GameEventManager.h"
#include "core/StoreOpener.h"
#include "platform/engine/Behaviour.h"
#include "store/StoreCatalogue.h"

namespace kav {

class StoreManager : public Behaviour, public StoreOpener {
public:
    /// Seconds after start before the daily check.
    static constexpr float DAILY_CHECK_DELAY = 1.f;
    static constexpr const char* LAST_BONUS_TIME_KEY = "LastBonusTime";
    static constexpr const char* BONUS_LENGTH_KEY = "BonusLenght";

    // ---- time ----
    static std::int64_t GetEpochTime() { return GameClock::GetEpochTime(); }
    static GameClock::DateTime GetDateFromEpoch(std::int64_t epoch) { return GameClock::GetDateFromEpoch(epoch); }
    static GameClock::DateTime GetNow() { return GameClock::GetNow(); }
    static std::int32_t GetIntFakeEpoch() { return GameClock::GetIntFakeEpoch(); }
    /// The device has less than 900 MB of system memory.
    static bool IsLowEndDevice() { return GameClock::IsLowEndDevice(); }

    // ---- daily gold ----
    /// A daily reward is being paid; the argument is the streak day, 1..5.
    /// Process-wide.
    static GameEventWithIntParameter DailyGoldAvailable;
    /// The daily check found nothing to pay, or the daily bonus pop-up closed.
    GameEvent DailyBonusCheckComplete;
    /// Raises DailyBonusCheckComplete (the daily bonus pop-up, when closed).
    void SendDailyBonusDoneEvent();
    /// The check itself (the start routine runs it once, after DAILY_CHECK_DELAY).
    void CheckDailyGold();

    // ---- the store catalogue and free rewards ----
    static constexpr const char* INSTAGRAM_KEY = "InstagramCardReward";

    /// The store catalogue (authored): which free cards the store shows, in order.
    std::vector<StoreItemObject> storeItemsArray;
    /// The reward of the video the store started last (set by the store
    /// screen, paid by the ads manager); kept until the next tap.
    RewardType rewardType = RewardType::None;
    std::int32_t rewardAmount = 0;
    /// Sprite names of the small gold and energy icons on cards.
    std::string goldPackCurrencyIcon;
    std::string energyPackCurrencyIcon;

    /// The whole content the catalogue came from (amounts, links, keys).
    const StoreCatalogueData& content() const { return content_; }
    /// Replaces the content read at start (tests, tools); call before the
    /// store screen opens.
    void UseContent(StoreCatalogueData content);

    /// True while the Instagram reward is still available (the plain
    /// preference is absent).
    static bool GetInstagramKey();
    /// Marks the Instagram reward as paid and flushes the plain store.
    static void SetInstagramKey();

    // ---- the store screen ----
    void InitWithType(StoreItemType storeType, Closed callback, int AmonthNeeded) override;

protected:
    void Awake() override;
    void OnDestroy() override;
    void Start() override;

private:
    Routine DailyGoldRoutine();

    StoreCatalogueData content_;
};

}  // namespace kav
