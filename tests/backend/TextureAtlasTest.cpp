// The atlas's bookkeeping: boxes on pages that never overlap, a new page
// only when the others are full, and boxes handed back reused.

#include "platform/render/TextureAtlas.h"

#include <gtest/gtest.h>

#include <vector>

using namespace kav;

namespace {

bool Overlap(const TextureAtlas::Box& a, const TextureAtlas::Box& b) {
    return a.page == b.page && a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

}  // namespace

TEST(TextureAtlas, BoxesStayOnTheirPageAndNeverOverlap) {
    TextureAtlas atlas(256);
    std::vector<TextureAtlas::Box> boxes;
    const int sizes[][2] = {{100, 20}, {60, 60}, {256, 8}, {30, 21}, {200, 100}, {17, 5}, {128, 128}, {90, 44}};
    for (int round = 0; round < 6; ++round)
        for (const auto& s : sizes) {
            auto box = atlas.Allocate(s[0], s[1]);
            ASSERT_TRUE(box.has_value());
            EXPECT_GE(box->width, s[0]);
            EXPECT_GE(box->height, s[1]);
            EXPECT_GE(box->x, 0);
            EXPECT_GE(box->y, 0);
            EXPECT_LE(box->x + box->width, 256);
            EXPECT_LE(box->y + box->height, 256);
            boxes.push_back(*box);
        }
    EXPECT_GT(atlas.PageCount(), 1);  // far more than one page's worth
    for (size_t i = 0; i < boxes.size(); ++i)
        for (size_t j = i + 1; j < boxes.size(); ++j) EXPECT_FALSE(Overlap(boxes[i], boxes[j])) << i << " and " << j;
}

TEST(TextureAtlas, WhatDoesNotFitAPageGetsNoBox) {
    TextureAtlas atlas(128);
    EXPECT_FALSE(atlas.Allocate(129, 10).has_value());
    EXPECT_FALSE(atlas.Allocate(10, 129).has_value());
    EXPECT_FALSE(atlas.Allocate(0, 10).has_value());
    EXPECT_TRUE(atlas.Allocate(128, 128).has_value());
    EXPECT_FALSE(TextureAtlas(0).Allocate(1, 1).has_value());  // packs nothing
}

TEST(TextureAtlas, ANewPageOnlyWhenTheOthersAreFull) {
    TextureAtlas atlas(64);
    for (int i = 0; i < 16; ++i) {  // sixteen 16x16 boxes fill the page
        auto box = atlas.Allocate(16, 16);
        ASSERT_TRUE(box.has_value());
        EXPECT_EQ(box->page, 0);
    }
    auto next = atlas.Allocate(16, 16);
    ASSERT_TRUE(next.has_value());
    EXPECT_EQ(next->page, 1);
    EXPECT_EQ(atlas.PageCount(), 2);
}

TEST(TextureAtlas, TextsThatComeAndGoReuseTheirBoxes) {
    // A clock: every second a new text of about the same size, the old one
    // handed back a while later. The page must not fill up.
    TextureAtlas atlas(256);
    std::vector<TextureAtlas::Box> alive;
    for (int second = 0; second < 2000; ++second) {
        auto box = atlas.Allocate(40 + second % 13, 30 + second % 5);
        ASSERT_TRUE(box.has_value());
        alive.push_back(*box);
        if (alive.size() > 6) {
            atlas.Free(alive.front());
            alive.erase(alive.begin());
        }
    }
    EXPECT_EQ(atlas.PageCount(), 1);
    for (size_t i = 0; i < alive.size(); ++i)
        for (size_t j = i + 1; j < alive.size(); ++j) EXPECT_FALSE(Overlap(alive[i], alive[j]));

    // Everything handed back: the page's whole first shelf is free again.
    for (const auto& box : alive) atlas.Free(box);
    auto wide = atlas.Allocate(256, 30);
    ASSERT_TRUE(wide.has_value());
    EXPECT_EQ(wide->page, 0);
}
