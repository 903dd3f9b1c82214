#pragma once
// FightPictures: the announcer's big pictures, drawn by the game in bold
// outlined lettering and cached as textures under their names. Each picture
// is one of seven kinds in one of the game's languages; its words are the
// localisation table's text for the kind's key in that language:
//
//   kind          key                  English       Turkish
//   "round1"      "AnnounceRound"      ROUND 1       1. RAUNT       ({0}: the number)
//   "round2"      "AnnounceRound"      ROUND 2       2. RAUNT
//   "round3"      "AnnounceRound"      ROUND 3       3. RAUNT
//   "final_round" "AnnounceFinalRound" FINAL ROUND   SON RAUNT
//   "fight"       "AnnounceFight"      FIGHT!        DÖVÜŞ!
//   "time_out"    "AnnounceTimeOut"    TIME OUT      SÜRE DOLDU
//   "ko"          "AnnounceKO"         K.O.          NAKAVT!
//
// A picture's name is "fight/" + language code + "/" + kind
// ("fight/en/round1", "fight/tr/ko"), so both languages' pictures can be
// cached side by side and a language switch never shows a stale one.
//
// The words are looked up when a picture is first painted: load the table
// before. The announcer shows a picture at half its pixel size on the
// 768-high interface canvas, so the pictures are made about twice as large
// as they appear. Main thread only.

#include "core/Localization.h"
#include "platform/render/RgbaImage.h"
#include "platform/render/Texture.h"

#include <string>
#include <vector>

namespace kav {

class RenderBackend;

class FightPictures {
public:
    // The kinds.
    static constexpr const char* ROUND1 = "round1";
    static constexpr const char* ROUND2 = "round2";
    static constexpr const char* ROUND3 = "round3";
    static constexpr const char* FINAL_ROUND = "final_round";
    static constexpr const char* FIGHT = "fight";
    static constexpr const char* TIME_OUT = "time_out";
    static constexpr const char* KO = "ko";

    /// The name of the picture of `kind` in `language`.
    static std::string Name(const char* kind, Localization::Language language);
    /// Every picture's name: each kind in the order above, in English, then
    /// in Turkish.
    static std::vector<std::string> Names();
    /// The localisation keys of the pictures' words.
    static std::vector<std::string> Keys();
    /// The words of the picture `name` (as painted); empty for an unknown name.
    static std::string Words(const std::string& name);
    /// The picture's texture in `backend`, made on first use; no texture
    /// (logged) for an unknown name or when no font is available.
    static Texture Get(RenderBackend& backend, const std::string& name);
    /// The picture itself; empty for an unknown name.
    static RgbaImage Make(const std::string& name);
};

}  // namespace kav
