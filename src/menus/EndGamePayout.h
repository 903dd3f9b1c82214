#pragma once
// EndGamePayout: what a finished match pays, row by row, as the end-of-match
// screen counts it out. Pure arithmetic on the match's figures; the screen
// (EndGameGuiHandler) shows the rows and credits the total.
//
// A normal match pays, with m = NORMAL_MULTIPLIER:
//   win        m × 100 when the player won the match, else 0
//   first hit  m × (rounds in which the player struck first) × 20
//   combo      (longest combo)² × m
//   perfect    m × (kicks from behind the player landed) × 5
//   collected  m × (coins picked up in the arena)
// An endless run pays, with m = ENDLESS_MULTIPLIER, one row per race of the
// catalogue, (race index × 20 + 60) × m × (eggs of that race cracked), and a
// bonus of (sum × eggs cracked in all / 100), rounded towards zero.
//
// Every sum saturates: a damaged figure never wraps the payout negative.

#include <cstdint>
#include <string>
#include <vector>

namespace kav {

struct EndGamePayout {
    static constexpr int NORMAL_MULTIPLIER = 6;
    static constexpr int ENDLESS_MULTIPLIER = 2;

    /// The match's figures (MatchManager's counters).
    struct MatchFigures {
        bool won = false;
        int firstHitRounds = 0;
        int longestCombo = 0;
        int perfectKicks = 0;
        int coinsCollected = 0;
    };
    /// Eggs cracked in an endless run, by race index (catalogue order).
    struct EndlessFigures {
        std::vector<int> crackedByRace;
        int crackedInAll = 0;
    };

    enum class Row { Win, FirstHit, Combo, Perfect, Collected };
    static constexpr int ROW_COUNT = 5;

    /// A normal match's rows, in the order they are counted, and their sum.
    struct Normal {
        std::int32_t rows[ROW_COUNT] = {};
        std::int32_t total = 0;
        std::int32_t Amount(Row row) const { return rows[static_cast<int>(row)]; }
    };
    /// An endless run's rows (one per race), their sum, the bonus and the total paid.
    struct Endless {
        std::vector<std::int32_t> rows;
        std::int32_t sum = 0;
        std::int32_t bonus = 0;
        std::int32_t total = 0;
    };

    static Normal ForMatch(const MatchFigures& figures);
    static Endless ForEndlessRun(const EndlessFigures& figures);
    /// The gold one race's row pays: (index × 20 + 60) × m × cracked.
    static std::int32_t EndlessRowAmount(int raceIndex, int cracked);

    /// How a label counts up from `from` to `to` in at most `maxDuration`
    /// seconds: it adds `step` every `interval` seconds (interval within
    /// [MIN_INTERVAL, MAX_INTERVAL], step at least 1), then shows `to`.
    struct CountSteps {
        float interval = 0;
        float step = 0;
    };
    static constexpr float MIN_INTERVAL = 0.033f;
    static constexpr float MAX_INTERVAL = 0.1f;
    static CountSteps CountUp(std::int32_t from, std::int32_t to, float maxDuration);
};

}  // namespace kav
