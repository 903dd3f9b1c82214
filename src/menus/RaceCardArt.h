#pragma once
// RaceCardArt: the race carousel's pictures, painted once and found by name
// (see TextureLookup). White pictures are meant to be tinted by their
// widget's colour.
//
//   "01CardClear"      the card board: gold rim, a navy body with a warm glow behind the portrait
//   "01CardBuy"        the same board in the shop's green, for a race on sale
//   "racecard/ribbon"  the name ribbon with folded ends (white; tint it)
//   "racecard/tab"     the cool-down tab, rounded at the bottom (white; tint it)
//   "racecard/lock"    a padlock
//   "racecard/ring"    a round frame for the photo (white; tint it)
//   "racecard/disc"    a filled disc (white; tint it)
//
// Register() is idempotent and cheap (nothing is painted until first drawn).

#include "platform/render/RgbaImage.h"

#include <string>
#include <vector>

namespace kav {

class RaceCardArt {
public:
    static constexpr const char* BOARD_CLEAR = "01CardClear";
    static constexpr const char* BOARD_BUY = "01CardBuy";
    static constexpr const char* RIBBON = "racecard/ribbon";
    static constexpr const char* TAB = "racecard/tab";
    static constexpr const char* LOCK = "racecard/lock";
    static constexpr const char* RING = "racecard/ring";
    static constexpr const char* DISC = "racecard/disc";

    static void Register();
    static std::vector<std::string> Names();
    /// Paints one picture; empty for an unknown name.
    static RgbaImage Paint(const std::string& name);
};

}  // namespace kav
