#pragma once
// MenuArt: the pictures of the title screen and the loading scene, painted
// once by code and found by name (Resources<RgbaImage>). White shapes are
// tinted by their sprite's colour.
//
//   TITLE         the game's name "Kavrona" in big gold lettering
//   ROUND_BUTTON  a round button: dark rim, white body, a shine on top
//   CHEVRON       an arrow pointing right (the loading arrows, back, side tab)
//   SPEAKER, NOTE, BARS, SLASH   the sound, music, leaderboard and "off" icons
//   SPEAKER_OFF, NOTE_OFF        sound and music crossed out
//   FLAG_EN, FLAG_TR             the language flags, round
//   POST          the wooden post of the play pole
//
// Register() is idempotent and cheap (nothing is painted until first drawn).

#include <string>
#include <vector>

#include "platform/render/RgbaImage.h"

namespace kav {

class MenuArt {
public:
    static constexpr const char* TITLE = "menu/title";
    static constexpr const char* ROUND_BUTTON = "menu/round";
    static constexpr const char* CHEVRON = "menu/chevron";
    static constexpr const char* SPEAKER = "menu/speaker";
    static constexpr const char* NOTE = "menu/note";
    static constexpr const char* BARS = "menu/bars";
    static constexpr const char* SLASH = "menu/slash";
    static constexpr const char* SPEAKER_OFF = "menu/speaker-off";
    static constexpr const char* NOTE_OFF = "menu/note-off";
    static constexpr const char* FLAG_EN = "menu/flag-en";
    static constexpr const char* FLAG_TR = "menu/flag-tr";
    static constexpr const char* POST = "menu/post";

    static void Register();
    static std::vector<std::string> Names();
    /// Paints one picture; empty for an unknown name.
    static RgbaImage Paint(const std::string& name);
};

}  // namespace kav
