// The window's back end with textures packed into atlas pages, in SDL's
// dummy video driver (software rendering, no display): a frame looks the
// same as with a texture of its own each, and goes out in one submission
// however its textures and layers interleave.

#include "platform/render/ProceduralTexture.h"
#include "platform/render/SdlBackend.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

using namespace kav;

namespace {

// A picture that shows where it is sampled: every pixel a different colour,
// with transparent and opaque parts.
RgbaImage Pattern(int w, int h, int seed) {
    RgbaImage image(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &image.pixels[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4];
            p[0] = static_cast<uint8_t>(x * 255 / std::max(1, w - 1));
            p[1] = static_cast<uint8_t>(y * 255 / std::max(1, h - 1));
            p[2] = static_cast<uint8_t>(seed * 60);
            p[3] = static_cast<uint8_t>((x + y + seed) % 3 == 0 ? 128 : 255);
        }
    return image;
}

class AtlasDrawingTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!Open(packed, true) || !Open(plain, false)) GTEST_SKIP() << "no SDL window with the dummy video driver";
    }
    void TearDown() override {
        packed.Shutdown();
        plain.Shutdown();
    }
    static bool Open(SdlBackend& backend, bool pack) {
        BackendConfig config;
        config.videoDriver = "dummy";
        config.width = 320;
        config.height = 240;
        config.packTextures = pack;
        return backend.Init(config);
    }

    /// Draws `scene` on both back ends and returns how many channel values
    /// differ by more than one step.
    int Differences(const std::function<void(RenderBackend&)>& scene) {
        RgbaImage shots[2];
        SdlBackend* backends[2] = {&packed, &plain};
        for (int i = 0; i < 2; ++i) {
            backends[i]->BeginFrame(Color(0.1f, 0.2f, 0.3f, 1));
            scene(*backends[i]);
            auto pixels = backends[i]->ReadPixels();
            backends[i]->EndFrame();
            if (!pixels) return -1;
            shots[i] = *pixels;
        }
        int differ = 0;
        for (size_t k = 0; k < shots[0].pixels.size(); ++k)
            if (std::abs(shots[0].pixels[k] - shots[1].pixels[k]) > 1) ++differ;
        return differ;
    }

    SdlBackend packed, plain;
};

TEST_F(AtlasDrawingTest, InterleavedTexturesLookTheSameAndGoOutAsOneSubmission) {
    Texture a[2], b[2], skin[2];
    SdlBackend* backends[2] = {&packed, &plain};
    for (int i = 0; i < 2; ++i) {
        a[i] = backends[i]->CreateTexture("a", Pattern(16, 16, 1));
        b[i] = backends[i]->CreateTexture("b", Pattern(32, 8, 2));
        skin[i] = backends[i]->CreateTexture("skin", Pattern(64, 32, 3));
    }
    const int diff = Differences([&](RenderBackend& be) {
        const int i = &be == &packed ? 0 : 1;
        be.DrawQuad(a[i], {60, 60}, {64, 64}, 0, Color::White(), {}, 0);
        be.DrawRect({40, 40}, {100, 30}, Color(1, 0, 0, 0.5f), 1);  // untextured, between textures
        be.DrawQuad(b[i], {90, 70}, {96, 24}, 30, Color(1, 1, 1, 0.8f), {}, 2);
        be.DrawQuad(a[i], {110, 90}, {48, 48}, 0, Color(0, 1, 0, 1), {0.25f, 0.25f, 0.5f, 0.5f}, 3);
        be.DrawQuad(skin[i], {200, 120}, {128, 64}, 0, Color::White(), {0.75f, 0, 0.5f, 1}, 3);  // wraps around
        be.SetClipRect({150, 150, 60, 60});
        be.DrawQuad(a[i], {170, 170}, {80, 80}, 15, Color::White(), {}, 5);  // cut by the clip
        be.DrawCircle({200, 200}, 25, Color(0, 0, 1, 1), 5);
        be.ClearClipRect();
        const Vector2 fan[] = {{10, 200}, {60, 230}, {30, 160}};
        be.DrawPolygon(fan, Color(1, 1, 0, 1), 6);
    });
    EXPECT_EQ(diff, 0);
    EXPECT_EQ(packed.lastFrameStats().flushes, 1);
    EXPECT_GT(plain.lastFrameStats().flushes, 5);
    EXPECT_EQ(packed.AtlasPageCount(), 1);
    EXPECT_EQ(plain.AtlasPageCount(), 0);

    // SDL's software renderer steps through a triangle's texels in whole
    // numbers from where the texture sits in what it samples, so where a
    // stretched texel ends may move by a pixel: a disc whose rim cuts a
    // texture at odd places differs along some texel edges, nothing more
    // (a wrong part of the page would differ nearly everywhere).
    const int discDiff = Differences([&](RenderBackend& be) {
        be.DrawCircle({160, 120}, 60, Color::White(), 0, 24, b[&be == &packed ? 0 : 1]);
    });
    EXPECT_GE(discDiff, 0);
    EXPECT_LT(discDiff, static_cast<int>(3.1416f * 60 * 60 * 4 * 0.1f));  // under a tenth of the disc's channels
}

TEST_F(AtlasDrawingTest, PackedTexturesKeepTheirSizesAndAreReplacedInPlace) {
    Texture t = packed.CreateTexture("t", Pattern(10, 20, 1));
    EXPECT_EQ(packed.TextureWidth(t), 10);
    EXPECT_EQ(packed.TextureHeight(t), 20);
    Texture again = packed.CreateTexture("t", Pattern(10, 20, 4));  // same size: new pixels, same box
    EXPECT_EQ(again, t);
    Texture bigger = packed.CreateTexture("t", Pattern(40, 30, 2));  // a new size: a new box
    EXPECT_EQ(bigger, t);
    EXPECT_EQ(packed.TextureWidth(t), 40);
    Texture q = plain.CreateTexture("t", Pattern(40, 30, 2));
    EXPECT_EQ(Differences([&](RenderBackend& be) {
                  be.DrawQuad(&be == &packed ? t : q, {160, 120}, {160, 120}, 0, Color::White());
              }),
              0);
    // Too big for a page: a texture of its own, drawn all the same.
    Texture huge = packed.CreateTexture("huge", Pattern(RenderBackend::MAX_PACKED + 1, 2, 1));
    EXPECT_TRUE(packed.IsValid(huge));
    EXPECT_EQ(packed.TextureWidth(huge), RenderBackend::MAX_PACKED + 1);
}

TEST_F(AtlasDrawingTest, ATextureDestroyedAfterItWasDrawnIsNotDrawnAndItsBoxIsReused) {
    Texture gone = packed.CreateTexture("", Pattern(16, 16, 1));
    packed.BeginFrame(Color::Black());
    packed.DrawQuad(gone, {160, 120}, {100, 100}, 0, Color::White());
    packed.DestroyTexture(gone);
    auto pixels = packed.ReadPixels();
    packed.EndFrame();
    ASSERT_TRUE(pixels.has_value());
    int lit = 0;
    for (size_t k = 0; k < pixels->pixels.size(); k += 4) lit += pixels->pixels[k] + pixels->pixels[k + 1];
    EXPECT_EQ(lit, 0);
    // Texts come and go all game long; their boxes are used again.
    for (int i = 0; i < 500; ++i) packed.DestroyTexture(packed.CreateTexture("", Pattern(50 + i % 7, 20, 1)));
    EXPECT_EQ(packed.AtlasPageCount(), 1);
}

}  // namespace
