#pragma once
// One playing of a clip, as Play returns it. Stays safe to use after the
// sound ended or its channel was reused: it then reads as not playing and
// changes to it do nothing.

#include <cstdint>

namespace kav {

struct Voice {
    int channel = -1;     // -1: nothing is playing
    uint32_t serial = 0;  // tells this playing from later ones on the same channel

    bool IsNone() const { return channel < 0; }
    constexpr bool operator==(const Voice&) const = default;
};

}  // namespace kav
