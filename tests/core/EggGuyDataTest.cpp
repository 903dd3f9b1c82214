// Tiers, stats and heat of egg characters.

#include "CatalogueFixture.h"

#include "core/GameClock.h"

using namespace kav;
using namespace kav::test;

namespace {

// Checks the numbers an egg works out for itself: its tier from race and position, its stats from
// the tier, and a heat that fades with time. The tier and stat tests fill in a race by hand and
// call Init. The heat tests build a catalogue and use the encrypted store, which holds for each
// egg a heat and the stamp of its last write. CurrentHeat combines that pair with the clock, so
// these tests write a heat, move the fixture's clock and read again.
class EggGuy : public CatalogueTest {};

struct TierCase {
    int raceIndex;
    int indexInRace;
    // -1 leaves the tier to race and position. Any value from 0 up replaces it, so 0 is an
    // override too.
    int tierOverLoad;
    int tier;
};

TEST_F(EggGuy, TierFollowsRaceAndPositionUnlessOverridden) {
    // The rows add 5 for each race to -1, 1, 2, 5 or 6 for positions 0 to 4, and stop at 0. Egg 3
    // of race 7 gives 35 + 5 = 40; egg 0 of race 0 would give -1 and gets 0.
    const TierCase cases[] = {
        {0, 0, -1, 0},  {0, 1, -1, 1},  {0, 2, -1, 2},   {0, 3, -1, 5},   {0, 4, -1, 6},
        {1, 0, -1, 4},  {1, 1, -1, 6},  {1, 2, -1, 7},   {1, 3, -1, 10},  {1, 4, -1, 11},
        {2, 0, -1, 9},  {2, 1, -1, 11}, {2, 2, -1, 12},  {2, 3, -1, 15},  {2, 4, -1, 16},
        {3, 0, -1, 14}, {7, 3, -1, 40}, {1, 2, 0, 0},    {0, 0, 9, 9},    {3, 0, 2, 2},
    };
    for (const TierCase& c : cases) {
        EggRaceData race = MakeRace(RaceTypes::Duck, 5);
        race.Index = c.raceIndex;
        EggGuyData& egg = race.GuyList[static_cast<std::size_t>(c.indexInRace)];
        // Init reads the race through this pointer, so race, position and override must be in
        // place before the call.
        egg.Race = &race;
        egg.indexInRace = c.indexInRace;
        egg.TierOverLoad = c.tierOverLoad;
        egg.Init();
        EXPECT_EQ(egg.Tier, c.tier) << "race " << c.raceIndex << " egg " << c.indexInRace << " override "
                                    << c.tierOverLoad;
        // Each tier adds a tenth: tier 5 gives 1.5, tier 40 gives 5.
        EXPECT_FLOAT_EQ(egg.GetTierMultiplier(), 1.f + 0.1f * static_cast<float>(c.tier));
    }
}

struct StatCase {
    int raceStat;
    int tier;
    int stat;
};

TEST_F(EggGuy, StatsScaleByTierInSinglePrecisionAndTruncate) {
    const StatCase cases[] = {
        {50, 5, 75},   // exact
        {33, 3, 42},   // 1.3f × 33 = 42.899998
        {70, 7, 119},  // above 100 is allowed
        {45, 0, 45},   {0, 12, 0},  {100, 40, 500}, {37, 1, 40},  // 1.1f × 37 = 40.7
    };
    for (const StatCase& c : cases) {
        EggRaceData race = MakeRace(RaceTypes::Chicken, 1, 1, c.raceStat);
        // One above the other stats, so a Damage worked out from the wrong field shows up.
        race.Damage = c.raceStat + 1;
        race.MinutesNeededForFullFill = 45;
        EggGuyData& egg = race.GuyList[0];
        egg.Race = &race;
        egg.TierOverLoad = c.tier;
        egg.Init();
        EXPECT_EQ(egg.Jump, c.stat) << c.raceStat << " at tier " << c.tier;
        EXPECT_EQ(egg.Armor, c.stat) << c.raceStat << " at tier " << c.tier;
        // The expected value is worked out in float as well; in double a product near a whole
        // number could truncate to a different result.
        EXPECT_EQ(egg.Damage, static_cast<int>((static_cast<float>(c.tier) * 0.1f + 1.f) *
                                               static_cast<float>(c.raceStat + 1)));
        EXPECT_EQ(egg.HeatPerEnergy, 0.33333334f);
        // One step is a third of the bar, so 45 minutes for a full bar make 15 for a step.
        EXPECT_FLOAT_EQ(egg.MinsPerEnergy, 15.f);
    }
}

struct HeatCase {
    const char* what;
    // Put into the store directly, so it may lie outside 0..1.
    float storedHeat;
    double minutesLater;
    float reads;
    bool rewritten;  // the read wrote 0 and a new stamp
};

TEST_F(EggGuy, HeatCoolsInWholeStepsSinceTheLastWrite) {
    // A race whose full bar cools in 60 minutes: a step every 20 minutes.
    const HeatCase cases[] = {
        {"19 minutes: no step yet", 1.f, 19, 1.f, false},
        {"20 minutes: one step", 1.f, 20, 0.6666666f, false},
        {"59 minutes: two steps", 1.f, 59, 1.f - 2 * 0.33333334f, false},
        {"60 minutes: cool", 1.f, 60, 0.f, true},
        {"a day: cool", 1.f, 24 * 60, 0.f, true},
        {"one fight, 20 minutes: cool", 0.33333334f, 20, 0.f, true},
        {"half a step left", 0.5f, 20, 0.5f - 0.33333334f, false},
        {"clock set back an hour: unchanged", 1.f, -60, 1.f, false},
        {"clock set back a year: unchanged", 0.6666666f, -365 * 24 * 60, 0.6666666f, false},
        {"damaged value above 1 reads as a full bar", 7.f, 0, 1.f, false},
        {"damaged value below 0 reads as cool", -3.f, 0, 0.f, false},
    };
    // Each row starts with a closed store, a new catalogue and the clock at a known time.
    for (const HeatCase& c : cases) {
        Prefs::Close();
        EggTypeManager* m = MakeCatalogue({MakeRace(RaceTypes::Chicken, 1, 1, 50, 60)});
        EggGuyData& egg = m->EggRace[0].GuyList[0];
        // Writes the stamp along with a heat. The heat is then overwritten in the store alone,
        // because the setter would clamp values such as 7 and -3.
        egg.SetCurrentHeat(1.f);
        const int stamp = GameClock::GetIntFakeEpoch();
        Prefs::Encrypted().SetFloat(egg.HeatKey(), c.storedHeat);

        // Minutes become seconds; a negative value sets the clock back behind the stamp.
        clock.Advance(c.minutesLater * 60);
        int changes = 0;
        struct Counter {
            int* n;
            void On() { ++*n; }
        } counter{&changes};
        // Subscribed after the setup write, so the count covers the read below and nothing else.
        egg.EggHeatChanged.Subscribe(&counter, &Counter::On);
        // After 59 minutes two full steps of 20 have passed, so 1 less two thirds remains; the 19
        // minutes over count for nothing yet.
        EXPECT_FLOAT_EQ(egg.CurrentHeat(), c.reads) << c.what;
        egg.EggHeatChanged.Unsubscribe(&counter, &Counter::On);

        // The read writes when a positive heat has cooled to 0. The row with -3 also reads 0, but
        // leaves stamp and store alone.
        if (c.rewritten) {
            // The default of -1 tells a stored 0 from a missing key.
            EXPECT_EQ(Prefs::Encrypted().GetFloat(egg.HeatKey(), -1), 0.f) << c.what;
            EXPECT_EQ(Prefs::Encrypted().GetInt(egg.HeatStampKey(), -1), GameClock::GetIntFakeEpoch()) << c.what;
            EXPECT_EQ(changes, 1) << c.what;
        } else {
            EXPECT_EQ(Prefs::Encrypted().GetInt(egg.HeatStampKey(), -1), stamp) << c.what;
            EXPECT_EQ(changes, 0) << c.what;
        }
        // Clears this row's catalogue away and lets a frame run before the next row builds its
        // own.
        GameObject::Destroy(m->gameObject());
        Frames(1);
        clock.Set(WallClock::FromUtc(2024, 3, 1, 12));
    }
}

TEST_F(EggGuy, HeatWritesClampStampAndRaise) {
    EggTypeManager* m = MakeCatalogue({MakeRace(RaceTypes::Chicken, 1), MakeRace(RaceTypes::Duck, 4)});
    EggGuyData& egg = m->EggRace[1].GuyList[3];
    int changes = 0;
    struct Counter {
        int* n;
        void On() { ++*n; }
    } counter{&changes};
    egg.EggHeatChanged.Subscribe(&counter, &Counter::On);

    egg.SetCurrentHeat(1.4f);
    // The key names race 1 and egg 3; the ending c holds the heat and t the stamp.
    EXPECT_EQ(Prefs::Encrypted().GetFloat("Engy1-3c", -1), 1.f);
    EXPECT_EQ(Prefs::Encrypted().GetInt("Engy1-3t", -1), GameClock::GetIntFakeEpoch());
    egg.SetCurrentHeat(-0.2f);
    EXPECT_EQ(Prefs::Encrypted().GetFloat("Engy1-3c", -1), 0.f);
    // Both writes raise the event, though each value was clamped.
    EXPECT_EQ(changes, 2);
    // A heat of 0 reads as 0 without looking at the clock or writing.
    clock.Advance(3600);
    EXPECT_EQ(egg.CurrentHeat(), 0.f);
    EXPECT_EQ(changes, 2);
    egg.EggHeatChanged.Unsubscribe(&counter, &Counter::On);
}

TEST_F(EggGuy, EveryWriteRestartsTheCoolingClock) {
    EggTypeManager* m = MakeCatalogue({MakeRace(RaceTypes::Chicken, 1, 1, 50, 60)});
    EggGuyData& egg = m->EggRace[0].GuyList[0];
    egg.SetCurrentHeat(1.f);
    clock.Advance(15 * 60);
    // Writing the same heat back still moves the stamp to now.
    egg.SetCurrentHeat(egg.CurrentHeat());  // 15 minutes toward the next step are lost
    clock.Advance(15 * 60);
    // Thirty minutes have passed since the first write but 15 since the second, so no step is due.
    // Five more complete the 20.
    EXPECT_FLOAT_EQ(egg.CurrentHeat(), 1.f);
    clock.Advance(5 * 60);
    EXPECT_FLOAT_EQ(egg.CurrentHeat(), 0.6666666f);
}

TEST_F(EggGuy, ThreeFightsTireACoolEgg) {
    EggTypeManager* m = MakeCatalogue({MakeRace(RaceTypes::Chicken, 1)});
    EggGuyData& egg = m->EggRace[0].GuyList[0];
    EXPECT_TRUE(egg.isCool());
    egg.SetCurrentHeat(egg.CurrentHeat() + egg.HeatPerEnergy);
    // An egg is cool while its heat is below two thirds, so one fight leaves it cool and the
    // second does not.
    EXPECT_TRUE(egg.isCool());
    egg.SetCurrentHeat(egg.CurrentHeat() + egg.HeatPerEnergy);
    EXPECT_FALSE(egg.isCool());  // 0.6666667 is not below 1 − a third
    egg.SetCurrentHeat(egg.CurrentHeat() + egg.HeatPerEnergy);
    EXPECT_EQ(egg.CurrentHeat(), 1.f);
}

TEST_F(EggGuy, RemainingMinutesCountDownFromTheStoredHeat) {
    EggTypeManager* m = MakeCatalogue({MakeRace(RaceTypes::Chicken, 1, 1, 50, 60)});
    EggGuyData& egg = m->EggRace[0].GuyList[0];
    egg.SetCurrentHeat(1.f);
    EXPECT_FLOAT_EQ(egg.GetRemainingMinsToCool(), 60.f);
    clock.Advance(15 * 60 + 30);
    // 60 less 15.5 minutes. This figure runs on with the clock, while the heat itself drops in
    // steps.
    EXPECT_FLOAT_EQ(egg.GetRemainingMinsToCool(), 44.5f);
    clock.Advance(-3 * 3600);  // set back before the stamp: no time has passed
    EXPECT_FLOAT_EQ(egg.GetRemainingMinsToCool(), 60.f);
}

TEST_F(EggGuy, ADamagedStampFarInThePastCoolsWithoutOverflow) {
    EggTypeManager* m = MakeCatalogue({MakeRace(RaceTypes::Chicken, 1, 1, 50, 3)});
    EggGuyData& egg = m->EggRace[0].GuyList[0];
    Prefs::Encrypted().SetFloat(egg.HeatKey(), 1.f);
    // The distance from this stamp to now can be too large for 32 bits. If it wrapped to a
    // negative number, it would look like a clock set back and the egg would stay hot.
    Prefs::Encrypted().SetInt(egg.HeatStampKey(), INT32_MIN);
    EXPECT_EQ(egg.CurrentHeat(), 0.f);
    // The read above cooled the egg and stored 0, so the heat has to be set again.
    Prefs::Encrypted().SetFloat(egg.HeatKey(), 1.f);
    Prefs::Encrypted().SetInt(egg.HeatStampKey(), INT32_MAX);  // far in the future: no time passed
    EXPECT_EQ(egg.CurrentHeat(), 1.f);
}

TEST_F(EggGuy, KeysJoinPositionsInDecimal) {
    std::vector<EggRaceData> races;
    // Thirteen races give a position with two digits, which must appear in full in the key.
    for (int p = 0; p < 13; ++p) races.push_back(MakeRace(static_cast<RaceTypes>(p % 16), 4));
    EggTypeManager* m = MakeCatalogue(std::move(races));
    EXPECT_EQ(m->EggRace[2].BoughtKey(), "RaceBought2");
    EXPECT_EQ(m->EggRace[12].BoughtKey(), "RaceBought12");
    EXPECT_EQ(m->EggRace[12].LastEggKey(), "RaceLastEggI12");
    // The dash keeps keys apart: without it, race 1 with egg 12 and race 11 with egg 2 would both
    // end in 112.
    EXPECT_EQ(m->EggRace[2].GuyList[0].BoughtKey(), "EggBought2-0");
    EXPECT_EQ(m->EggRace[7].GuyList[3].HeatKey(), "Engy7-3c");
    EXPECT_EQ(m->EggRace[7].GuyList[3].HeatStampKey(), "Engy7-3t");
}

}  // namespace
