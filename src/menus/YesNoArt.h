#pragma once
// YesNoArt: the question dialog's pictures, painted once and found by name
// (see TextureLookup). White pictures are meant to be tinted by their
// widget's colour.
//
//   "yesno/board"   the dialog's rounded board with a golden rim
//   "yesno/button"  a rounded answer button with a light top edge (white; tint it)
//   "yesno/card"    the card shown beside a purchase question, with its name band
//
// Register() is idempotent and cheap (nothing is painted until first drawn).

#include "platform/render/RgbaImage.h"

#include <string>
#include <vector>

namespace kav {

class YesNoArt {
public:
    static constexpr const char* BOARD = "yesno/board";
    static constexpr const char* BUTTON = "yesno/button";
    static constexpr const char* CARD = "yesno/card";

    static void Register();
    static std::vector<std::string> Names();
    /// Paints one picture; empty for an unknown name.
    static RgbaImage Paint(const std::string& name);
};

}  // namespace kav
