#pragma once
// The game's one random generator, seeded at start (--seed) so runs repeat.
// Each call says whether a whole-number range includes its upper end:
//   Range(0, n)           0 up to but NOT including n
//   RangeInclusive(6, 11) a random whole number from 6 to 11, both included
//   Range(a, b) on floats includes both ends.

#include <cstdint>

namespace kav::Random {

void Seed(uint64_t seed);
/// Whole number in [minInclusive, maxExclusive); minInclusive when the range is empty.
int Range(int minInclusive, int maxExclusive);
/// Whole number in [minInclusive, maxInclusive].
int RangeInclusive(int minInclusive, int maxInclusive);
/// Real number in [min, max], both ends included.
float Range(float min, float max);
/// Real number in [0, 1].
float Value();
/// Raw 64 bits (for seeding other generators).
uint64_t Next();

}  // namespace kav::Random
