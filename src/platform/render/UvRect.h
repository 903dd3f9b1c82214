#pragma once
// A part of a texture in texture coordinates: (u, v) is the part's top-left
// corner, (0,0) the image's top-left, (1,1) its bottom-right.

namespace kav {

struct UvRect {
    float u = 0, v = 0, width = 1, height = 1;
    constexpr bool operator==(const UvRect&) const = default;
};

}  // namespace kav
