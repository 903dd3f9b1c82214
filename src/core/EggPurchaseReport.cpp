/*
 * Sends an egg's analytics events through one shared sender; the two public senders differ only in
 * the prefix they pass. Day and session counts are read from the encrypted store at each send, so
 * nothing is kept between calls.
 */
#include "core/EggPurchaseReport.h"

#include "core/EggGuyData.h"
#include "core/GameClock.h"
#include "platform/prefs/Prefs.h"
#include "platform/sdk/Analytics.h"

namespace kav {

int EggPurchaseReport::TotalDaysInGame() {
    EncryptedStore& store = Prefs::Encrypted();
    // Without this check the default of 0 would be taken as a real first date and counted from.
    if (!store.HasKey(FIRST_OPEN_DATE_KEY)) return 0;
    const GameClock::DateTime first{store.GetLong(FIRST_OPEN_DATE_KEY, 0)};
    return GameClock::WholeDaysBetween(first, GameClock::LocalNow());
}

void EggPurchaseReport::SendEggPurchase(const EggGuyData& egg) { Send(EVENT_PREFIX, egg); }

void EggPurchaseReport::SendEggUnlock(const EggGuyData& egg) { Send(UNLOCK_EVENT_PREFIX, egg); }

void EggPurchaseReport::Send(const char* prefix, const EggGuyData& egg) {
    const std::int64_t session = Prefs::Encrypted().GetInt(APP_OPEN_COUNT_KEY, 0);
    Analytics::Current().CustomEvent(prefix + std::to_string(egg.indexAll),
                                     {{"TotalDaysInGame", std::int64_t{TotalDaysInGame()}}, {"Session", session}});
}

}  // namespace kav
