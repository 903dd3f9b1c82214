#pragma once
// AvatarPainter: the picture of a player who uploaded none, drawn from its id
// alone, so the same id always gets the same picture: an egg with a face
// (eyes, cheeks, a smile) on a coloured disc, the disc's colour, the egg's
// tint, the eyes' gaze and the smile's width taken from the id's hash. Edges
// are anti-aliased and the corners outside the disc are transparent.
// Pure; safe from any thread.

#include <string_view>

#include "server/Png.h"

namespace kav::server {

class AvatarPainter {
public:
    /// The avatar of `id` on a `width` × `height` canvas (the disc fills the
    /// shorter side, centred).
    static Png::Rgba Paint(std::string_view id, int width, int height);
};

}  // namespace kav::server
