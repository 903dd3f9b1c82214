#pragma once
// AvatarArt: profile pictures painted by code — a face on a coloured disc
// with a light rim, in the look of the game's eggs (an egg-shaped head).
// A look says the colours, the hair and a few extras; the same look always
// paints the same picture. The opponent pool's offline icons are looks from
// its content file; the player's default picture is DEFAULT_LOOK.
//
// Main thread only (Register); Paint is a pure function.

#include <string>

#include "platform/engine/Math.h"
#include "platform/render/RgbaImage.h"

namespace kav {

struct AvatarLook {
    enum class Hair { None, Short, Crest, Curls, Long, Cap };

    Color disc = Color::Bytes(70, 150, 230);
    Color skin = Color::Bytes(246, 214, 170);
    Color hair = Color::Bytes(80, 50, 30);
    /// The shirt under the face (and the cap's colour).
    Color shirt = Color::Bytes(240, 240, 245);
    Hair hairStyle = Hair::Short;
    bool glasses = false;
    bool beard = false;
    bool freckles = false;
};

class AvatarArt {
public:
    /// Side of a painted avatar, pixels.
    static constexpr int SIZE = 128;
    /// The look of the player's picture until a profile's picture arrives.
    static AvatarLook DefaultLook();

    static RgbaImage Paint(const AvatarLook& look);
    /// Makes `look` known to Resources as a picture named `name`.
    static void Register(const std::string& name, const AvatarLook& look);
    /// Registers the player's default picture (SocialIdentity::DEFAULT_PICTURE).
    static void RegisterDefault();
    /// "short", "crest", "curls", "long", "cap", "none"; false for another name.
    static bool HairFromName(const std::string& name, AvatarLook::Hair& hair);
};

}  // namespace kav
