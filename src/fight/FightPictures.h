#pragma once
// FightPictures: the announcer's big pictures, drawn by the game in bold
// outlined lettering and cached as textures under their names:
//
//   "fight/round1"  ROUND 1        "fight/final_round"  FINAL ROUND
//   "fight/round2"  ROUND 2        "fight/fight"        FIGHT!
//   "fight/round3"  ROUND 3        "fight/time_out"     TIME OUT
//   "fight/ko"      K.O.
//
// The announcer shows a picture at half its pixel size on the 768-high
// interface canvas, so the pictures are made about twice as large as they
// appear. Main thread only.

#include "platform/render/RgbaImage.h"
#include "platform/render/Texture.h"

#include <string>
#include <vector>

namespace kav {

class RenderBackend;

class FightPictures {
public:
    static constexpr const char* ROUND1 = "fight/round1";
    static constexpr const char* ROUND2 = "fight/round2";
    static constexpr const char* ROUND3 = "fight/round3";
    static constexpr const char* FINAL_ROUND = "fight/final_round";
    static constexpr const char* FIGHT = "fight/fight";
    static constexpr const char* TIME_OUT = "fight/time_out";
    static constexpr const char* KO = "fight/ko";

    /// Every picture's name, in the order above.
    static std::vector<std::string> Names();
    /// The picture's texture in `backend`, made on first use; no texture
    /// (logged) for an unknown name or when no font is available.
    static Texture Get(RenderBackend& backend, const std::string& name);
    /// The picture itself; empty for an unknown name.
    static RgbaImage Make(const std::string& name);
};

}  // namespace kav
