/*
 * Turns a match's or an endless run's counters into gold amounts and works out the pace at which a
 * label counts up to them. Negative figures are raised to zero, products go through Times and sums
 * through SaturatingAdd, so a result stays between 0 and the largest int32. Nothing is stored
 * between calls.
 */
#include "menus/EndGamePayout.h"

#include "platform/base/Saturating.h"

#include <algorithm>
#include <limits>

namespace kav {

namespace {

constexpr std::int64_t INT32_TOP = std::numeric_limits<std::int32_t>::max();

// a × b of two non-negative figures, held at the largest int32.
std::int32_t Times(std::int64_t a, std::int64_t b) {
    std::int64_t product = 0;
    // The built-in catches a product too big for 64 bits, which the comparison alone would see
    // already wrapped.
    if (__builtin_mul_overflow(a, b, &product) || product > INT32_TOP) return static_cast<std::int32_t>(INT32_TOP);
    return static_cast<std::int32_t>(product);
}

}  // namespace

EndGamePayout::Normal EndGamePayout::ForMatch(const MatchFigures& f) {
    constexpr std::int64_t m = NORMAL_MULTIPLIER;
    Normal p;
    p.rows[static_cast<int>(Row::Win)] = f.won ? Times(m, 100) : 0;
    p.rows[static_cast<int>(Row::FirstHit)] = Times(m * 20, std::max(0, f.firstHitRounds));
    const std::int64_t combo = std::max(0, f.longestCombo);
    // A combo of 5 pays 25 × 6 = 150; from 46341 on the square is already held at the int32 limit.
    p.rows[static_cast<int>(Row::Combo)] = Times(Times(combo, combo), m);
    p.rows[static_cast<int>(Row::Perfect)] = Times(m * 5, std::max(0, f.perfectKicks));
    p.rows[static_cast<int>(Row::Collected)] = Times(m, std::max(0, f.coinsCollected));
    for (std::int32_t amount : p.rows) p.total = SaturatingAdd(p.total, amount);
    return p;
}

std::int32_t EndGamePayout::EndlessRowAmount(int raceIndex, int cracked) {
    // Race 2 gives 2 × 20 + 60 = 100 an egg, doubled to 200 by the multiplier, so three eggs pay
    // 600.
    const std::int64_t perEgg = static_cast<std::int64_t>(std::max(0, raceIndex)) * 20 + 60;
    return Times(perEgg * ENDLESS_MULTIPLIER, std::max(0, cracked));
}

EndGamePayout::Endless EndGamePayout::ForEndlessRun(const EndlessFigures& f) {
    Endless p;
    for (std::size_t i = 0; i < f.crackedByRace.size(); ++i) {
        const std::int32_t amount = EndlessRowAmount(static_cast<int>(i), f.crackedByRace[i]);
        p.rows.push_back(amount);
        p.sum = SaturatingAdd(p.sum, amount);
    }
    // A sum of 350 with 3 eggs gives 1050 / 100 = 10.
    p.bonus = static_cast<std::int32_t>(Times(p.sum, std::max(0, f.crackedInAll)) / 100);
    p.total = SaturatingAdd(p.sum, p.bonus);
    return p;
}

EndGamePayout::CountSteps EndGamePayout::CountUp(std::int32_t from, std::int32_t to, float maxDuration) {
    const float d = static_cast<float>(to) - static_cast<float>(from);
    if (d <= 0 || maxDuration <= 0) return {MIN_INTERVAL, 1};
    CountSteps s;
    s.interval = std::clamp(maxDuration / d, MIN_INTERVAL, MAX_INTERVAL);
    // From 0 to 600 in 2 seconds the interval is raised to 0.033 and the step becomes 9.9. From 0
    // to 5 the interval is cut to 0.1 and the step raised from 0.25 to 1, so the count ends early.
    s.step = std::max(1.f, s.interval * d / maxDuration);
    return s;
}

}  // namespace kav
