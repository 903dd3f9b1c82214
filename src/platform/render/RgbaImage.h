#pragma once
// A picture in memory: 8-bit R, G, B, A per pixel, rows from the TOP row
// down, no padding, straight (not premultiplied) alpha. What procedural art
// fills, what text renders to, what a texture is made from and what a
// screenshot reads back.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kav {

struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  // width * height * 4 bytes

    RgbaImage() = default;
    RgbaImage(int w, int h) : width(w), height(h), pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4, 0) {}

    bool Empty() const { return width <= 0 || height <= 0; }
    /// The first byte (R) of pixel (x, y), y counted from the top row.
    uint8_t* At(int x, int y) { return pixels.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4; }
    const uint8_t* At(int x, int y) const { return pixels.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4; }
};

}  // namespace kav
