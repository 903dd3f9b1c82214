#pragma once
// A texture handle: names one texture of a render back end. It is a plain
// value, cheap to copy and safe to keep: once the texture is destroyed (or the
// back end shut down) the back end treats the handle as gone
// (RenderBackend::IsValid is false, drawing with it draws nothing). The
// default handle is "no texture": geometry drawn with it shows its vertex
// colours only.

#include <cstdint>

namespace kav {

struct Texture {
    uint32_t index = 0;       // 0: no texture
    uint32_t generation = 0;  // tells a reused slot from the texture that held it before

    bool IsNone() const { return index == 0; }
    constexpr bool operator==(const Texture&) const = default;
};

}  // namespace kav
