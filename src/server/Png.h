#pragma once
// Png: writing the server's pictures and checking the ones players upload,
// with zlib alone (no image library in the server).
//
// Check accepts a PNG only when it is whole and sane: the signature, an IHDR
// first with a size of 1..MAX_SIDE a side and a valid bit depth and colour
// type, every chunk's CRC right, IDAT data that inflates to exactly the size
// the header promises with a valid filter byte on every row, and an IEND
// last. It does not draw the picture, but a file that passes decodes.
// Pure; safe from any thread.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kav::server {

class Png {
public:
    static constexpr std::uint32_t MAX_SIDE = 4096;

    /// An 8-bit RGBA picture, rows top to bottom, 4 bytes a pixel.
    struct Rgba {
        int width = 0;
        int height = 0;
        std::vector<std::uint8_t> pixels;
    };

    /// The picture as a PNG file.
    static std::string Encode(const Rgba& picture);
    /// Why `file` is not an acceptable PNG; empty when it is.
    static std::string Problem(std::string_view file);
    /// The width and height in `file`'s header (no other check). {0, 0}
    /// when it has none.
    static std::pair<std::uint32_t, std::uint32_t> SizeOf(std::string_view file);
};

}  // namespace kav::server
