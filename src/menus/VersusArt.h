#pragma once
// VersusArt: the versus screen's pictures, painted once and found by name
// (see TextureLookup).
//
//   "versus/backdrop"  the whole screen: the player's blue side and the
//                      opponent's red side split on a slant, with light rays
//   "versus/plate"     a player's board with a golden rim and a name band
//   "versus/badge"     the round golden badge behind "VS"
//   "versus/ring"      the golden ring round a profile picture or portrait
//
// Register() is idempotent and cheap (nothing is painted until first drawn).

#include <string>
#include <vector>

#include "platform/render/RgbaImage.h"

namespace kav {

class VersusArt {
public:
    static constexpr const char* BACKDROP = "versus/backdrop";
    static constexpr const char* PLATE = "versus/plate";
    static constexpr const char* BADGE = "versus/badge";
    static constexpr const char* RING = "versus/ring";

    static void Register();
    static std::vector<std::string> Names();
    /// Paints one picture; empty for an unknown name.
    static RgbaImage Paint(const std::string& name);
};

}  // namespace kav
