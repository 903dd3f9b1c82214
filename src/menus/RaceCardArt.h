#pragma once
// RaceCardArt: the race carousel's own pictures (its boards are the egg
// card's "01CardClear" and "01CardBuy", EggCardArt), painted once and found by name
// (see TextureLookup). White pictures are meant to be tinted by their
// widget's colour.
//
//   "racecard/ribbon"  the name ribbon with folded ends (white; tint it)
//   "racecard/tab"     the cool-down tab, rounded at the bottom (white; tint it)
//   "racecard/lock"    a padlock
//   "racecard/ring"    a round frame for the photo (white; tint it)
//   "racecard/disc"    a filled disc (white; tint it)
//   "racecard/fact"    the egg fact's board, a lighter rim round it (white; tint it)
//
// Register() is idempotent and cheap (nothing is painted until first drawn).

#include "platform/render/RgbaImage.h"

#include <string>
#include <vector>

namespace kav {

class RaceCardArt {
public:
    static constexpr const char* RIBBON = "racecard/ribbon";
    static constexpr const char* TAB = "racecard/tab";
    static constexpr const char* LOCK = "racecard/lock";
    static constexpr const char* RING = "racecard/ring";
    static constexpr const char* DISC = "racecard/disc";
    static constexpr const char* FACT = "racecard/fact";

    static void Register();
    static std::vector<std::string> Names();
    /// Paints one picture; empty for an unknown name.
    static RgbaImage Paint(const std::string& name);
};

}  // namespace kav
