// The objective tracker through the fight harness: slots, counting from the
// fight's events, completion and payment, the daily clock on a fake wall
// clock, and what a restart or a tampered store does.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "../fight/FightHarness.h"
#include "core/EggTypeManager.h"
#include "core/GameClock.h"
#include "core/GamePlayTime.h"
#include "core/MenuFacts.h"
#include "core/UserManager.h"
#include "fight/InGameComboManager.h"
#include "menus/EndGameGuiHandler.h"
#include "objectives/ObjManager.h"

namespace kav::test {
namespace {

using Kind = ObjectiveHolder::ObjTypes;
using Group = ObjectiveHolder::ObjectiveGroupType;

// The target is trunc(c) + trunc(level / d). With the default d of 1000 the second part is 0 at
// the low levels used here, so c alone is the target: Rec(kind, 100) needs 100 and stays out of
// the way of a short test.
ObjectiveHolder Rec(Kind kind, float c, float d = 1000, int minLevel = 0, Group group = Group::Main) {
    ObjectiveHolder o;
    o.Type = kind;
    o.ObjectiveType = group;
    o.MinLevel = minLevel;
    o.ValueConst = c;
    o.ValueDivider = d;
    return o;
}

ObjectiveHolder Daily(Kind kind, float c, float d = 1000, int minLevel = 0) {
    return Rec(kind, c, d, minLevel, Group::Daily);
}

ObjectivePoolContent Pools(std::vector<ObjectiveHolder> regular, std::vector<ObjectiveHolder> daily) {
    ObjectivePoolContent c;
    c.ObjectiveList = std::move(regular);
    c.DailyObjectiveList = std::move(daily);
    return c;
}

// Berlin is two hours ahead of UTC in June.
WallClock::Instant Berlin(int day, int hour, int minute = 0, int second = 0) {
    // The subtraction turns Berlin time into UTC, so Berlin(15, 16, 59) is 14:59 UTC. It holds for
    // summer time, and the tests pass hours from 10 to 17, which keeps the result within the same
    // day.
    return WallClock::FromUtc(2026, 6, day, hour - 2, minute, second);
}

// The fixture starts empty: h is null until Start runs, and the other helpers rely on it, so each
// test calls Start first. The harness goes away with the fixture after the test, but statics such
// as the game mode or the first-menu flag are not part of it and outlive it.
class Tracker : public ::testing::Test {
protected:
    // make_unique builds the new harness before the assignment destroys an old one. A test that
    // starts several in a loop therefore resets h at the end of each pass, so that two never exist
    // together.
    void Start(FightHarnessOptions options = {}) { h = std::make_unique<FightHarness>(std::move(options)); }

    /// The tracker taken down and made again on the same saved state, with
    /// the given pools (a restart of the game, as far as the tracker goes).
    ObjManager* Restart(ObjectivePoolContent content, bool forgetSlots = false) {
        ObjManager* old = ObjManager::TryInstance();
        EXPECT_NE(old, nullptr);
        // The owner is fetched before Destroy, while the old tracker can still be asked. The frame
        // is run so that the old tracker is gone before its successor is added to the same object.
        GameObject* managers = old->gameObject();
        GameObject::Destroy(old);
        h->Frame();
        // Writing -1 makes the three saved kinds read as absent, so the new tracker draws afresh
        // from the given pools. It is done after the old tracker is gone and before the new one
        // loads. The counters and the player's level are left as they were.
        if (forgetSlots)
            for (int n = 0; n < 3; ++n) Prefs::Encrypted().SetInt("objType" + std::to_string(n), -1);
        return managers->AddComponent<ObjManager>(std::move(content));
    }

    // Looked up at each call because Restart replaces the tracker; a pointer kept from before a
    // restart would dangle. The same goes for pointers from Slot.
    ObjManager* m() { return ObjManager::TryInstance(); }
    ObjectiveHolder* Slot(int n) { return m()->CurrentObjectiveList[static_cast<std::size_t>(n)]; }
    // Draws may put a regular kind in slot 1 or 2, so tests look for the kind instead of assuming
    // a place. Empty slots are passed over, and -1 means that no slot holds the kind.
    int SlotOf(Kind kind) {
        for (int n = 0; n < 3; ++n)
            if (Slot(n) && Slot(n)->Type == kind) return n;
        return -1;
    }
    static int Count(Kind kind) { return ObjManager::Counter(kind); }
    // Writes straight to the encrypted store, under the kind's own name as key. One counter per
    // kind is the reason why two slots must not hold the same kind: they would share their
    // progress.
    static void SetCount(Kind kind, int v) { Prefs::Encrypted().SetInt(std::string(ObjectiveHolder::TypeName(kind)), v); }
    // A missing key also reads as 0, so a test that wants to see a counter cleared has to set it
    // to something else first.
    static int Stored(const std::string& key) { return Prefs::Encrypted().GetInt(key, 0); }

    void StartFight() {
        ASSERT_TRUE(h->Load("GameScene01"));
        ASSERT_TRUE(h->RunUntilRoundStarted());
    }
    // Sets a 2:1 or 1:2 result and raises the end event by hand, so no round is played and
    // RoundEnded is not raised. It can be called repeatedly in one loaded fight, and each call
    // stands for another finished match.
    void EndMatch(bool won) {
        ASSERT_NE(h->match(), nullptr);
        h->match()->Player1WinCount = won ? 2 : 1;
        h->match()->Player2WinCount = won ? 1 : 2;
        MatchManager::GameEnded.Raise();
    }
    static EggGuyData* FirstEggOf(RaceTypes race) { return &EggTypeManager::GetRaceFromType(race)->GuyList.front(); }

    std::unique_ptr<FightHarness> h;
};

// ---------------------------------------------------------------- slots and drawing

TEST_F(Tracker, ANewPlayerGetsADailyAndTwoRegularObjectivesOfDistinctKinds) {
    Start();
    ASSERT_NE(Slot(0), nullptr);
    ASSERT_NE(Slot(1), nullptr);
    ASSERT_NE(Slot(2), nullptr);
    EXPECT_EQ(Slot(0)->ObjectiveType, Group::Daily);
    EXPECT_NE(Slot(1)->ObjectiveType, Group::Daily);
    EXPECT_NE(Slot(1)->Type, Slot(2)->Type);
    for (int n = 0; n < 3; ++n) {
        // The store must agree with the slots straight after the draw, since the saved kind is
        // what a restart has to go by.
        EXPECT_EQ(Stored("objType" + std::to_string(n)), static_cast<int>(Slot(n)->Type));
        EXPECT_EQ(Slot(n)->LevelStarted, 1);
        EXPECT_LE(Slot(n)->MinLevel, 1);
    }
    // At level 1 the daily objective names the highest race the level's eggs reach.
    EXPECT_EQ(Slot(0)->eggRaceValue, EggTypeManager::GetHighestRaceForLevel(1)->RaceType);
    EXPECT_TRUE(m()->contentProblems.empty());
}

TEST_F(Tracker, FightXTimesTotalAtLevelOneTargetsOneMatchUntilARestartRecomputesIt) {
    Start();
    Restart(Pools({Rec(Kind::FightXTimesTotal, 3, 0.5f), Rec(Kind::WinPerfectMatch, 100)}, {Daily(Kind::WinFight, 100)}),
            true);
    // Two regular kinds for two regular slots: both are certain to be drawn, but in either order.
    // Slot 0 belongs to the daily, hence at least 1.
    const int n = SlotOf(Kind::FightXTimesTotal);
    ASSERT_GE(n, 1);
    EXPECT_EQ(Slot(n)->value1, 1);
    const auto started = Slot(n)->ObjectiveStartTime;
    Restart(Pools({Rec(Kind::FightXTimesTotal, 3, 0.5f), Rec(Kind::WinPerfectMatch, 100)}, {Daily(Kind::WinFight, 100)}));
    EXPECT_EQ(SlotOf(Kind::FightXTimesTotal), n);
    EXPECT_EQ(Slot(n)->value1, 5);  // trunc(3) + trunc(1 / 0.5)
    // The start time is part of the saved slot. A reload recomputes the target from 1 to 5 but
    // must not stamp the objective anew.
    EXPECT_EQ(Slot(n)->ObjectiveStartTime, started);
    EXPECT_EQ(Slot(0)->Type, Kind::WinFight);
}

TEST_F(Tracker, ADrawWithNoCandidateLeavesTheSlotAndLogs) {
    Start();
    // The single regular kind goes to slot 1. Slot 2 may not repeat it, so its draw has no
    // candidate and the slot stays null.
    Restart(Pools({Rec(Kind::WinPerfectMatch, 100)}, {Daily(Kind::WinFight, 100)}), true);
    EXPECT_NE(Slot(0), nullptr);
    EXPECT_EQ(Slot(1)->Type, Kind::WinPerfectMatch);
    EXPECT_EQ(Slot(2), nullptr);
    // The text is compared literally, odd spelling included, so a change to the tracker's message
    // has to be made here too.
    EXPECT_TRUE(Log::CapturedContains("GetNewObjective is left with zero objectives for 2 posible was 1 currenlvl: 1"));
    // The check logs the empty slot, tries again and goes on with the others.
    EXPECT_FALSE(m()->CheckAndRewardObjectiveCompletion());
    EXPECT_TRUE(Log::CapturedContains("Objective list at 2 is null at CheckAndRewardObjectiveCompletion"));
}

// Damage is written into the saved keys between two restarts. Whatever the value, the tracker must
// come up with three filled slots, two different regular kinds, a daily in slot 0 and a start
// level that is not negative.
TEST_F(Tracker, ADamagedOrTamperedSlotKeyReadsAsAbsent) {
    Start();
    struct Case {
        const char* name;
        std::function<void()> tamper;
    } cases[] = {
        {"a text in place of the kind", [] { Prefs::Encrypted().SetString("objType1", "WinFight"); }},
        {"a kind past the enumeration", [] { Prefs::Encrypted().SetInt("objType1", 999); }},
        {"a negative kind", [] { Prefs::Encrypted().SetInt("objType1", -3); }},
        {"the placeholder in a regular slot", [] { Prefs::Encrypted().SetInt("objType1", 29); }},
        {"a kind no pool holds", [] { Prefs::Encrypted().SetInt("objType1", static_cast<int>(Kind::FightLocalFight)); }},
        {"both regular slots of one kind", [] {
             // Each of the two values is valid by itself; it is the pair that breaks the rule of
             // distinct kinds.
             Prefs::Encrypted().SetInt("objType1", static_cast<int>(Kind::WinPerfectMatch));
             Prefs::Encrypted().SetInt("objType2", static_cast<int>(Kind::WinPerfectMatch));
         }},
        {"a level far below 0", [] { Prefs::Encrypted().SetInt("objLevel1", -2000000000); }},
        {"a daily kind stored as a long", [] { Prefs::Encrypted().SetLong("objType0", 1LL << 40); }},
    };
    auto pools = [] {
        // Three regular kinds for two slots, so a slot that has to be drawn again finds a
        // candidate whatever its neighbour holds. Two dailies do the same for slot 0.
        return Pools({Rec(Kind::WinPerfectMatch, 100), Rec(Kind::UseSuperPower, 100), Rec(Kind::AirTime, 100)},
                     {Daily(Kind::WinFight, 100), Daily(Kind::FightWithRace, 100)});
    };
    for (const Case& c : cases) {
        // The first restart gives the case a freshly drawn set of slots, the second reads them
        // back with the damage in place. Without the first, the keys left by the previous case
        // would be the starting point.
        Restart(pools(), true);
        c.tamper();
        Restart(pools());
        for (int n = 0; n < 3; ++n) ASSERT_NE(Slot(n), nullptr) << c.name << ", slot " << n;
        EXPECT_NE(Slot(1), Slot(2)) << c.name;
        EXPECT_NE(Slot(1)->Type, Slot(2)->Type) << c.name;
        EXPECT_GE(Slot(1)->LevelStarted, 0) << c.name;
        EXPECT_EQ(Slot(0)->ObjectiveType, Group::Daily) << c.name;
    }
}

TEST_F(Tracker, ADailyDrawnForARaceClearsThatRacesCounter) {
    Start();
    const std::string duck = ObjManager::RaceCounterKey("FigWR", RaceTypes::Duck);
    const std::string chicken = ObjManager::RaceCounterKey("FigWR", RaceTypes::Chicken);
    // Both counters start above 0 so that a cleared key can be told from an untouched one. The
    // duck's 5 is also past the target of 2: if the draw did not clear it, the new daily would be
    // complete at the first check.
    Prefs::Encrypted().SetInt(duck, 5);
    Prefs::Encrypted().SetInt(chicken, 7);
    Restart(Pools({Rec(Kind::WinPerfectMatch, 100), Rec(Kind::UseSuperPower, 100)}, {Daily(Kind::FightWithRace, 2)}),
            true);
    ASSERT_EQ(Slot(0)->Type, Kind::FightWithRace);
    ASSERT_EQ(Slot(0)->eggRaceValue, RaceTypes::Duck);
    EXPECT_EQ(Stored(duck), 0);
    EXPECT_EQ(Stored(chicken), 7);
    EXPECT_FALSE(m()->CheckAndRewardObjectiveCompletion());
    // The target is trunc(2) + trunc(1 / 1000) = 2 and the counter is 0, which leaves 2.
    EXPECT_EQ(m()->GetObjectiveComplitionRateText(Slot(0)), "(2 left)");
}

// ---------------------------------------------------------------- counting

TEST_F(Tracker, RaceBoundCountingFollowsTheDailysRace) {
    Start();
    // Targets of 100 keep the objectives from completing, so the counters are not cleared by a new
    // draw halfway through the test.
    Restart(Pools({Rec(Kind::WinPerfectMatch, 100), Rec(Kind::UseSuperPower, 100)}, {Daily(Kind::WinFight, 100)}), true);
    ASSERT_EQ(Slot(0)->eggRaceValue, RaceTypes::Duck);
    StartFight();
    UserManager::SetChoosenEggGuy(FirstEggOf(RaceTypes::Chicken));
    EndMatch(true);
    EXPECT_EQ(Count(Kind::WinFight), 0);  // a chicken egg does not count for a duck's daily
    // The run of wins, the fights per race and the total do not look at the daily's race, so the
    // chicken's win moves all three although no slot holds them.
    EXPECT_EQ(Count(Kind::WinXFightsInARow), 1);
    EXPECT_EQ(Stored("FigWRChicken"), 1);
    EXPECT_EQ(Count(Kind::FightXTimesTotal), 1);
    UserManager::SetChoosenEggGuy(FirstEggOf(RaceTypes::Duck));
    EndMatch(true);
    EXPECT_EQ(Count(Kind::WinFight), 1);
    EXPECT_EQ(Count(Kind::WinXFightsInARow), 2);
    EXPECT_EQ(Stored("FigWRDuck"), 1);
    EXPECT_EQ(Count(Kind::FightXTimesTotal), 2);
    // A loss breaks the run even with no such objective in a slot.
    EndMatch(false);
    EXPECT_EQ(Count(Kind::WinXFightsInARow), 0);
    EXPECT_EQ(Count(Kind::WinFight), 1);
    // This counter is about fights, not wins: the duck's win and its loss make 2, while WinFight
    // stays at 1.
    EXPECT_EQ(Stored("FigWRDuck"), 2);
    // The match's counting is saved as it ends.
    EXPECT_FALSE(Prefs::Encrypted().IsDirty());
}

TEST_F(Tracker, ChickenWinsAndStrongerRacesAreCountedByTheOpponentsRace) {
    Start();
    Restart(Pools({Rec(Kind::WinPerfectMatch, 100), Rec(Kind::UseSuperPower, 100)}, {Daily(Kind::WinFight, 100)}), true);
    StartFight();
    EggController* opponent = h->opponent();
    ASSERT_NE(opponent, nullptr);
    // The opponent's egg is replaced by an owl in the running fight, because the counters below
    // depend on which race was beaten.
    opponent->SelectedEgg = FirstEggOf(RaceTypes::Owl);
    MatchManager::LastWinnerWasUser = true;
    MatchManager::RoundEnded.Raise();
    UserManager::SetChoosenEggGuy(FirstEggOf(RaceTypes::Chicken));
    EndMatch(true);
    // The key names the beaten race, so a win with a chicken egg over an owl moves WChicOwl. The
    // same win counts as one against a stronger race.
    EXPECT_EQ(Stored("WChicOwl"), 1);
    EXPECT_EQ(Count(Kind::FightAgainstStrongerRace), 1);
    // The counter-check: the same owl is beaten with an eagle, which is neither a chicken nor the
    // weaker side, so both counters stay at 1.
    UserManager::SetChoosenEggGuy(FirstEggOf(RaceTypes::Eagle));
    EndMatch(true);
    EXPECT_EQ(Stored("WChicOwl"), 1);
    EXPECT_EQ(Count(Kind::FightAgainstStrongerRace), 1);
}

TEST_F(Tracker, WinsOnDaysCountOnePerDayAndRestartAfterAGap) {
    Start();
    Restart(Pools({Rec(Kind::WinPerfectMatch, 100), Rec(Kind::UseSuperPower, 100)}, {Daily(Kind::WinFight, 100)}), true);
    StartFight();
    struct Case {
        int hoursSinceLastWin;
        int counterAfter;
        bool lastWinMoves;
    } cases[] = {{10, 3, false}, {30, 4, true}, {49, 1, true}};
    for (const Case& c : cases) {
        const std::int64_t lastWin = GameClock::GetEpochTime() - c.hoursSinceLastWin * 3600;
        // Time and counter are set again in each pass, since a counted win in the pass before has
        // moved them both.
        Prefs::Encrypted().SetLong("LastWinTime", lastWin);
        SetCount(Kind::WinFightForDays, 3);
        EndMatch(true);
        EXPECT_EQ(Count(Kind::WinFightForDays), c.counterAfter) << c.hoursSinceLastWin << " h";
        EXPECT_EQ(Prefs::Encrypted().GetLong("LastWinTime", 0), c.lastWinMoves ? GameClock::GetEpochTime() : lastWin)
            << c.hoursSinceLastWin << " h";
    }
}

TEST_F(Tracker, RoundKindsCountOnlyInASlotAndOnTheirSideOfTheThreshold) {
    Start();
    // Both regular kinds are certain to sit in a slot, which they must, as round kinds are not
    // counted otherwise.
    Restart(Pools({Rec(Kind::WinUnderXSeconds, 30), Rec(Kind::AirTime, 3)}, {Daily(Kind::WinFight, 100)}), true);
    ASSERT_EQ(Slot(SlotOf(Kind::WinUnderXSeconds))->value1, 30);
    ASSERT_EQ(Slot(SlotOf(Kind::AirTime))->value1, 3);
    StartFight();
    struct Case {
        float roundSeconds;
        float airTime;
        bool won;
        int underCount, airCount;
    } cases[] = {
        {29.5f, 2.99f, true, 1, 0},  // under 30 s counts; a jump just short of 3 s does not
        {30.0f, 3.0f, true, 1, 1},   // 30 s does not; exactly 3 s does
        {10.0f, 4.0f, false, 1, 2},  // a lost round is no win, but air time counts whoever won
    };
    // The expected counts are running totals, not the gain of a single row: air time goes 0, 1, 2
    // while the quick wins stay at 1 after the first round.
    for (const Case& c : cases) {
        // The round's length is given through the time left on a 90 s clock: 29.5 s played means
        // 60.5 s remaining. It has to be set before RoundEnded, where the tracker does its
        // counting.
        h->fight()->timeRemainig = 90 - c.roundSeconds;
        h->player()->MaxAirTime = c.airTime;
        h->player()->FirstHitGameTime = 50;
        MatchManager::LastWinnerWasUser = c.won;
        MatchManager::RoundEnded.Raise();
        EXPECT_EQ(Count(Kind::WinUnderXSeconds), c.underCount) << c.roundSeconds << " s";
        EXPECT_EQ(Count(Kind::AirTime), c.airCount) << c.airTime << " s in the air";
    }
    EXPECT_EQ(Count(Kind::DontDealDamageForXSeconds), 0);  // in no slot
}

TEST_F(Tracker, EventsCountInTheirOwnCounters) {
    Start();
    Restart(Pools({Rec(Kind::WinPerfectMatch, 100), Rec(Kind::UseSuperPower, 100)}, {Daily(Kind::WinFight, 100)}), true);
    StartFight();
    // The events are raised directly, without playing the moves behind them. Each must move its
    // own counter by one, whether or not its kind is in a slot.
    InGameComboManager::HeadBlock.Raise();
    GameEventManager::AssKick.Raise();
    MatchManager::PerfectWin.Raise();
    MatchManager::SuperWin.Raise();
    GameEventManager::SuperBarFinishUser.Raise();
    EXPECT_EQ(Count(Kind::MakeXHeadBlocksInTotal), 1);
    EXPECT_EQ(Count(Kind::MakeXAssKickInTotal), 1);
    EXPECT_EQ(Count(Kind::WinPerfectMatch), 1);
    EXPECT_EQ(Count(Kind::WintWithSuperpower), 1);
    EXPECT_EQ(Count(Kind::UseSuperPower), 1);
    // Endless mode counts no blocks, kicks or matches, but still the last three.
    MatchManager::CurrentGameMode = MatchManager::GameType::Endless;
    InGameComboManager::HeadBlock.Raise();
    GameEventManager::AssKick.Raise();
    MatchManager::PerfectWin.Raise();
    EndMatch(true);
    // The mode is static and would stay Endless for later tests, so it is put back before the
    // expectations run.
    MatchManager::CurrentGameMode = MatchManager::GameType::Single;
    EXPECT_EQ(Count(Kind::MakeXHeadBlocksInTotal), 1);
    EXPECT_EQ(Count(Kind::MakeXAssKickInTotal), 1);
    // The perfect win in endless mode makes this 2, whereas the finished endless match leaves the
    // total of fights at 0.
    EXPECT_EQ(Count(Kind::WinPerfectMatch), 2);
    EXPECT_EQ(Count(Kind::FightXTimesTotal), 0);
    m()->HandleFacebookShared();
    m()->HandleTwitterShared();
    EXPECT_EQ(Count(Kind::ShareOnFacebook), 1);
    EXPECT_EQ(Count(Kind::ShareOnTwitter), 1);
}

// ---------------------------------------------------------------- completion

TEST_F(Tracker, OneCheckCompletesOneObjectiveInSlotOrder) {
    Start();
    auto pools = [] {
        return Pools({Rec(Kind::WinPerfectMatch, 1), Rec(Kind::UseSuperPower, 1), Rec(Kind::WinXFightsInARow, 100)},
                     {Daily(Kind::WinFight, 100)});
    };
    Restart(pools(), true);
    // A draw may pick any two of the three kinds. Writing the kinds and restarting fixes who sits
    // where, and with that which kind is left for the next draw.
    Prefs::Encrypted().SetInt("objType1", static_cast<int>(Kind::WinPerfectMatch));
    Prefs::Encrypted().SetInt("objType2", static_cast<int>(Kind::UseSuperPower));
    Restart(pools());
    const Kind first = Kind::WinPerfectMatch, second = Kind::UseSuperPower;
    ASSERT_EQ(Slot(1)->Type, first);
    ASSERT_EQ(Slot(2)->Type, second);
    // Both targets are met at the same time, yet a check stops after the first one it completes,
    // so two checks are needed.
    SetCount(first, 1);
    SetCount(second, 1);
    const int gold = UserManager::GoldCount();
    EXPECT_TRUE(m()->CheckAndRewardObjectiveCompletion());
    // The only possible result: slot 2 holds UseSuperPower, and the kind just finished is not
    // drawn again at once.
    EXPECT_EQ(Slot(1)->Type, Kind::WinXFightsInARow);
    EXPECT_EQ(Slot(2)->Type, second);
    EXPECT_EQ(ObjManager::CurrentLevel(), 2);
    EXPECT_EQ(UserManager::GoldCount(), gold + 2000);
    EXPECT_TRUE(m()->CheckAndRewardObjectiveCompletion());
    // Now slot 1 holds WinXFightsInARow and UseSuperPower has just finished, so the first kind
    // comes back. Its old count of 1 would meet the target of 1 again if the draw did not clear
    // it.
    EXPECT_EQ(Slot(2)->Type, first);  // drawn again, its counter cleared
    EXPECT_EQ(Count(first), 0);
    EXPECT_EQ(ObjManager::CurrentLevel(), 3);
    EXPECT_FALSE(m()->CheckAndRewardObjectiveCompletion());
    // Gold paid for objectives feeds the coin counter as well: 2000 + 2000.
    EXPECT_EQ(Count(Kind::CollectXCoins), 4000);
}

TEST_F(Tracker, ARegularObjectivePaysGoldByItsStartLevelAndRaisesTheLevelByOne) {
    Start();
    ObjManager::SetCurrentLevel(9);
    auto pools = [] {
        return Pools({Rec(Kind::UseSuperPower, 1), Rec(Kind::WinPerfectMatch, 100), Rec(Kind::AirTime, 100)},
                     {Daily(Kind::WinFight, 100)});
    };
    Restart(pools(), true);
    Prefs::Encrypted().SetInt("objType1", static_cast<int>(Kind::UseSuperPower));
    Prefs::Encrypted().SetInt("objLevel1", 9);
    Prefs::Encrypted().SetInt("objType2", static_cast<int>(Kind::WinPerfectMatch));
    Restart(pools());
    const int n = 1;
    ASSERT_EQ(Slot(n)->Type, Kind::UseSuperPower);
    // Far past the target of 1. The surplus must earn nothing: one payment, one level.
    SetCount(Kind::UseSuperPower, 100);
    std::vector<std::pair<std::string, int>> raised;
    // Records the events in the order they arrive, with the reward each objective reports, so that
    // payment and order can be compared in one go.
    struct Listener {
        std::vector<std::pair<std::string, int>>* out;
        void Done(const ObjectiveHolder& o) { out->push_back({"done", o.Reward()}); }
        void Skipped(const ObjectiveHolder& o) { out->push_back({"skipped", o.Reward()}); }
    } listener{&raised};
    ObjManager::LevelComplete.Subscribe(&listener, &Listener::Done);
    ObjManager::ObjSkipped.Subscribe(&listener, &Listener::Skipped);
    const int gold = UserManager::GoldCount();
    const int coins = Count(Kind::CollectXCoins);
    EXPECT_TRUE(m()->CheckAndRewardObjectiveCompletion());
    EXPECT_EQ(UserManager::GoldCount(), gold + 2200);
    EXPECT_EQ(Count(Kind::CollectXCoins), coins + 2200);
    EXPECT_EQ(ObjManager::CurrentLevel(), 10);
    // The new draw used level 9, before the gain.
    ASSERT_EQ(Slot(n)->Type, Kind::AirTime);
    EXPECT_EQ(Slot(n)->LevelStarted, 9);
    // A skip pays as a completion does, after its own event.
    m()->SkipObjective(*Slot(n));
    EXPECT_EQ(ObjManager::CurrentLevel(), 11);
    // The second payment is 2200 again although the player is at level 10 by now, because the
    // reward goes by the level at which the objective was drawn, which was 9.
    EXPECT_EQ(UserManager::GoldCount(), gold + 4400);
    // The events are static and hold the address of a local object, so both subscriptions have to
    // end before the listener goes out of scope.
    ObjManager::LevelComplete.Unsubscribe(&listener, &Listener::Done);
    ObjManager::ObjSkipped.Unsubscribe(&listener, &Listener::Skipped);
    const std::vector<std::pair<std::string, int>> expected{{"done", 2200}, {"skipped", 2200}, {"done", 2200}};
    EXPECT_EQ(raised, expected);
}

TEST_F(Tracker, TheDailyPaysEnergyRaisesThreeLevelsAndLeavesThePlaceholder) {
    Start();
    ObjManager::SetCurrentLevel(5);
    Restart(Pools({Rec(Kind::WinPerfectMatch, 100), Rec(Kind::UseSuperPower, 100)}, {Daily(Kind::FightWithRace, 1)}),
            true);
    ASSERT_EQ(Slot(0)->LevelStarted, 5);
    // The key is built from the slot's race because the daily's race depends on the level, which
    // is 5 here.
    Prefs::Encrypted().SetInt(ObjManager::RaceCounterKey("FigWR", Slot(0)->eggRaceValue), 1);
    // The level moves on after the draw so that the two can be told apart: the gain is added to
    // the current level, 7 + 3 = 10, and not to the start level, which would give 8.
    ObjManager::SetCurrentLevel(7);
    const int energy = UserManager::EnergyCount();
    EXPECT_TRUE(m()->CheckAndRewardObjectiveCompletion());
    EXPECT_EQ(UserManager::EnergyCount(), energy + 5);
    EXPECT_EQ(ObjManager::CurrentLevel(), 10);
    // Compared by address: slot 0 points at the tracker's own placeholder member, not at an entry
    // of a pool.
    ASSERT_EQ(Slot(0), &m()->DailyCompleteObj);
    EXPECT_EQ(Stored("objType0"), static_cast<int>(Kind::DailyComplete));
    // The placeholder is never completed, by a check or by a skip.
    EXPECT_FALSE(m()->CheckAndRewardObjectiveCompletion());
    m()->SkipObjective(*Slot(0));
    m()->SkipObjective(*Slot(0));
    EXPECT_EQ(ObjManager::CurrentLevel(), 10);
    EXPECT_EQ(UserManager::EnergyCount(), energy + 5);
    // ...and it is what slot 0 holds after a restart.
    Restart(Pools({Rec(Kind::WinPerfectMatch, 100), Rec(Kind::UseSuperPower, 100)}, {Daily(Kind::FightWithRace, 1)}));
    EXPECT_EQ(Slot(0), &m()->DailyCompleteObj);
}

TEST_F(Tracker, TheEndScreensCheckAfterItsPayoutMovesANewPlayerUp) {
    Start();
    auto pools = [] {
        return Pools({Rec(Kind::FightXTimesTotal, 1), Rec(Kind::WinPerfectMatch, 100), Rec(Kind::UseSuperPower, 100)},
                     {Daily(Kind::WinFight, 100)});
    };
    Restart(pools(), true);
    // Fixing slots 1 and 2 leaves UseSuperPower as the one kind that can follow when slot 1
    // completes.
    Prefs::Encrypted().SetInt("objType1", static_cast<int>(Kind::FightXTimesTotal));
    Prefs::Encrypted().SetInt("objType2", static_cast<int>(Kind::WinPerfectMatch));
    Restart(pools());
    ASSERT_EQ(Slot(1)->Type, Kind::FightXTimesTotal);
    StartFight();
    EndMatch(false);  // a lost match counts as a fight
    // Counted now, checked once the end-of-match screen has paid.
    EXPECT_EQ(Count(Kind::FightXTimesTotal), 1);
    EXPECT_EQ(ObjManager::CurrentLevel(), 1);
    auto* screen = Singleton<EndGameGuiHandler>::TryInstance();
    ASSERT_NE(screen, nullptr);
    // The check waits for the screen to finish counting, so the test runs until then, with a limit
    // of 20 s, and adds one frame for the check itself.
    ASSERT_TRUE(h->RunUntil([&] { return screen->countingDone(); }, 20));
    h->Frame();
    EXPECT_EQ(ObjManager::CurrentLevel(), 2);
    EXPECT_EQ(Slot(1)->Type, Kind::UseSuperPower);
    EXPECT_EQ(Stored("Level"), 2);
}

// ---------------------------------------------------------------- daily clock

TEST_F(Tracker, TheDailyRenewsAtFivePmOnTheWallClock) {
    struct Case {
        int hour, minute;
        int renewalDay;
    } cases[] = {{16, 59, 15}, {17, 0, 16}};
    for (const Case& c : cases) {
        FightHarnessOptions options;
        options.now = Berlin(15, c.hour, c.minute);
        Start(options);
        h->RunFor(1.1f);
        EXPECT_EQ(m()->DailyToTime, GameClock::DateTime::FromCivil(2026, 6, c.renewalDay, 17)) << c.hour << ":" << c.minute;
        h.reset();
    }
    FightHarnessOptions options;
    options.now = Berlin(15, 16, 59);
    Start(options);
    h->RunFor(1.1f);
    const std::int64_t given = Prefs::Encrypted().GetLong("DailyGivenTime", 0);
    // Still a full minute after 1.1 s of frames: the wall clock of the harness stands still until
    // Advance moves it.
    EXPECT_EQ(m()->TimeRemainingForNextDaily(), "00:01:00");
    // This makes it 16:59:59.5. The half second left is cut down to 00:00:00 in the text, but the
    // daily must not renew yet.
    h->clock().Advance(59.5);
    h->Frame();
    EXPECT_EQ(Prefs::Encrypted().GetLong("DailyGivenTime", 0), given);
    EXPECT_EQ(m()->TimeRemainingForNextDaily(), "00:00:00");
    // Exactly 17:00:00, which is enough for the renewal. The next one moves on by a day.
    h->clock().Advance(0.5);
    h->Frame();
    EXPECT_EQ(Prefs::Encrypted().GetLong("DailyGivenTime", 0), GameClock::DateTime::FromCivil(2026, 6, 15, 17).ticks);
    EXPECT_EQ(m()->DailyToTime, GameClock::DateTime::FromCivil(2026, 6, 16, 17));
    // 17:54:51 after five is 10:54:51 the next day, and from there to 17:00:00 it is 06:05:09. No
    // frame is needed, as the text is worked out from the clock when asked.
    h->clock().Advance(17 * 3600 + 54 * 60 + 51);
    EXPECT_EQ(m()->TimeRemainingForNextDaily(), "06:05:09");
}

TEST_F(Tracker, AStartRenewsADailyDrawnBeforeTheLastFivePm) {
    struct Case {
        int drawnHourYesterday;
        bool renewed;
    } cases[] = {{18, false}, {16, true}};
    for (const Case& c : cases) {
        FightHarnessOptions options;
        options.now = Berlin(15, 10);
        Start(options);
        const std::int64_t drawn = GameClock::DateTime::FromCivil(2026, 6, 14, c.drawnHourYesterday).ticks;
        // Written before the restart, because the new tracker judges the age of the daily from
        // this key when it starts.
        Prefs::Encrypted().SetLong("DailyGivenTime", drawn);
        Restart(ObjectivePool::ReadFile(ObjectivePool::DefaultPath()));
        h->RunFor(1.1f);
        // A late renewal is stamped with the time of the start, 10:00, and not with the five
        // o'clock that was missed.
        EXPECT_EQ(Prefs::Encrypted().GetLong("DailyGivenTime", 0),
                  c.renewed ? GameClock::DateTime::FromCivil(2026, 6, 15, 10).ticks : drawn)
            << "drawn at " << c.drawnHourYesterday << ":00";
        h.reset();
    }
}

// ---------------------------------------------------------------- play time

TEST_F(Tracker, AnObjectiveIsStampedWithThePlayTimeSoFar) {
    Start();
    h->RunFor(5.2f);
    // Play time is reported in whole seconds, so 5.2 s count as 5.
    EXPECT_EQ(GamePlayTime::Total(), 5);
    Restart(Pools({Rec(Kind::WinPerfectMatch, 100), Rec(Kind::UseSuperPower, 100)}, {Daily(Kind::WinFight, 100)}), true);
    for (int n = 0; n < 3; ++n) EXPECT_EQ(Slot(n)->ObjectiveStartTime, 5);
    EXPECT_EQ(Prefs::Encrypted().GetLong("objTime1", 0), 5);
    GamePlayTime::Store();
    EXPECT_EQ(Prefs::Encrypted().GetLong("GamePlayTime", 0), 5);
    h->RunFor(1.0f);
    // The total goes on from the stored 5 with the time played since, without another Store.
    EXPECT_EQ(GamePlayTime::Total(), 6);
}

}  // namespace
}  // namespace kav::test

namespace kav::test {
namespace {

TEST_F(Tracker, BackToTheMenuChecksASecondLaterButNotOnTheFirstMenu) {
    // The daily check's done event runs a check of its own: with today's
    // bonus due, its pop-up is still up (and the event not yet raised) when
    // this test ends.
    FightHarnessOptions options;
    options.dailyBonusDue = true;
    Start(options);
    Restart(Pools({Rec(Kind::WinPerfectMatch, 1), Rec(Kind::UseSuperPower, 100)}, {Daily(Kind::WinFight, 100)}), true);
    // The target of 1 is already met, so any check would complete it. That makes the level a
    // witness: 1 means no check has run, 2 means one has.
    SetCount(Kind::WinPerfectMatch, 1);
    MenuFacts::FirstTimeMenu = true;
    SceneManager::sceneLoaded.Raise("MainMenu01");
    // Twice the usual delay of about a second, to show that the first menu brings no check at all,
    // not just a late one.
    h->RunFor(2.0f);
    EXPECT_EQ(ObjManager::CurrentLevel(), 1);
    MenuFacts::FirstTimeMenu = false;
    SceneManager::sceneLoaded.Raise("MainMenu01");
    // Split in two to pin the delay: nothing at 0.9 s, done by 1.1 s.
    h->RunFor(0.9f);
    EXPECT_EQ(ObjManager::CurrentLevel(), 1);
    h->RunFor(0.2f);
    EXPECT_EQ(ObjManager::CurrentLevel(), 2);
    // The flag is static, so it is set back to true for the tests that follow.
    MenuFacts::FirstTimeMenu = true;
}

TEST_F(Tracker, AnObjectiveBoundToARaceTheCatalogueLacksMakesNoProgress) {
    Start();
    // The objective is made by hand and handed straight to the tracker; it sits in no slot and
    // comes from no pool.
    ObjectiveHolder unknown = Daily(Kind::UnlockAllEggsOfARace, 1);
    unknown.eggRaceValue = RaceTypes::KomodoDragon;
    EXPECT_EQ(m()->GetObjectiveCurrentValue(unknown), 0);
    // A full value of at least 1 keeps a progress of 0 from looking like a finished objective.
    EXPECT_GE(m()->GetObjectiveFullValue(unknown), 1);
    unknown.Type = Kind::UnlockRace;
    EXPECT_EQ(m()->GetObjectiveCurrentValue(unknown), 0);
    EXPECT_TRUE(Log::CapturedContains("the catalogue has no race KomodoDragon"));
    EXPECT_EQ(m()->GetObjectiveComplitionRateText(nullptr), "");
    EXPECT_TRUE(Log::CapturedContains("GetObjectiveComplitionRateText obj is null"));
}

TEST_F(Tracker, PlayTimeIsStoredWhenTheGameGoesToTheBackground) {
    Start();
    h->RunFor(3.5f);
    // Nothing is stored while the game runs, so the 3 below comes from the background event.
    EXPECT_EQ(Prefs::Encrypted().GetLong("GamePlayTime", 0), 0);
    Engine::Get().PostAppEvent(AppEvent::WillEnterBackground);
    EXPECT_EQ(Prefs::Encrypted().GetLong("GamePlayTime", 0), 3);
    // A clean store means the value was saved, not just set. That matters here, since a game in
    // the background may be ended without further notice.
    EXPECT_FALSE(Prefs::Encrypted().IsDirty());
    // 3.5 + 0.6 = 4.1 s reads as 4. Were the remainder dropped on storing, 3 + 0.6 would still
    // read as 3.
    h->RunFor(0.6f);
    EXPECT_EQ(GamePlayTime::Total(), 4);  // the half second not yet stored still counts
}

}  // namespace
}  // namespace kav::test
