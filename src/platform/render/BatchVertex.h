#pragma once
// A vertex as the back ends submit it: window pixels with y DOWN (SDL's
// orientation), colour in bytes. The layout is SDL_Vertex's, so a batch goes
// to SDL_RenderGeometry without copying (checked in SdlBackend.cpp).

#include <cstdint>

namespace kav {

struct BatchVertex {
    float x = 0, y = 0;
    uint8_t r = 255, g = 255, b = 255, a = 255;
    float u = 0, v = 0;
};

}  // namespace kav
