// What a match pays, row by row, and how a label counts up to it.

#include <gtest/gtest.h>

#include <limits>

#include "menus/EndGamePayout.h"

namespace kav::test {
namespace {

using Row = EndGamePayout::Row;

struct MatchCase {
    const char* what;
    EndGamePayout::MatchFigures figures;
    std::int32_t rows[EndGamePayout::ROW_COUNT];
    std::int32_t total;
};

TEST(EndGamePayout, ANormalMatchPaysEachRowWithMultiplierSix) {
    const MatchCase cases[] = {
        {"won, combo 4, nothing else", {true, 0, 4, 0, 0}, {600, 0, 96, 0, 0}, 696},
        {"lost, combo 1, nothing else", {false, 0, 1, 0, 0}, {0, 0, 6, 0, 0}, 6},
        {"nothing earned", {false, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, 0},
        {"two first hits, three kicks from behind, five coins", {false, 2, 0, 3, 5}, {0, 240, 0, 90, 30}, 360},
        {"every row", {true, 1, 3, 1, 2}, {600, 120, 54, 30, 12}, 816},
        {"damaged negative figures pay nothing", {false, -3, -4, -1, -9}, {0, 0, 0, 0, 0}, 0},
    };
    for (const MatchCase& c : cases) {
        const EndGamePayout::Normal p = EndGamePayout::ForMatch(c.figures);
        for (int i = 0; i < EndGamePayout::ROW_COUNT; ++i) EXPECT_EQ(p.rows[i], c.rows[i]) << c.what << ", row " << i;
        EXPECT_EQ(p.total, c.total) << c.what;
    }
}

TEST(EndGamePayout, AHugeFigureHoldsAtTheLargestAmountInsteadOfWrapping) {
    EndGamePayout::MatchFigures f;
    f.longestCombo = std::numeric_limits<int>::max();
    f.coinsCollected = std::numeric_limits<int>::max();
    const EndGamePayout::Normal p = EndGamePayout::ForMatch(f);
    EXPECT_EQ(p.Amount(Row::Combo), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(p.total, std::numeric_limits<std::int32_t>::max());
}

TEST(EndGamePayout, AnEndlessRunPaysPerRaceWithABonusOfOnePercentPerEggCracked) {
    // Two chickens (race 0) and one duck (race 1) cracked: 240 + 160, then
    // 400 × 3 / 100 = 12.
    EndGamePayout::EndlessFigures f{{2, 1, 0, 0, 0, 0, 0, 0}, 3};
    const EndGamePayout::Endless p = EndGamePayout::ForEndlessRun(f);
    ASSERT_EQ(p.rows.size(), 8u);
    EXPECT_EQ(p.rows[0], 240);
    EXPECT_EQ(p.rows[1], 160);
    EXPECT_EQ(p.sum, 400);
    EXPECT_EQ(p.bonus, 12);
    EXPECT_EQ(p.total, 412);

    // The bonus is cut towards zero: 60 × 2 × 1 = 120 with one egg → 1.2 → 1.
    EndGamePayout::Endless one = EndGamePayout::ForEndlessRun({{1}, 1});
    EXPECT_EQ(one.bonus, 1);
    EXPECT_EQ(one.total, 121);
    // The eighth race (index 7): (7 × 20 + 60) × 2 = 400 an egg.
    EXPECT_EQ(EndGamePayout::EndlessRowAmount(7, 1), 400);
    EXPECT_EQ(EndGamePayout::ForEndlessRun({{0, 0}, 0}).total, 0);
}

TEST(EndGamePayout, CountingStepsKeepTheirIntervalBetweenThirtyThreeAndHundredMilliseconds) {
    struct Case {
        std::int32_t from, to;
        float interval, step;
    };
    const Case cases[] = {
        {0, 696, 0.033f, 45.936f},  // many steps: the shortest interval, big steps
        {0, 6, 0.0833333f, 1.f},    // 0.5 / 6 lies inside the range
        {0, 2, 0.1f, 1.f},          // few: the longest interval, steps of at least 1
        {600, 696, 0.033f, 6.336f},  // from a running total
    };
    for (const Case& c : cases) {
        const EndGamePayout::CountSteps s = EndGamePayout::CountUp(c.from, c.to, 0.5f);
        EXPECT_NEAR(s.interval, c.interval, 1e-4f) << c.from << " → " << c.to;
        EXPECT_NEAR(s.step, c.step, 1e-3f) << c.from << " → " << c.to;
    }
}

}  // namespace
}  // namespace kav::test
