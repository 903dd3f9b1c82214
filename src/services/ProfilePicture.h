#pragma once
// ProfilePicture: the player's picture as files and textures — where it is
// kept (the data folder's "Images/Profile.png"), loading and saving it, the
// texture a picture is shown under, and the form a picture file the player
// picked is uploaded in (a PNG of at most UPLOAD_SIDE pixels a side).
//
// Main thread only.

#include <optional>
#include <string>

#include "platform/render/RgbaImage.h"

namespace kav::ProfilePicture {

/// Sides of the uploaded picture, pixels (the size the game asks for).
constexpr int UPLOAD_SIDE = 120;
/// Largest picture file the player may pick, bytes.
constexpr std::size_t MAX_PICKED_BYTES = 16u << 20;

/// `folder` joined with "Images/Profile.png" (the folder kept, with or
/// without its trailing '/'); "Images/Profile.png" for an empty folder.
std::string FileIn(const std::string& folder);
/// The stored picture, or nothing when there is none that reads.
std::optional<RgbaImage> LoadStored(const std::string& file);
/// Writes `picture` as a PNG at `file`, making its folder; false (logged)
/// when it cannot.
bool Save(const RgbaImage& picture, const std::string& file);
/// Registers `picture`, cut round (Round), as a texture of a fresh name and
/// returns the name.
std::string Register(const RgbaImage& picture);
/// `picture` with everything outside its inscribed circle see-through.
RgbaImage Round(const RgbaImage& picture);
/// The picture file at `path` (PNG or JPEG) cut to its centre square and
/// scaled to UPLOAD_SIDE, as PNG bytes (made through the file `scratch`,
/// removed after); nothing (logged) when it is not a picture that reads.
std::optional<std::string> UploadForm(const std::string& path, const std::string& scratch);
/// `picture`'s centre square scaled to `side` × `side` (area average).
RgbaImage SquareScaled(const RgbaImage& picture, int side);

}  // namespace kav::ProfilePicture
