#pragma once
// Whole-number arithmetic that stops at the type's limits instead of wrapping.
//
// Every stored balance and counter is added to through these: the wallet
// (gold, energy), the win and match totals, objective counters. A balance at
// 2147483000 plus a 1000-gold reward reads 2147483647 (the largest int32),
// never a large negative number, and a charge below the smallest value stops
// there too. Adding a negative amount is a charge: both directions saturate.
//
// Header-only, no state; any thread.

#include <concepts>
#include <limits>

namespace kav {

/// a + b, held at the limits of T.
template <std::integral T>
constexpr T SaturatingAdd(T a, T b) {
    T sum{};
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    // Overflow can only happen away from zero, in the direction of b.
    return b > 0 ? std::numeric_limits<T>::max() : std::numeric_limits<T>::min();
}

/// a - b, held at the limits of T.
template <std::integral T>
constexpr T SaturatingSub(T a, T b) {
    T difference{};
    if (!__builtin_sub_overflow(a, b, &difference)) return difference;
    return b < 0 ? std::numeric_limits<T>::max() : std::numeric_limits<T>::min();
}

/// value + 1, held at the largest T (a counter that has reached it stays).
template <std::integral T>
constexpr T SaturatingIncrement(T value) {
    return SaturatingAdd(value, T{1});
}

}  // namespace kav
