#pragma once
// DailyBonusArt: the daily bonus pop-up's pictures, painted once and found by
// name (see TextureLookup). White pictures are meant to be tinted by their
// widget's colour. The coin and energy icons are the game's own
// (CurrencyIconArt).
//
//   "daily/board"         the pop-up's rounded board, with a light rim
//   "daily/day_panel"     a day's rounded card (white; tint it)
//   "daily/close_button"  the round red close button with its white cross
//
// Register() is idempotent and cheap (nothing is painted until first drawn).

#include "platform/render/RgbaImage.h"

#include <string>
#include <vector>

namespace kav {

class DailyBonusArt {
public:
    static constexpr const char* BOARD = "daily/board";
    static constexpr const char* DAY_PANEL = "daily/day_panel";
    static constexpr const char* CLOSE_BUTTON = "daily/close_button";

    /// Registers every picture's painter with Resources.
    static void Register();
    /// Every picture's name.
    static std::vector<std::string> Names();
    /// Paints one picture; empty for an unknown name.
    static RgbaImage Paint(const std::string& name);
};

}  // namespace kav
