#pragma once
// EggSkinPainter: paints an egg character's skin from its catalogue
// description (EggSkin) and makes it known as the RgbaImage resource named by
// the egg's TextureResourceName, so renderers that name it draw it.
//
// Layout (what the egg renderer expects): the top row is the head, the bottom
// row the bottom; across, the skin holds two turns of the shell side by side,
// so the left half is what faces the player when the egg is not turned and
// the picture wraps seamlessly at the left and right edges. The head carries
// a face and a light cap and the bottom a darker cap, so a player sees at a
// glance which way an egg points. Painting is seeded by the description only:
// the same egg always looks the same.

#include <vector>

#include "core/EggSkin.h"
#include "platform/render/RgbaImage.h"

namespace kav {

struct EggGuyData;

namespace EggSkinPainter {

inline constexpr int SKIN_WIDTH = 256;
inline constexpr int SKIN_HEIGHT = 160;

RgbaImage Paint(const EggSkin& skin);
/// Registers the skin of every egg (idempotent; a later call repaints).
void RegisterSkins(const std::vector<EggGuyData*>& eggs);

}  // namespace EggSkinPainter
}  // namespace kav
