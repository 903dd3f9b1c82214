// The authored objective pools: the shipped file, and what the reader does
// with content that breaks a rule.

#include <gtest/gtest.h>

#include <set>

#include "objectives/ObjectivePool.h"
#include "platform/base/Log.h"

namespace kav {
namespace {

using Kind = ObjectiveHolder::ObjTypes;
using Group = ObjectiveHolder::ObjectiveGroupType;

TEST(ObjectivePool, TheShippedPoolsAreCleanAndCoverEveryKindTheTrackerCounts) {
    ObjectivePoolContent pool = ObjectivePool::ReadFile(ObjectivePool::DefaultPath());
    // The message after the check is evaluated only on failure, so front() is not called on an
    // empty list.
    EXPECT_TRUE(pool.problems.empty()) << pool.problems.front();
    // Both pools feed one set, so a kind offered only as a daily still counts as covered.
    std::set<Kind> kinds;
    for (const auto& o : pool.ObjectiveList) {
        kinds.insert(o.Type);
        EXPECT_NE(o.ObjectiveType, Group::Daily);
    }
    for (const auto& o : pool.DailyObjectiveList) {
        kinds.insert(o.Type);
        EXPECT_EQ(o.ObjectiveType, Group::Daily);
    }
    EXPECT_EQ(pool.DailyCompleteObj.Type, Kind::DailyComplete);
    // Counted by the tracker from the fight, the store and sharing. Left out:
    // kinds that need other players, or an event nothing raises (video
    // upload), and UnlockRace: a regular objective names the chicken race,
    // unlocked from the start, and a daily's text would name its race twice.
    const std::set<Kind> never{Kind::FightLocalFight, Kind::FightAgainstOtherPeople, Kind::ShareOnEveryPlay,
                               Kind::UnlockRace, Kind::DailyComplete};
    // The cast relies on the kinds being numbered from 0 without gaps. A new kind fails here until
    // it is either put in a pool or added to the set above.
    for (int k = 0; k < ObjectiveHolder::OBJ_TYPE_COUNT; ++k) {
        const auto kind = static_cast<Kind>(k);
        // The check works both ways: a kind from the excluded set that turns up in a pool fails as
        // well.
        EXPECT_EQ(kinds.count(kind), never.count(kind) ? 0u : 1u) << ObjectiveHolder::TypeName(kind);
    }
}

TEST(ObjectivePool, ShippedTargetsMakeSenseFromLevelOneToAHundred) {
    ObjectivePoolContent pool = ObjectivePool::ReadFile(ObjectivePool::DefaultPath());
    // A new player can be given two regular objectives and a daily one.
    std::set<Kind> regularAtOne, dailyAtOne;
    for (const auto& o : pool.ObjectiveList) {
        if (o.MinLevel <= 1) {
            regularAtOne.insert(o.Type);
            // The first objectives take a match or two.
            EXPECT_LE(ObjectiveHolder::TargetFor(o.Type, o.ValueConst, o.ValueDivider, 1), 2)
                << ObjectiveHolder::TypeName(o.Type);
        }
    }
    for (const auto& o : pool.DailyObjectiveList)
        if (o.MinLevel <= 1) dailyAtOne.insert(o.Type);
    // With two different kinds held, a third leaves one that is in neither slot.
    EXPECT_GE(regularAtOne.size(), 3u);
    // A renewal never draws the kind it replaces: a daily needs two kinds.
    EXPECT_GE(dailyAtOne.size(), 2u);
    for (const auto* list : {&pool.ObjectiveList, &pool.DailyObjectiveList}) {
        for (const auto& o : *list) {
            int previous = 0;
            // MinLevel may be 0, but play starts at level 1, so the walk begins at the higher of
            // the two.
            for (int level = std::max(1, o.MinLevel); level <= 100; ++level) {
                const int x = ObjectiveHolder::TargetFor(o.Type, o.ValueConst, o.ValueDivider, level);
                const auto name = ObjectiveHolder::TypeName(o.Type);
                ASSERT_GE(x, 1) << name << " at " << level;
                // The kinds listed here have their own units, and some of their targets fall as
                // the level rises, so they get a ceiling but no check of direction. All others
                // reach the default, including DontDealDamageForXSeconds, whose shipped targets
                // must therefore stay within 25 too. A count starting at 1 with a divider of 4
                // would just break that limit: 1 + 100 / 4 = 26 at level 100.
                switch (o.Type) {
                    case Kind::WinWithLessHeathThanX:
                    case Kind::LoseRoundToOpponentWithXHealth: EXPECT_LE(x, 60) << name; break;  // a % of health
                    case Kind::WinUnderXSeconds: EXPECT_LE(x, 80) << name; break;                // of a 90 s round
                    case Kind::AirTime: EXPECT_LE(x, 5) << name; break;
                    case Kind::CollectXCoins: EXPECT_LE(x, 15000) << name; break;
                    case Kind::MakeXHeadBlocksInTotal: EXPECT_LE(x, 60) << name; break;  // a score of them a match
                    default:
                        // A few matches, rounds, days or moves at most.
                        EXPECT_LE(x, 25) << name << " at " << level;
                        // ...and never easier as the player grows.
                        EXPECT_GE(x, previous) << name << " at " << level;
                }
                previous = x;
            }
        }
    }
}

TEST(ObjectivePool, ContentFaultsAreReportedWithTheFileAndTheEntry) {
    Log::StartCapture();
    // The entries mix faults that are repaired with faults that cost the entry its place, and some
    // carry two at once. The divider 2e300 does not fit a float, yet the report prints it as
    // written, so the range has to be checked before the number is narrowed.
    const char* text = R"({
      "ObjectiveList": [
        {"MinLevel": 1, "Type": "WinFight", "ValueConst": 1, "ValueDivider": 0},
        {"MinLevel": 1, "Type": "WinFights", "ValueConst": 1, "ValueDivider": 1},
        {"MinLevel": -4, "ObjectiveType": "Daily", "Type": "AirTime", "ValueConst": 2, "ValueDivider": 5},
        {"MinLevel": 2, "ObjectiveType": "Weekly", "Type": "UseSuperPower", "ValueConst": "two", "ValueDivider": 5},
        7,
        {"MinLevel": 3, "Type": "DailyComplete", "ValueConst": 1, "ValueDivider": 1}
      ],
      "DailyObjectiveList": [
        {"MinLevel": 1, "ObjectiveType": "Main", "Type": "WinFight", "ValueConst": 1, "ValueDivider": 2e300}
      ],
      "DailyCompleteObj": {"MinLevel": 0, "Type": "WinFight", "ValueConst": 1, "ValueDivider": 1}
    })";
    ObjectivePoolContent pool = ObjectivePool::ReadText(text, "objectives.json");
    // The whole list is compared, so wording and order both matter: an entry's own fields are
    // reported before the check of its group against the pool. Entry 0 names no ObjectiveType and
    // gets no line for it, so leaving the group out is allowed.
    const std::vector<std::string> expected{
        "objectives.json: ObjectiveList[0] (WinFight): ValueDivider is 0; using 1",
        "objectives.json: ObjectiveList[1]: Type \"WinFights\" is not an objective kind; left out",
        "objectives.json: ObjectiveList[2] (AirTime): MinLevel -4 is outside 0 … 10000; using 0",
        "objectives.json: ObjectiveList[2] (AirTime): a regular objective cannot be of group Daily; using Main",
        "objectives.json: ObjectiveList[3] (UseSuperPower): ObjectiveType \"Weekly\" is not Daily, Social or Main; using Main",
        "objectives.json: ObjectiveList[3] (UseSuperPower): ValueConst is missing or not a number; using 1.000000",
        "objectives.json: ObjectiveList[4]: is not an object; left out",
        "objectives.json: ObjectiveList[5] (DailyComplete): the placeholder kind cannot be drawn; left out",
        "objectives.json: DailyObjectiveList[0] (WinFight): ValueDivider 2e+300 is outside ±1000000; using 1.000000",
        "objectives.json: DailyObjectiveList[0] (WinFight): a daily objective must be of group Daily; using Daily",
        "objectives.json: DailyCompleteObj: must be of kind DailyComplete; using a plain DailyComplete record",
    };
    EXPECT_EQ(pool.problems, expected);
    // Entries 1, 4 and 5 are dropped, which leaves 0, 2 and 3. Reports use the position in the
    // file, so ObjectiveList[1] below is the entry reported as ObjectiveList[2].
    ASSERT_EQ(pool.ObjectiveList.size(), 3u);
    // The reader's repair differs from TargetFor's own handling of a zero divider: with 1 the
    // target still grows with the level, while a zero there leaves the constant alone.
    EXPECT_EQ(pool.ObjectiveList[0].ValueDivider, 1);
    EXPECT_EQ(pool.ObjectiveList[1].MinLevel, 0);
    EXPECT_EQ(pool.ObjectiveList[1].ObjectiveType, Group::Main);
    ASSERT_EQ(pool.DailyObjectiveList.size(), 1u);
    EXPECT_EQ(pool.DailyObjectiveList[0].ObjectiveType, Group::Daily);
    EXPECT_EQ(pool.DailyCompleteObj.Type, Kind::DailyComplete);
    // Each problem should reach the log as well as the returned list; one entry stands for the
    // rest.
    EXPECT_TRUE(Log::CapturedContains("ObjectiveList[1]: Type \"WinFights\""));
    Log::StopCapture();
}

TEST(ObjectivePool, AnUnreadableFileGivesEmptyPools) {
    struct Case {
        const char* text;
        const char* problem;
    } cases[] = {
        {"{ not json", "objectives.json: cannot be read ("},
        {"[1, 2]", "objectives.json: is not a JSON object; the pools are empty"},
        {"{}", "objectives.json: ObjectiveList: is missing or not an array; that pool is empty"},
    };
    for (const Case& c : cases) {
        ObjectivePoolContent pool = ObjectivePool::ReadText(c.text, "objectives.json");
        EXPECT_TRUE(pool.ObjectiveList.empty());
        EXPECT_TRUE(pool.DailyObjectiveList.empty());
        // Fatal, because the next line calls front().
        ASSERT_FALSE(pool.problems.empty()) << c.text;
        // rfind with position 0 tests for a prefix, so the JSON parser's own wording after the
        // bracket is left open.
        EXPECT_EQ(pool.problems.front().rfind(c.problem, 0), 0u) << pool.problems.front();
    }
    // A file that cannot be opened must come back as a reported problem, since an exception would
    // fail the test.
    EXPECT_FALSE(ObjectivePool::ReadFile("/nonexistent/objectives.json").problems.empty());
}

}  // namespace
}  // namespace kav
