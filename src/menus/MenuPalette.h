#pragma once
// MenuPalette: the colours the pop-up boards share — the gold rim and titles,
// the navy board and the lighter navy of its title band — so the daily
// reward, the question dialog and the end-of-match panel stay one family.

#include "platform/engine/Math.h"

namespace kav::MenuPalette {

inline constexpr Color Gold = Color::Bytes(255, 214, 92);
inline constexpr Color Navy = Color::Bytes(44, 52, 92);
inline constexpr Color NavyBand = Color::Bytes(64, 78, 138);

}  // namespace kav::MenuPalette
