// What a profile is drawn with: level, egg, difficulty, and the level range
// the backend is asked for.

#include "PoolFixture.h"

#include <algorithm>

#include "core/EggGuyData.h"
#include "core/SocialIdentity.h"
#include "fight/MatchManager.h"
#include "platform/prefs/Prefs.h"

using namespace kav;
using namespace kav::test;

namespace {

// Checks the figures that depend on the player's level and match record. The level is set first,
// since both the request to the backend and each profile drawn by OpponentHolder are worked out
// from it. Random results are tested by drawing many times and comparing the lowest and highest,
// or the share of hits, with the bounds. The last test compares the pictures given to placeholders
// and to full profiles.
TEST_F(PoolTest, TheBackendIsAskedForTheLevelsAsComputedEvenReversed) {
    struct Case {
        int level;
        std::int64_t minLevel, maxLevel;
    };
    // The figures fit a minimum of level - 20 but at least 10, and a maximum of twice the level
    // held between 5 and 20. Level 8 gives 10 and 16; level 41 gives 21 and 20, which is reversed
    // and must be sent as it is.
    const Case cases[] = {{1, 10, 5}, {5, 10, 10}, {8, 10, 16}, {30, 10, 20}, {31, 11, 20}, {41, 21, 20}, {120, 100, 20}};
    for (const Case& c : cases) {
        PlayerLevel::Set(c.level);
        OpponentManager* pool = MakePool(Names(2));
        pool->StartOpponentPull();
        const GameBackendEvent& e = backend.requests().back().event;
        EXPECT_EQ(e.eventKey, "GetPlayers");
        // std::get throws when the variant holds another type, so this also checks that the value
        // is sent as a 64-bit integer.
        EXPECT_EQ(std::get<std::int64_t>(*e.Find("minLevel")), c.minLevel) << c.level;
        EXPECT_EQ(std::get<std::int64_t>(*e.Find("maxLevel")), c.maxLevel) << c.level;
        EXPECT_EQ(std::get<std::int64_t>(*e.Find("limit")), 20);
        // The old pool is removed before the next turn makes its own, so each request comes from
        // the pool of that turn.
        GameObject::Destroy(pool->gameObject());
        Frames(1);
    }
}

TEST_F(PoolTest, NameOnlyLevelsLieInTheirRangeAndPastLevel70TheRangeTurnsAround) {
    struct Case {
        int level, low, high;  // both included
    };
    // The low end is level - 20 but at least 10, so 60 gives 40 and 69 gives 49. The top, itself
    // left out, is 20 for levels 1 and 5 and 50 for 25, 60 and 69.
    const Case cases[] = {
        {1, 10, 19},  // up to but not including 20
        {5, 10, 19},
        {25, 10, 49},
        {60, 40, 49},
        {69, 49, 49},
        {70, 50, 50},  // the range would be empty: from 50 to level - 20
        {90, 50, 70},
    };
    for (const Case& c : cases) {
        PlayerLevel::Set(c.level);
        int lowest = 1 << 30, highest = -1;
        // The widest case, 10 to 49, has 40 levels, so 300 draws give each end many chances to
        // turn up; both must be reached exactly.
        for (int i = 0; i < 300; ++i) {
            auto p = OpponentHolder::NameOnly("n", {"icon"});
            lowest = std::min(lowest, p->Level);
            highest = std::max(highest, p->Level);
        }
        EXPECT_EQ(lowest, c.low) << c.level;
        EXPECT_EQ(highest, c.high) << c.level;
    }
}

TEST_F(PoolTest, ANameOnlyEggIsUsuallyAmongTheStrongestItsLevelAllows) {
    // Level 5 allows the chicken's eggs (levels 1 to 4); a profile of level 10
    // to 19 also reaches the duck's (10 to 13).
    PlayerLevel::Set(5);
    int strongThree = 0, total = 400;
    for (int i = 0; i < total; ++i) {
        auto p = OpponentHolder::NameOnly("n", {"icon"});
        ASSERT_NE(p->OpponentEggGuy, nullptr);
        EXPECT_LE(p->OpponentEggGuy->MinLvlRequared, p->Level);
        const auto& eggs = catalogue->ListOfAllEggsTotal;
        int last = 0;
        // The loop runs to the end and keeps the last egg that is allowed. A profile of level 10
        // may have the four chicken eggs and the first duck egg, so last is 4 and the strongest
        // three are 2, 3 and 4.
        for (std::size_t k = 0; k < eggs.size(); ++k)
            if (eggs[k]->MinLvlRequared <= p->Level) last = static_cast<int>(k);
        const int index = static_cast<int>(std::find(eggs.begin(), eggs.end(), p->OpponentEggGuy) - eggs.begin());
        strongThree += index >= last - 2;
    }
    // Three times in four from the strongest three, else any allowed egg.
    EXPECT_GT(strongThree, total * 3 / 4);
    // At least one draw must fall outside the strongest three, which shows that the weaker eggs
    // stay possible.
    EXPECT_LT(strongThree, total);
}

TEST_F(PoolTest, DifficultyAtLevelOneWithALosingRecordStaysLow) {
    PlayerLevel::Set(1);
    Prefs::Encrypted().SetInt("TotalMatchCount", 10);
    Prefs::Encrypted().SetInt("TotalWinCount", 3);
    // Three wins in ten matches is below one half; the bounds that follow hold for this ratio, so
    // the test stops if it is not met.
    ASSERT_FLOAT_EQ(MatchManager::GetWinRatio(), 0.3f);
    float lowest = 9, highest = -1;
    for (int i = 0; i < 2000; ++i) {
        const float d = OpponentHolder::GetDifficulty();
        lowest = std::min(lowest, d);
        highest = std::max(highest, d);
    }
    // Between (1 / 70) / 2 and 0.5 / 2.
    EXPECT_GE(lowest, 1.f / 140);
    // The range is about 0.243 wide and this margin about 0.005, so 2000 even draws would put some
    // forty inside it. The upper end is tested with a margin of the same size.
    EXPECT_LT(lowest, 0.012f);
    EXPECT_LE(highest, 0.25f);
    EXPECT_GT(highest, 0.245f);
}

TEST_F(PoolTest, APlaceholderTakesAnIconAndABackendPlayerTheDefaultPicture) {
    // Twenty placeholders share eight icons, so some icons must occur more than once.
    OpponentManager* pool = MakePool(Names(20));
    for (const auto& p : pool->OpponentList)
        EXPECT_TRUE(std::find(pool->OfflineOpponentIcons.begin(), pool->OfflineOpponentIcons.end(), p->ProfilePic) !=
                    pool->OfflineOpponentIcons.end());
    auto full = OpponentHolder::Full("Ayşe Yılmaz", 14, &catalogue->EggRace[1].GuyList[2], "ayse");
    EXPECT_EQ(full->ProfilePic, SocialIdentity::DEFAULT_PICTURE);
    // The first name ends at the space, and its two-byte letter has to come through whole.
    EXPECT_EQ(full->FirstName(), "Ayşe");
}

}  // namespace
