#include <gtest/gtest.h>

#include <cstdlib>

#include "fight/FightPictures.h"
#include "platform/render/HeadlessBackend.h"
#include "platform/render/ImageFile.h"

using namespace kav;

namespace {

// Share of the picture's pixels that are (nearly) opaque.
float Coverage(const RgbaImage& img) {
    long solid = 0;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) solid += img.At(x, y)[3] > 200;
    return static_cast<float>(solid) / static_cast<float>(img.width * img.height);
}

TEST(FightPictures, EveryPictureIsWideBoldLetteringWithClearSurroundings) {
    for (const std::string& name : FightPictures::Names()) {
        SCOPED_TRACE(name);
        RgbaImage img = FightPictures::Make(name);
        ASSERT_FALSE(img.Empty());
        EXPECT_GT(img.width, img.height);  // shown upright, not turned
        EXPECT_GT(img.height, 150);
        EXPECT_GT(Coverage(img), 0.2f);  // bold, outlined letters
        EXPECT_EQ(img.At(0, 0)[3], 0);   // a clear corner: no box behind the words
        // Where to look at them: KAVRONA_PICTURES_DIR=/tmp/p ./tests_fight_pictures
        if (const char* dir = std::getenv("KAVRONA_PICTURES_DIR"))
            ImageFile::SavePng(img, std::string(dir) + "/" + name.substr(name.find('/') + 1) + ".png");
    }
}

TEST(FightPictures, TexturesAreMadeOnceAndFoundByName) {
    HeadlessBackend backend;
    BackendConfig config;
    ASSERT_TRUE(backend.Init(config));
    Texture ko = FightPictures::Get(backend, FightPictures::KO);
    ASSERT_TRUE(backend.IsValid(ko));
    EXPECT_EQ(backend.FindTexture("fight/ko"), ko);
    EXPECT_EQ(FightPictures::Get(backend, FightPictures::KO), ko);
    EXPECT_EQ(backend.TextureCount(), 1);
    EXPECT_TRUE(FightPictures::Get(backend, "fight/nothing").IsNone());
    backend.Shutdown();
}

}  // namespace
