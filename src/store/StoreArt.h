#pragma once
// StoreArt: the store's pictures, painted once and found by name (see
// TextureLookup).
//
//   "store/board"      the store's wide board with a golden rim
//   "store/card"       a free card: a light face with a navy name band
//   "store/video"      the rewarded-video card's picture: a play button on a screen
//   "store/instagram"  the Instagram card's picture: a camera glyph on a warm gradient
//   "store/close"      the round close button with a cross
//   "store/trailer"    the rewarded video's arena backdrop (sky and hills)
//   "store/burst"      a soft star burst (the video's power effect; white, tint it)
//   "store/shadow"     a soft dark ellipse (an egg's shadow on the ground)
//
// Register() is idempotent and cheap (nothing is painted until first drawn).

#include <string>
#include <vector>

#include "platform/render/RgbaImage.h"

namespace kav {

class StoreArt {
public:
    static constexpr const char* BOARD = "store/board";
    static constexpr const char* CARD = "store/card";
    static constexpr const char* VIDEO = "store/video";
    static constexpr const char* INSTAGRAM = "store/instagram";
    static constexpr const char* CLOSE = "store/close";
    static constexpr const char* TRAILER = "store/trailer";
    static constexpr const char* BURST = "store/burst";
    static constexpr const char* SHADOW = "store/shadow";

    static void Register();
    static std::vector<std::string> Names();
    /// Paints one picture; empty for an unknown name.
    static RgbaImage Paint(const std::string& name);
};

}  // namespace kav
