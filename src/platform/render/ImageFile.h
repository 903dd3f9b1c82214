#pragma once
// Reading and writing picture files through SDL_image. Works without a
// window (headless runs load textures the same way).

#include "platform/render/RgbaImage.h"

#include <optional>
#include <string>
#include <string_view>

namespace kav {

class ImageFile {
public:
    /// Any format SDL_image reads (PNG, JPEG, ...), converted to RGBA. Empty
    /// (logged) when the file is missing or unreadable.
    static std::optional<RgbaImage> Load(const std::string& path);
    /// A PNG held in memory (a download), converted to RGBA. Empty (logged)
    /// when the bytes are not a PNG that decodes, or its header declares more
    /// than `maxSide` pixels on a side (checked before decoding).
    static std::optional<RgbaImage> Decode(std::string_view bytes, int maxSide = MAX_DECODED_SIDE);
    /// Largest side of a decoded picture by default.
    static constexpr int MAX_DECODED_SIDE = 1024;
    /// Writes `image` as a PNG; false (logged) on failure.
    static bool SavePng(const RgbaImage& image, const std::string& path);
};

}  // namespace kav
