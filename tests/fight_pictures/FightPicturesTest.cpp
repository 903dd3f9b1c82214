#include <gtest/gtest.h>

#include <cstdlib>

#include "core/Localization.h"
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

// The pictures' words come from the game's table.
class FightPicturesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(Localization::Load(Localization::DefaultPath())); }
    static void TearDownTestSuite() { Localization::Clear(); }
};

TEST_F(FightPicturesTest, EveryPictureIsWideBoldLetteringWithClearSurroundings) {
    EXPECT_EQ(FightPictures::Names().size(), 14u);  // seven kinds, two languages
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
            ImageFile::SavePng(img, std::string(dir) + "/" + name.substr(name.find('/') + 1).replace(2, 1, "_") +
                                        ".png");
    }
}

TEST_F(FightPicturesTest, EachLanguageHasItsOwnWordsFromTheTable) {
    using Language = Localization::Language;
    for (const char* kind : {FightPictures::ROUND1, FightPictures::ROUND2, FightPictures::ROUND3,
                             FightPictures::FINAL_ROUND, FightPictures::FIGHT, FightPictures::TIME_OUT,
                             FightPictures::KO}) {
        SCOPED_TRACE(kind);
        const std::string english = FightPictures::Words(FightPictures::Name(kind, Language::English));
        const std::string turkish = FightPictures::Words(FightPictures::Name(kind, Language::Turkish));
        EXPECT_FALSE(english.empty());
        EXPECT_NE(english, turkish);
        for (const std::string& key : FightPictures::Keys()) {
            EXPECT_NE(english, key);  // a text, not a key the table lacks
            EXPECT_NE(turkish, key);
        }
        EXPECT_EQ(english.find('{'), std::string::npos);  // the round number is filled in
        EXPECT_EQ(turkish.find('{'), std::string::npos);
    }
    // The round number goes where each language puts it.
    EXPECT_EQ(FightPictures::Words("fight/en/round2"), "ROUND 2");
    EXPECT_EQ(FightPictures::Words("fight/tr/round2"), "2. RAUNT");
    EXPECT_EQ(FightPictures::Words("fight/de/round2"), "");
    EXPECT_EQ(FightPictures::Words("round2"), "");
}

TEST_F(FightPicturesTest, TexturesAreMadeOnceAndFoundByName) {
    HeadlessBackend backend;
    BackendConfig config;
    ASSERT_TRUE(backend.Init(config));
    const std::string englishKo = FightPictures::Name(FightPictures::KO, Localization::Language::English);
    const std::string turkishKo = FightPictures::Name(FightPictures::KO, Localization::Language::Turkish);
    Texture ko = FightPictures::Get(backend, englishKo);
    ASSERT_TRUE(backend.IsValid(ko));
    EXPECT_EQ(backend.FindTexture("fight/en/ko"), ko);
    EXPECT_EQ(FightPictures::Get(backend, englishKo), ko);
    EXPECT_EQ(backend.TextureCount(), 1);
    // The Turkish knock-out is a picture of its own, cached beside the English one.
    Texture nakavt = FightPictures::Get(backend, turkishKo);
    ASSERT_TRUE(backend.IsValid(nakavt));
    EXPECT_NE(nakavt, ko);
    EXPECT_EQ(backend.TextureCount(), 2);
    EXPECT_TRUE(FightPictures::Get(backend, "fight/nothing").IsNone());
    EXPECT_TRUE(FightPictures::Get(backend, FightPictures::KO).IsNone());  // a kind is not a name
    backend.Shutdown();
}

}  // namespace
