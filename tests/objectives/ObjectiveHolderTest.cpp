// The objective record: rewards, targets and the card text.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/Localization.h"
#include "core/SavedStateKeys.h"
#include "objectives/ObjectiveHolder.h"
#include "platform/base/Log.h"

namespace kav {
namespace {

using Kind = ObjectiveHolder::ObjTypes;
using Group = ObjectiveHolder::ObjectiveGroupType;

// The rows fit 5 + level / 10 in whole numbers for a daily, so level 19 gives 6 and level 20 gives
// 7. The other groups fit 2000 + 200 × ((level + 1) / 10), so gold steps one level earlier, at 9
// and 19. In the last row both level + 1 and the product leave the int range, and the reward has
// to stop at the int maximum.
TEST(ObjectiveHolder, RewardFollowsTheGroupAndTheLevelStarted) {
    struct Case {
        Group group;
        int level;
        int reward;
    } cases[] = {
        {Group::Daily, 1, 5},    {Group::Daily, 19, 6},   {Group::Daily, 20, 7},     {Group::Daily, 0, 5},
        {Group::Main, 1, 2000},  {Group::Main, 8, 2000},  {Group::Main, 9, 2200},    {Group::Main, 19, 2400},
        {Group::Social, 9, 2200}, {Group::Main, 99, 4000}, {Group::Main, std::numeric_limits<int>::max(), std::numeric_limits<int>::max()},
    };
    for (const Case& c : cases) {
        ObjectiveHolder o;
        o.ObjectiveType = c.group;
        o.LevelStarted = c.level;
        EXPECT_EQ(o.Reward(), c.reward) << ObjectiveHolder::GroupName(c.group) << " at level " << c.level;
        EXPECT_EQ(o.RewardType(), c.group == Group::Daily ? ObjectiveHolder::RewardTypes::Energy
                                                          : ObjectiveHolder::RewardTypes::Gold);
    }
}

// WinUnderXSeconds takes level / D away from C, as in 60 - 10 / 3 = 57, while WinFight adds it, as
// in 1 + 100 / 10 = 11. CollectXCoins multiplies D by the level rounded down to a ten, so level 9
// adds nothing. In the RoundToFive row 42 goes up to 45, not to the nearer 40.
TEST(ObjectiveHolder, TargetsGrowWithTheLevelByKind) {
    struct Case {
        Kind kind;
        float c, d;
        int level, target;
    } cases[] = {
        {Kind::WinWithLessHeathThanX, 20, 2, 40, 5},        // max(5, 0)
        {Kind::WinWithLessHeathThanX, 43, 10, 10, 45},      // RoundToFive(42)
        {Kind::LoseRoundToOpponentWithXHealth, 41, 1, 1, 40},
        {Kind::CollectXCoins, 500, 50, 27, 1500},           // 500 + 50 × 20
        {Kind::CollectXCoins, 500, 50, 9, 500},
        {Kind::WinUnderXSeconds, 60, 3, 10, 57},
        {Kind::WinUnderXSeconds, 30, 1, 50, 20},            // never under 20 s
        {Kind::AirTime, 2, 50, 100, 4},
        {Kind::DontDealDamageForXSeconds, 50, 1, 40, 60},   // never over 60 s
        {Kind::WinFight, 1, 10, 1, 1},
        {Kind::WinFight, 1, 10, 100, 11},
        {Kind::FightXTimesTotal, 2.9f, 2.5f, 6, 4},         // trunc(2.9) + trunc(2.4)
    };
    for (const Case& c : cases)
        EXPECT_EQ(ObjectiveHolder::TargetFor(c.kind, c.c, c.d, c.level), c.target)
            << ObjectiveHolder::TypeName(c.kind) << " C" << c.c << " D" << c.d << " L" << c.level;
}

TEST(ObjectiveHolder, BrokenTargetNumbersGiveASaneTargetAndALogLine) {
    Log::StartCapture();
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // A zero divider drops the level part, so 3 stays 3, and a C that is not a number counts as 0,
    // which leaves 20 / 10 = 2. In the 1e20 row the level part still adds 2, so limiting C alone
    // to the int maximum would overflow. Minus infinity ends at 1, the lowest target.
    struct Case {
        Kind kind;
        float c, d;
        int level, target;
        const char* logged;
    } cases[] = {
        {Kind::WinFight, 3, 0, 40, 3, "ValueDivider is 0"},
        {Kind::WinUnderXSeconds, 45, 0, 40, 45, "ValueDivider is 0"},
        {Kind::WinFight, nan, 10, 20, 2, "not a number"},
        {Kind::WinFight, 1e20f, 10, 20, std::numeric_limits<int>::max(), "outside the int range"},
        {Kind::WinFight, -inf, 10, 20, 1, "outside the int range"},
        {Kind::WinFight, 1, 1e-30f, 20, std::numeric_limits<int>::max(), "outside the int range"},
        {Kind::WinFight, -5, 10, 1, 1, "below 1"},
        {Kind::CollectXCoins, 0, 1e38f, 30, std::numeric_limits<int>::max(), "outside the int range"},
    };
    for (const Case& c : cases) {
        // Four rows expect the same "outside the int range" text, so a match proves something
        // about a row only when the capture holds that row's lines alone.
        Log::StartCapture();
        EXPECT_EQ(ObjectiveHolder::TargetFor(c.kind, c.c, c.d, c.level), c.target)
            << ObjectiveHolder::TypeName(c.kind) << " C" << c.c << " D" << c.d;
        EXPECT_TRUE(Log::CapturedContains(c.logged)) << c.logged;
    }
    Log::StopCapture();
}

// The language is shared by the whole process and one test switches it to Turkish, so TearDown
// puts English back for whichever test runs next. A failed load in SetUp is fatal and keeps the
// test body from running without texts.
class ObjectiveText : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(Localization::Load(Localization::DefaultPath())); }
    void TearDown() override { Localization::SetLanguage(Localization::Language::English); }
};

TEST_F(ObjectiveText, DescriptionFillsItsValuesAndWrapsTheDaily) {
    ObjectiveHolder o;
    o.Type = Kind::FightWithRace;
    o.value1 = 3;
    o.eggRaceValue = RaceTypes::Duck;
    EXPECT_EQ(o.GetFormatedDescription(), "Fight 3 times with a Duck egg");
    o.ObjectiveType = Group::Daily;
    o.Type = Kind::WinFight;
    EXPECT_EQ(o.GetFormatedDescription(), "Win 3 fights with a Duck egg!");
    // Nothing in the record changes here, so the text must be built from the current language on
    // each call. Turkish names the race before the count, the reverse of the English order.
    Localization::SetLanguage(Localization::Language::Turkish);
    EXPECT_EQ(o.GetFormatedDescription(), "Ördek yumurtasıyla 3 dövüş kazan!");
}

TEST_F(ObjectiveText, TextWithoutPlaceholdersIsKeptAsItStands) {
    ObjectiveHolder o;
    o.Type = Kind::WinWithoutGettingHitBySuper;
    // This text has no place for a number, so the 4 must not show up in it.
    o.value1 = 4;
    EXPECT_EQ(o.GetFormatedDescription(), "Win a round without being hit by a super power");
    o.ObjectiveType = Group::Daily;
    o.eggRaceValue = RaceTypes::Owl;
    EXPECT_EQ(o.GetFormatedDescription(), "Win a round without being hit by a super power with a Owl egg!");
}

TEST_F(ObjectiveText, EveryKindHasItsTextInBothLanguages) {
    for (std::string_view name : SavedStateKeys::ObjTypeNames()) {
        auto kind = ObjectiveHolder::TypeFromName(name);
        // Fatal, because the next line dereferences the result.
        ASSERT_TRUE(kind) << name;
        EXPECT_EQ(ObjectiveHolder::TypeName(*kind), name);
        EXPECT_TRUE(Localization::Find(name, Localization::Language::English)) << name;
        EXPECT_TRUE(Localization::Find(name, Localization::Language::Turkish)) << name;
    }
    // Saves keep a kind as its number, so inserting or reordering kinds would change what stored
    // slots mean. These two values pin the order.
    EXPECT_EQ(static_cast<int>(Kind::WintWithSuperpower), 11);
    EXPECT_EQ(static_cast<int>(Kind::DailyComplete), 29);
    // Valid numbers run from 0 to 29, so these are the nearest ones outside on either side.
    EXPECT_FALSE(ObjectiveHolder::TypeFromValue(30));
    EXPECT_FALSE(ObjectiveHolder::TypeFromValue(-1));
}

}  // namespace
}  // namespace kav
