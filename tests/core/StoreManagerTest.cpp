// The daily gold streak and the store manager's time helpers.

#include "CatalogueFixture.h"

#include "core/UserManager.h"
#include "platform/sdk/Device.h"
#include "store/StoreManager.h"

#include <limits>

using namespace kav;
using namespace kav::test;

namespace {

// Records what the store manager raises. goldWhenRaised keeps the balance as it was during the
// raise, which a look at the wallet afterwards could no longer tell.
struct Seen {
    std::vector<int> days;
    std::vector<int> goldWhenRaised;
    int complete = 0;
    void OnDay(int day) {
        days.push_back(day);
        goldWhenRaised.push_back(UserManager::GoldCount());
    }
    void OnComplete() { ++complete; }
};

class DailyGold : public CatalogueTest {
protected:
    StoreManager* StartStore() {
        store = GameObject::Create("Store")->AddComponent<StoreManager>();
        // This event belongs to one store object, so it is subscribed for each new store.
        // DailyGoldAvailable is static and is subscribed once, in SetUp.
        store->DailyBonusCheckComplete.Subscribe(&seen, &Seen::OnComplete);
        return store;
    }
    void SetUp() override {
        CatalogueTest::SetUp();
        StoreManager::DailyGoldAvailable.Subscribe(&seen, &Seen::OnDay);
    }
    void TearDown() override {
        StoreManager::DailyGoldAvailable.Unsubscribe(&seen, &Seen::OnDay);
        CatalogueTest::TearDown();
    }
    /// The last payment was streak day `day`, `hoursAgo` hours before now.
    void PaidBefore(double hoursAgo, int day) {
        // The clock is moved to the time of payment, the payment is stamped with the store's own
        // clock, and the clock is moved back. With -5 hours it first goes forward, so the stamp
        // lies five hours in the future.
        clock.Advance(-hoursAgo * 3600);
        Prefs::Encrypted().SetLong("LastBonusTime", StoreManager::GetEpochTime());
        Prefs::Encrypted().SetInt("BonusLenght", day);
        clock.Advance(hoursAgo * 3600);
    }
    StoreManager* store = nullptr;
    Seen seen;
};

struct StreakCase {
    const char* what;
    double hoursSinceLastPayment;  // negative: the clock was set back since
    int lastDay;                   // 0: no payment yet
    int paidDay;  // 0: nothing
    int goldGain, energyGain;
};

// The number of whole 24-hour periods since the last payment decides. 23 hours make none and pay
// nothing, 24 and 47 make one and pay the next day, and 48 make two, which breaks the streak and
// pays day 1. Day 1 also follows day 5 and a stored day out of range.
TEST_F(DailyGold, PaysTheStreakDayByWhole24HourPeriods) {
    const StreakCase cases[] = {
        {"first start", 0, 0, 1, 1000, 0},
        {"23 hours: same day", 23, 1, 0, 0, 0},
        {"24 hours: day 2", 24, 1, 2, 2500, 0},
        {"day 3 pays energy", 30, 2, 3, 0, 5},
        {"day 4", 25, 3, 4, 7500, 0},
        {"day 5 pays energy", 40, 4, 5, 0, 10},
        {"after day 5 the streak starts again", 24, 5, 1, 1000, 0},
        {"47 hours continues", 47, 2, 3, 0, 5},
        {"48 hours restarts", 48, 4, 1, 1000, 0},
        {"a month restarts", 24 * 30, 3, 1, 1000, 0},
        {"clock set back before the payment", -5, 2, 0, 0, 0},
        {"a damaged stored day restarts", 24, 9, 1, 1000, 0},
    };
    for (const StreakCase& c : cases) {
        // Each case starts from a fresh store, otherwise the streak and the balances of the case
        // before would carry over. The expected sums rely on the starting 1000 gold and 3 energy.
        Prefs::Close();
        seen = {};
        if (c.lastDay != 0) PaidBefore(c.hoursSinceLastPayment, c.lastDay);
        const std::int64_t storedBefore = Prefs::Encrypted().GetLong("LastBonusTime", 0);

        StartStore();
        // The check runs one second after the start, so a shorter run would see nothing in any
        // case.
        RunFor(1.1f);
        const int gold = UserManager::GoldCount(), energy = UserManager::EnergyCount();
        if (c.paidDay == 0) {
            EXPECT_TRUE(seen.days.empty()) << c.what;
            EXPECT_EQ(seen.complete, 1) << c.what;
            EXPECT_EQ(Prefs::Encrypted().GetLong("LastBonusTime", 0), storedBefore) << c.what;
        } else {
            EXPECT_EQ(seen.days, std::vector<int>{c.paidDay}) << c.what;
            // A payment doesn't finish the check by itself: completion is raised later, through
            // SendDailyBonusDoneEvent. When nothing is due, it is raised at once.
            EXPECT_EQ(seen.complete, 0) << c.what;
            EXPECT_EQ(Prefs::Encrypted().GetInt("BonusLenght", 0), c.paidDay) << c.what;
            EXPECT_EQ(Prefs::Encrypted().GetLong("LastBonusTime", 0), StoreManager::GetEpochTime()) << c.what;
            // Still 1000 at this point, although the wallet holds the reward by the end of the
            // run.
            EXPECT_EQ(seen.goldWhenRaised, std::vector<int>{1000}) << c.what << ": raised before paying";
        }
        EXPECT_EQ(gold, 1000 + c.goldGain) << c.what;
        EXPECT_EQ(energy, 3 + c.energyGain) << c.what;
        store->DailyBonusCheckComplete.Unsubscribe(&seen, &Seen::OnComplete);
        GameObject::Destroy(store->gameObject());
        Frames(1);
    }
}

// Hours count, not calendar days. At 22:00 on the 11th the date has changed but only 23 hours have
// passed. One hour later the full 24 are reached and day 2 is due.
TEST_F(DailyGold, PaidAt23NothingAt22NextDayTheNextDayAt23) {
    clock.Set(WallClock::FromUtc(2024, 5, 10, 23));
    Prefs::Encrypted().SetLong("LastBonusTime", StoreManager::GetEpochTime());
    Prefs::Encrypted().SetInt("BonusLenght", 1);
    clock.Set(WallClock::FromUtc(2024, 5, 11, 22));
    StartStore();
    RunFor(1.1f);
    EXPECT_TRUE(seen.days.empty());
    clock.Set(WallClock::FromUtc(2024, 5, 11, 23));
    // Called directly because the check made at the start has already been used up.
    store->CheckDailyGold();
    EXPECT_EQ(seen.days, std::vector<int>{2});
    store->DailyBonusCheckComplete.Unsubscribe(&seen, &Seen::OnComplete);
}

TEST_F(DailyGold, ChecksOnceOneSecondAfterStart) {
    StartStore();
    // 0.96 and then 0.1 seconds put the one-second mark between the two looks.
    RunFor(0.96f);
    EXPECT_TRUE(seen.days.empty());
    RunFor(0.1f);
    EXPECT_EQ(seen.days, std::vector<int>{1});
    clock.Advance(3 * 24 * 3600);
    RunFor(5.f);
    EXPECT_EQ(seen.days.size(), 1u);  // a day that passes while the game runs waits for the next start
    store->SendDailyBonusDoneEvent();
    EXPECT_EQ(seen.complete, 1);
    store->DailyBonusCheckComplete.Unsubscribe(&seen, &Seen::OnComplete);
}

// A wallet near the top of an int stays full: no daily reward turns it into a
// debt.
TEST_F(DailyGold, AFullWalletStaysFullInsteadOfWrapping) {
    constexpr std::int32_t MAX = std::numeric_limits<std::int32_t>::max();
    struct Case {
        const char* what;
        int lastDay;  // the streak day paid a day ago (0: never)
        std::int32_t gold, energy;
        std::int32_t goldAfter, energyAfter;
    };
    // The first row would reach 2147484000, which is 353 above the largest int, so it stops at the
    // maximum. The last row lands exactly on the maximum and needs no cut.
    const Case cases[] = {
        {"day 1 pays 1000 gold", 0, 2147483000, 3, MAX, 3},
        {"day 4 pays 7500 gold", 3, MAX - 100, 3, MAX, 3},
        {"day 3 pays 5 energy", 2, 1000, MAX - 2, 1000, MAX},
        {"room enough", 0, MAX - 1000, 3, MAX, 3},
    };
    for (const Case& c : cases) {
        Prefs::Close();
        seen = {};
        // 25 hours make one whole period, so the day after lastDay is paid. The balances are set
        // afterwards, because closing the store discards earlier ones.
        if (c.lastDay != 0) PaidBefore(25, c.lastDay);
        UserManager::SetGoldCount(c.gold);
        UserManager::SetEnergyCount(c.energy);
        StartStore();
        RunFor(1.1f);
        EXPECT_EQ(UserManager::GoldCount(), c.goldAfter) << c.what;
        EXPECT_EQ(UserManager::EnergyCount(), c.energyAfter) << c.what;
        store->DailyBonusCheckComplete.Unsubscribe(&seen, &Seen::OnComplete);
        GameObject::Destroy(store->gameObject());
        Frames(1);
    }
}

TEST(StoreTime, HelpersFollowTheGameClock) {
    // The clock and the time zone are both pinned, so the expected number doesn't depend on the
    // machine running the test.
    WallClock::Fake clock(WallClock::FromUtc(2014, 4, 15));
    WallClock::TestScope clockScope(clock);
    TimeZone::TestScope zoneScope(TimeZone::Utc());
    EXPECT_EQ(StoreManager::GetIntFakeEpoch(), 3600);
    EXPECT_EQ(StoreManager::GetNow(), StoreManager::GetDateFromEpoch(StoreManager::GetEpochTime()));
    {
        // 899 and 900 sit on either side of the limit, and 900 itself no longer counts as low-end.
        // The block ends the first scope before the second begins.
        Device::TestScope memory(899);
        EXPECT_TRUE(StoreManager::IsLowEndDevice());
    }
    Device::TestScope memory(900);
    EXPECT_FALSE(StoreManager::IsLowEndDevice());
}

}  // namespace
