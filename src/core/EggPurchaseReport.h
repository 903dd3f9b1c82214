#pragma once
// EggPurchaseReport: the analytics event of an egg bought with gold,
// "EggBought:" + the egg's indexAll, with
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
    static constexpr const char* FIRST_OPEN_DATE_KEY = "FirstOpenDate";
    static constexpr const char* APP_OPEN_COUNT_KEY = "NumberOfAppOpen";

    static void SendEggPurchase(const EggGuyData& egg);
    /// Whole days since the stored first start (0 when none is stored).
    static int TotalDaysInGame();
};

}  // namespace kav
