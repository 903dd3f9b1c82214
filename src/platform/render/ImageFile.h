#pragma once
// Reading and writing picture files through SDL_image. Works without a
// window (headless runs load textures the same way).

#include "platform/render/RgbaImage.h"

#include <optional>
#include <string>

namespace kav {

class ImageFile {
public:
    /// Any format SDL_image reads (PNG, JPEG, ...), converted to RGBA. Empty
    /// (logged) when the file is missing or unreadable.
    static std::optional<RgbaImage> Load(const std::string& path);
    /// Writes `image` as a PNG; false (logged) on failure.
    static bool SavePng(const RgbaImage& image, const std::string& path);
};

}  // namespace kav
