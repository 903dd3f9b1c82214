#pragma once
// ObjectiveCardArt: the pictures of the objective cards and the level-up
// card, painted once and found by name. White parts are tinted by their
// sprite's colour.
//
//   "objcard/plate"   an objective card: a rounded cream plate, golden rim
//   "objcard/band"    a rounded white band (the level-up card's backgrounds; tint it)
//   "objcard/ribbon"  the red "New" ribbon
//   "objcard/skip"    the skip button: a rounded white pill with a fast-forward mark (tint it)
//
// Register() is idempotent and cheap (nothing is painted until first drawn).

#include <string>
#include <vector>

#include "platform/render/RgbaImage.h"

namespace kav {

class ObjectiveCardArt {
public:
    static constexpr const char* PLATE = "objcard/plate";
    static constexpr const char* BAND = "objcard/band";
    static constexpr const char* RIBBON = "objcard/ribbon";
    static constexpr const char* SKIP = "objcard/skip";

    static void Register();
    static std::vector<std::string> Names();
    static RgbaImage Paint(const std::string& name);
};

}  // namespace kav
