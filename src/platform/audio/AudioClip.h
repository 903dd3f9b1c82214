#pragma once
// A sound handle: names one clip loaded by an audio back end. A plain value;
// the default is "no clip" and playing it plays nothing.

#include <cstdint>

namespace kav {

struct AudioClip {
    uint32_t index = 0;  // 0: no clip
    uint32_t generation = 0;

    bool IsNone() const { return index == 0; }
    constexpr bool operator==(const AudioClip&) const = default;
};

}  // namespace kav
