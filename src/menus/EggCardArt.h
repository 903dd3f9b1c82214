#pragma once
// EggCardArt: the egg card's pictures, painted once and found by name (see
// TextureLookup). White pictures are meant to be tinted by their widget.
//
//   "01CardBuy"      the card of an egg for sale: navy with a golden rim
//   "01CardClear"    the card of an egg the player owns: bright sky blue
//   "01CardLocked"   the card of an egg above the player's level: stone grey
//   "eggcard/bar"    a rounded bar (white; tint it, fill it sideways)
//   "eggcard/slot"   the dark groove a bar runs in
//   "eggcard/stand"  the soft shadow the egg stands on
//   "eggcard/lock"   a golden padlock
//   "eggcard/jump", "eggcard/damage", "eggcard/armor", "eggcard/heat"
//                    the stat icons: an arrow, a star, a shield, a flame
//   "eggcard/badge"  the round tick of an owned egg
//   "eggcard/spark"  a four-pointed sparkle (white) for the cleaning
//   "eggcard/cracks0" … "eggcard/cracks3"  cracks over the egg picture
//
// The turning egg: TurnFrame(egg, k) names the egg's picture turned k /
// TURN_FRAMES of a full turn about its vertical axis (frame TURN_FRAMES / 2
// shows its face), painted from its skin scrolled sideways when first drawn.
//
// Register() is idempotent and cheap (nothing is painted until first drawn).

#include <string>
#include <vector>

#include "platform/render/RgbaImage.h"

namespace kav {

struct EggGuyData;

class EggCardArt {
public:
    static constexpr const char* CARD_BUY = "01CardBuy";
    static constexpr const char* CARD_CLEAR = "01CardClear";
    static constexpr const char* CARD_LOCKED = "01CardLocked";
    static constexpr const char* BAR = "eggcard/bar";
    static constexpr const char* SLOT = "eggcard/slot";
    static constexpr const char* STAND = "eggcard/stand";
    static constexpr const char* LOCK = "eggcard/lock";
    static constexpr const char* JUMP = "eggcard/jump";
    static constexpr const char* DAMAGE = "eggcard/damage";
    static constexpr const char* ARMOR = "eggcard/armor";
    static constexpr const char* HEAT = "eggcard/heat";
    static constexpr const char* BADGE = "eggcard/badge";
    static constexpr const char* SPARK = "eggcard/spark";
    static constexpr int CRACK_VARIANTS = 4;
    static constexpr int TURN_FRAMES = 24;

    static void Register();
    static std::vector<std::string> Names();
    /// Paints one picture of the table; empty for an unknown name.
    static RgbaImage Paint(const std::string& name);
    /// "eggcard/cracks" + variant (taken modulo CRACK_VARIANTS).
    static std::string CrackName(int variant);

    /// The name of `egg`'s picture turned `frame` / TURN_FRAMES of a turn
    /// (any whole number; wraps); registers the egg's frames on first use.
    static std::string TurnFrame(const EggGuyData& egg, int frame);
    /// The frame showing a turn of `degrees` (180: the face).
    static int FrameOfTurn(float degrees);
    /// The picture of a skin turned `degrees` (180: the face).
    static RgbaImage PaintTurned(const RgbaImage& skin, float degrees);
};

}  // namespace kav
