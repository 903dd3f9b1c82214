// A steady scene draws without touching the heap, even when what it draws
// first changes from frame to frame (effects come and go, particles appear
// before or after the eggs).

#include "render/AllocationCounter.h"

#include "platform/render/HeadlessBackend.h"

#include <gtest/gtest.h>

using namespace kav;

TEST(SteadyDrawing, BatchesKeepTheirRoomWhenTheOrderOfFirstUseChanges) {
    HeadlessBackend backend;
    ASSERT_TRUE(backend.Init({}));
    RgbaImage pixel(1, 1);
    Texture textures[4];
    for (int t = 0; t < 4; ++t) textures[t] = backend.CreateTexture("t" + std::to_string(t), pixel);
    // Texture 0 draws many quads, the others a few; which one comes first
    // turns round every frame.
    auto frame = [&](int n) {
        backend.BeginFrame(Color::Black());
        for (int k = 0; k < 4; ++k) {
            const int t = (k + n) % 4;
            const int quads = t == 0 ? 400 : 3;
            for (int q = 0; q < quads; ++q)
                backend.DrawQuad(textures[t], {10.f + static_cast<float>(q), 10}, {4, 4}, 0, Color::White(), {}, t);
        }
        backend.EndFrame();
    };
    frame(0);
    const long before = AllocationCount();
    for (int n = 1; n < 12; ++n) frame(n);
    EXPECT_EQ(AllocationCount() - before, 0);
    EXPECT_EQ(backend.lastFrameStats().flushes, 4);
}
