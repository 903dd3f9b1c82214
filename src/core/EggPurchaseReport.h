#pragma once
// EggPurchaseReport: the analytics events of an egg bought with gold,
// "EggBought:" + the egg's indexAll, and of an egg announced as unlocked,
// "EggUnlock:" + its indexAll, each with
//   "TotalDaysInGame"  whole days from the first start ("FirstOpenDate") to now
//                      (0 before the first start is stored)
//   "Session"          the starts of the game counted so far ("NumberOfAppOpen")
// sent to the current analytics sink. The analytics manager reports its own
// egg events the same way.
//
// Main thread only.

#include <string>

namespace kav {

struct EggGuyData;

class EggPurchaseReport {
public:
    static constexpr const char* EVENT_PREFIX = "EggBought:";
    static constexpr const char* UNLOCK_EVENT_PREFIX = "EggUnlock:";
    static constexpr const char* FIRST_OPEN_DATE_KEY = "FirstOpenDate";
    static constexpr const char* APP_OPEN_COUNT_KEY = "NumberOfAppOpen";

    static void SendEggPurchase(const EggGuyData& egg);
    /// "EggUnlock:" + indexAll with the same parameters: the unlock
    /// announcement showed the egg (or a race with it as its first egg).
    static void SendEggUnlock(const EggGuyData& egg);
    /// Whole days since the stored first start (0 when none is stored).
    static int TotalDaysInGame();

private:
    static void Send(const char* prefix, const EggGuyData& egg);
};

}  // namespace kav
