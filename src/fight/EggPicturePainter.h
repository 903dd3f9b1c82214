#pragma once
// EggPicturePainter: an egg character as a picture for the screens — the egg
// standing upright, seen from the front, its skin wrapped round the shell and
// lit from the upper left — and a race's portrait (its first egg on a round
// badge in the egg's colours).
//
// Names: an egg's picture is "EggPicture/" + its TextureResourceName; a
// race's portrait is its RaceProfileImageName. Register makes both known to
// Resources (painted on first use), so sprites that name them draw them.
//
// Main thread only.

#include <string>
#include <vector>

#include "platform/render/RgbaImage.h"

namespace kav {

struct EggGuyData;
struct EggRaceData;
struct EggSkin;

namespace EggPicturePainter {

inline constexpr int PICTURE_WIDTH = 160;
inline constexpr int PICTURE_HEIGHT = 200;
inline constexpr int PORTRAIT_SIZE = 256;

/// The resource name of the egg's picture.
std::string PictureName(const EggGuyData& egg);
/// The egg wearing `skin` (a painted skin, EggSkinPainter's layout).
RgbaImage PaintPicture(const RgbaImage& skin);
/// The race's portrait from the skin of its first egg.
RgbaImage PaintPortrait(const EggSkin& firstEgg);
/// Registers every egg's picture and every race's portrait (idempotent).
void Register(const std::vector<EggRaceData>& races);

}  // namespace EggPicturePainter
}  // namespace kav
