// The egg pictures and race portraits the screens show.

#include <gtest/gtest.h>

#include <memory>

#include "core/EggCatalogueReader.h"
#include "fight/EggPicturePainter.h"
#include "fight/EggSkinPainter.h"
#include "platform/engine/Resources.h"

using namespace kav;

namespace {

TEST(EggPicturePainter, AnEggStandsAloneInItsPictureWearingItsSkin) {
    EggSkin skin;
    skin.baseColor = Color::Bytes(40, 160, 60);
    skin.pattern = EggSkin::Pattern::Plain;
    const RgbaImage img = EggPicturePainter::PaintPicture(EggSkinPainter::Paint(skin));
    ASSERT_EQ(img.width, EggPicturePainter::PICTURE_WIDTH);
    ASSERT_EQ(img.height, EggPicturePainter::PICTURE_HEIGHT);
    for (auto [x, y] : {std::pair{0, 0}, {img.width - 1, 0}, {0, img.height - 1}, {img.width - 1, img.height - 1}})
        EXPECT_EQ(img.At(x, y)[3], 0) << "a corner at " << x << "," << y << " is not see-through";
    // Below the face, the middle of the shell is the skin's green.
    const uint8_t* middle = img.At(img.width / 2, img.height * 2 / 3);
    EXPECT_EQ(middle[3], 255);
    EXPECT_GT(middle[1], middle[0] + 40);
    EXPECT_GT(middle[1], middle[2] + 40);
    // Narrower toward the top, with no step at the middle (55 % down): the
    // shell's width grows steadily from a quarter of its height down to just
    // past its middle.
    auto widthAt = [&img](int y) {
        int w = 0;
        for (int x = 0; x < img.width; ++x) w += img.At(x, y)[3] > 128;
        return w;
    };
    int last = widthAt(img.height / 4);
    for (int y = img.height / 4; y <= img.height * 55 / 100; y += 2) {
        const int w = widthAt(y);
        EXPECT_GE(w, last) << "row " << y;
        EXPECT_LE(w - last, 8) << "a step in the outline at row " << y;
        last = w;
    }
}

TEST(EggPicturePainter, EveryShippedRaceHasAPortraitAndEveryEggAPicture) {
    const EggCatalogueContent content = EggCatalogueReader::ReadFile(EggCatalogueReader::DefaultPath());
    ASSERT_EQ(content.races.size(), 8u);
    EggPicturePainter::Register(content.races);
    for (const EggRaceData& race : content.races) {
        SCOPED_TRACE(race.RaceProfileImageName);
        auto portrait = Resources::Load<RgbaImage>(race.RaceProfileImageName);
        ASSERT_NE(portrait, nullptr);
        EXPECT_EQ(portrait->width, EggPicturePainter::PORTRAIT_SIZE);
        EXPECT_EQ(portrait->At(0, 0)[3], 0) << "a round badge leaves its corners clear";
        EXPECT_EQ(portrait->At(portrait->width / 2, portrait->height / 2)[3], 255);
        for (const EggGuyData& egg : race.GuyList)
            EXPECT_NE(Resources::Load<RgbaImage>(EggPicturePainter::PictureName(egg)), nullptr);
    }
    Resources::ClearAllForTests();
}

}  // namespace
