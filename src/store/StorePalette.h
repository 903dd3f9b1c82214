#pragma once
// StorePalette: the store's amount colours — gold amounts in GoldFontColor,
// energy amounts in EnergyFontColor — shared with every screen that shows a
// price (the question dialog's price line, the objective cards).

#include "platform/engine/Math.h"

namespace kav::StorePalette {

inline constexpr Color GoldFontColor = Color::Bytes(255, 206, 64);
inline constexpr Color EnergyFontColor = Color::Bytes(96, 200, 255);

}  // namespace kav::StorePalette
