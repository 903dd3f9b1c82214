// The headless back end: the same batching as the window, counted; texture
// handles; the texts a player would have seen.

#include "platform/render/HeadlessBackend.h"
#include "platform/render/ProceduralTexture.h"

#include <gtest/gtest.h>

using namespace kav;

namespace {

RgbaImage Solid(int w, int h, Color c) {
    RgbaImage image(w, h);
    ProceduralTexture::Fill(image, c);
    return image;
}

}  // namespace

// Thirteen draws over three frames show that batching depends on texture and layer, not on the
// number of draws, and that no count carries over from one frame to the next.
TEST(HeadlessBackend, CountsOneFlushPerTexturePerLayer) {
    HeadlessBackend backend;
    BackendConfig config;
    config.width = 640;
    config.height = 480;
    ASSERT_TRUE(backend.Init(config));
    Texture a = backend.CreateTexture("a", Solid(4, 4, Color::White()));
    Texture b = backend.CreateTexture("b", Solid(4, 4, Color::Red()));

    for (int frame = 0; frame < 3; ++frame) {  // the same counts every frame
        backend.BeginFrame(Color::Black());
        // The two textures alternate, so merging only neighbouring draws would give ten batches
        // here instead of two.
        for (int i = 0; i < 10; ++i) backend.DrawQuad(i % 2 ? a : b, {100.f + i, 100}, {10, 10}, 0, Color::White());
        backend.DrawRect({0, 0}, {5, 5}, Color::Red());
        // With 16 segments the circle adds 16 triangles. Like the rectangle it has no texture, so
        // both share one batch.
        backend.DrawCircle({50, 50}, 10, Color::White(), 0, 16);
        backend.DrawQuad(a, {0, 0}, {1, 1}, 45, Color::White(), {}, 3);
        backend.EndFrame();
        const DrawStats& s = backend.lastFrameStats();
        // Ten quads, the rectangle, the circle and the rotated quad: 10 + 1 + 1 + 1.
        EXPECT_EQ(s.drawCalls, 13);
        EXPECT_EQ(s.flushes, 4);  // a, b and untextured in layer 0; a in layer 3
        // Eleven textured quads at two triangles each, two for the rectangle and 16 for the
        // circle: 40.
        EXPECT_EQ(s.triangles, 11 * 2 + 2 + 16);
    }
}

TEST(HeadlessBackend, ScrolledSkinWrapsAroundTheTextureEdge) {
    HeadlessBackend backend;
    ASSERT_TRUE(backend.Init({}));
    Texture skin = backend.CreateTexture("skin", Solid(8, 8, Color::White()));
    backend.BeginFrame(Color::Black());
    // The source starts at u = 0.75 and is 1 wide, so it runs to 1.75. It is split at u = 1 into a
    // quarter and three quarters of the width, both from the same texture, hence one flush.
    backend.DrawQuad(skin, {100, 100}, {40, 40}, 0, Color::White(), {0.75f, 0, 1, 1});
    backend.EndFrame();
    EXPECT_EQ(backend.lastFrameStats().triangles, 4);  // two quads: to the edge, and on from the left
    EXPECT_EQ(backend.lastFrameStats().flushes, 1);
}

TEST(HeadlessBackend, TextureHandlesCacheByNameAndGoStaleWhenDestroyed) {
    HeadlessBackend backend;
    ASSERT_TRUE(backend.Init({}));
    int made = 0;
    auto make = [&] {
        ++made;
        return Solid(3, 2, Color::Red());
    };
    // The callback counts its runs, so the second request can be shown to return the cached handle
    // without making the picture again.
    Texture egg = backend.GetOrCreateTexture("egg", make);
    EXPECT_EQ(backend.GetOrCreateTexture("egg", make), egg);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(backend.TextureWidth(egg), 3);
    EXPECT_EQ(backend.TextureHeight(egg), 2);
    ASSERT_NE(backend.TexturePixels(egg), nullptr);
    // The last pixel of the 3 by 2 picture, red channel.
    EXPECT_EQ(backend.TexturePixels(egg)->At(2, 1)[0], 255);

    // Replacing under the same name keeps the handle.
    EXPECT_EQ(backend.CreateTexture("egg", Solid(5, 5, Color::Black())), egg);
    EXPECT_EQ(backend.TextureWidth(egg), 5);
    EXPECT_EQ(backend.TexturePixels(egg)->At(0, 0)[0], 0);

    backend.DestroyTexture(egg);
    EXPECT_FALSE(backend.IsValid(egg));
    EXPECT_TRUE(backend.FindTexture("egg").IsNone());
    Texture other = backend.CreateTexture("other", Solid(1, 1, Color::White()));
    // Equal indices with different validity mean that a handle must be judged by IsValid, never by
    // its index alone.
    EXPECT_EQ(other.index, egg.index);  // the slot is reused ...
    EXPECT_FALSE(backend.IsValid(egg)); // ... but the old handle stays gone
    EXPECT_EQ(backend.TextureWidth(egg), 0);

    backend.BeginFrame(Color::Black());
    // A stale handle must not pick up "other", which now sits in its slot; the draw leaves no
    // batch behind.
    backend.DrawQuad(egg, {0, 0}, {1, 1}, 0, Color::White());
    backend.EndFrame();
    EXPECT_EQ(backend.lastFrameStats().flushes, 0);

    EXPECT_TRUE(backend.CreateTexture("broken", RgbaImage()).IsNone());
    backend.Shutdown();
    EXPECT_FALSE(backend.IsValid(other));
}

TEST(HeadlessBackend, RecordsTextsWithTheirBoxes) {
    HeadlessBackend backend;
    ASSERT_TRUE(backend.Init({}));
    TextStyle style;
    style.size = 40;
    backend.BeginFrame(Color::Black());
    // The anchor {0.5, 0} puts the given point at the middle of the bottom edge. A text 120 wide
    // would start at x = 300 - 60 = 240, with y still 200.
    Vector2 size = backend.DrawText("İstanbul", style, {300, 200}, Color::Red(), {0.5f, 0});
    backend.EndFrame();
    ASSERT_EQ(backend.lastFrameTexts().size(), 1u);
    const auto& t = backend.lastFrameTexts()[0];
    EXPECT_EQ(t.text, "İstanbul");
    EXPECT_EQ(t.size, size);
    EXPECT_GT(size.x, 0);
    EXPECT_FLOAT_EQ(t.bottomLeft.x, 300 - size.x / 2);
    EXPECT_FLOAT_EQ(t.bottomLeft.y, 200);
    EXPECT_EQ(t.color, Color::Red());
    EXPECT_TRUE(backend.DrewText("İstanbul"));
    EXPECT_EQ(backend.lastFrameStats().textDraws, 1);

    backend.BeginFrame(Color::Black());
    backend.EndFrame();
    // An empty frame is enough to forget the text: the record covers the last frame only.
    EXPECT_FALSE(backend.DrewText("İstanbul"));
}

TEST(HeadlessBackend, DrawsOutsideAFrameAreDropped) {
    HeadlessBackend backend;
    ASSERT_TRUE(backend.Init({}));
    // No frame is open yet, and the draw must not be saved up for the next one either, so the
    // count is read after an empty frame.
    backend.DrawRect({0, 0}, {10, 10}, Color::White());
    backend.BeginFrame(Color::Black());
    backend.EndFrame();
    EXPECT_EQ(backend.lastFrameStats().drawCalls, 0);
    EXPECT_FALSE(backend.SaveScreenshot("/tmp/never.png"));
}
