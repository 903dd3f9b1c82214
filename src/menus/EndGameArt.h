#pragma once
// EndGameArt: the end-of-match screen's pictures and the fight's pause
// button, painted once and found by name (see TextureLookup). White pictures
// are meant to be tinted by their widget's colour.
//
//   "endgame/panel"     the tall rounded board, a light rim and a title band
//   "endgame/row"       a reward row's rounded strip (white; tint it)
//   "endgame/button"    a wide rounded button with a lighter top (white; tint it)
//   "endgame/badge"     a round share button (white; tint it)
//   "endgame/pause"     the fight's round pause button with its two bars
//   "GO_CrackedEgg"     a broken egg shell, the picture of a lost match
//
// Register() is idempotent and cheap (nothing is painted until first drawn).

#include "platform/render/RgbaImage.h"

#include <string>
#include <vector>

namespace kav {

class EndGameArt {
public:
    static constexpr const char* PANEL = "endgame/panel";
    static constexpr const char* ROW = "endgame/row";
    static constexpr const char* BUTTON = "endgame/button";
    static constexpr const char* BADGE = "endgame/badge";
    static constexpr const char* PAUSE = "endgame/pause";
    static constexpr const char* CRACKED_EGG = "GO_CrackedEgg";

    static void Register();
    static std::vector<std::string> Names();
    /// Paints one picture; empty for an unknown name.
    static RgbaImage Paint(const std::string& name);
};

}  // namespace kav
