#pragma once
// HudArt: the fight HUD's pictures, painted once and found by name (see
// TextureLookup). Light pictures are meant to be tinted by their widget's
// colour; dark ones are used as they are.
//
//   "hud/plate"        dark rounded plate behind a side's bars
//   "hud/bar_back"     the empty groove of a bar
//   "hud/bar_fill"     a bar's strip (white, shaded top to bottom; tint it)
//   "hud/round_slot"   an empty round-win slot
//   "hud/round_win"    a won round (golden egg)
//   "hud/clock_face"   the round clock's dial
//   "hud/clock_fill"   the clock's running-down disc (white; radial fill)
//   "hud/cracked_egg"  the endless counter's broken egg
//   "hud/super_button" the round super button
//   "hud/glow"         a soft round glow (white; tint it)
//
// Register() is idempotent and cheap (nothing is painted until first drawn).

#include "platform/render/RgbaImage.h"

#include <string>
#include <vector>

namespace kav {

class HudArt {
public:
    static constexpr const char* PLATE = "hud/plate";
    static constexpr const char* BAR_BACK = "hud/bar_back";
    static constexpr const char* BAR_FILL = "hud/bar_fill";
    static constexpr const char* ROUND_SLOT = "hud/round_slot";
    static constexpr const char* ROUND_WIN = "hud/round_win";
    static constexpr const char* CLOCK_FACE = "hud/clock_face";
    static constexpr const char* CLOCK_FILL = "hud/clock_fill";
    static constexpr const char* CRACKED_EGG = "hud/cracked_egg";
    static constexpr const char* SUPER_BUTTON = "hud/super_button";
    static constexpr const char* GLOW = "hud/glow";

    /// Registers every picture's painter with Resources.
    static void Register();
    /// Every picture's name.
    static std::vector<std::string> Names();
    /// Paints one picture; empty for an unknown name.
    static RgbaImage Paint(const std::string& name);
};

}  // namespace kav
