// Batching: one submission per texture per layer, in layer order, with each
// shape's indices moved to the batch's numbering.

#include "platform/render/GeometryBatcher.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

using namespace kav;

namespace {

void AddTriangle(GeometryBatcher& b, uint32_t key, int layer, float tag, std::vector<int> indices = {0, 1, 2}) {
    auto slot = b.Reserve(key, layer, 3, static_cast<int>(indices.size()));
    for (int i = 0; i < 3; ++i) slot.vertices[i].x = tag;
    for (size_t i = 0; i < indices.size(); ++i) slot.indices[i] = indices[i];
    b.Commit();
}

struct Submitted {
    uint32_t key;
    int layer;
    std::vector<float> tags;  // vertex x of each index, in order
};

std::vector<Submitted> FlushAll(GeometryBatcher& b) {
    std::vector<Submitted> out;
    b.Flush([&](uint32_t key, int layer, std::span<const BatchVertex> v, std::span<const int> idx) {
        Submitted s{key, layer, {}};
        for (int i : idx) s.tags.push_back(v[static_cast<size_t>(i)].x);
        out.push_back(s);
    });
    return out;
}

}  // namespace

TEST(GeometryBatcher, OneBatchPerTexturePerLayerInLayerThenFirstUseOrder) {
    GeometryBatcher b;
    AddTriangle(b, 7, 1, 1);
    AddTriangle(b, 5, 0, 2);
    AddTriangle(b, 7, 1, 3);
    AddTriangle(b, 9, 0, 4);
    AddTriangle(b, 5, 0, 5);
    AddTriangle(b, 7, -2, 6);
    std::vector<Submitted> s = FlushAll(b);
    ASSERT_EQ(s.size(), 4u);
    EXPECT_EQ(std::make_pair(s[0].key, s[0].layer), std::make_pair(7u, -2));
    EXPECT_EQ(std::make_pair(s[1].key, s[1].layer), std::make_pair(5u, 0));
    EXPECT_EQ(std::make_pair(s[2].key, s[2].layer), std::make_pair(9u, 0));
    EXPECT_EQ(std::make_pair(s[3].key, s[3].layer), std::make_pair(7u, 1));
    // Merged shapes keep their order and their own vertices.
    EXPECT_EQ(s[1].tags, (std::vector<float>{2, 2, 2, 5, 5, 5}));
    EXPECT_EQ(s[3].tags, (std::vector<float>{1, 1, 1, 3, 3, 3}));
    EXPECT_TRUE(FlushAll(b).empty());  // a flush empties the batches
}

TEST(GeometryBatcher, NeighbouringLayersWithTheSameTextureGoOutAsOneSubmission) {
    GeometryBatcher b;
    AddTriangle(b, 5, 0, 1);
    AddTriangle(b, 5, 1, 2);
    AddTriangle(b, 5, 2, 3);
    AddTriangle(b, 8, 3, 4);
    AddTriangle(b, 5, 4, 5);
    AddTriangle(b, 5, 5, 6);
    std::vector<Submitted> s = FlushAll(b);
    // Layers 0-2 of texture 5 as one, texture 8, then layers 4-5 of texture 5:
    // the other texture between them keeps the drawing order.
    ASSERT_EQ(s.size(), 3u);
    EXPECT_EQ(std::make_pair(s[0].key, s[0].layer), std::make_pair(5u, 0));
    EXPECT_EQ(s[0].tags, (std::vector<float>{1, 1, 1, 2, 2, 2, 3, 3, 3}));
    EXPECT_EQ(s[1].key, 8u);
    EXPECT_EQ(std::make_pair(s[2].key, s[2].layer), std::make_pair(5u, 4));
    EXPECT_EQ(s[2].tags, (std::vector<float>{5, 5, 5, 6, 6, 6}));

    // A second frame merges the same way into the kept storage.
    AddTriangle(b, 5, 0, 7);
    AddTriangle(b, 5, 1, 8);
    s = FlushAll(b);
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(s[0].tags, (std::vector<float>{7, 7, 7, 8, 8, 8}));
}

TEST(GeometryBatcher, TriangleWithAnIndexOutsideItsShapeIsDropped) {
    GeometryBatcher b;
    AddTriangle(b, 1, 0, 1);
    AddTriangle(b, 1, 0, 2, {0, 1, 2, 2, 1, 3});  // 3 would reach into the next shape
    AddTriangle(b, 1, 0, 3, {0, -1, 2});
    std::vector<Submitted> s = FlushAll(b);
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(s[0].tags, (std::vector<float>{1, 1, 1, 2, 2, 2}));
}

TEST(GeometryBatcher, BatchesOnOneTargetGoOutTogetherInTheirOwnOrder) {
    // Textures 5 and 7 are parts of target 100 (one atlas page), 9 has its
    // own, and 3 is gone.
    auto targetOf = [](uint32_t key) -> uint32_t {
        if (key == 5 || key == 7) return 100;
        if (key == 3) return GeometryBatcher::SKIP;
        return key;
    };
    GeometryBatcher b;
    AddTriangle(b, 7, 0, 1);
    AddTriangle(b, 5, 0, 2);
    AddTriangle(b, 7, 0, 3);
    AddTriangle(b, 3, 1, 4);
    AddTriangle(b, 5, 2, 5);
    AddTriangle(b, 9, 3, 6);
    AddTriangle(b, 7, 4, 7);
    std::vector<Submitted> out;
    b.Flush(targetOf, [&](uint32_t key, int layer, std::span<const BatchVertex> v, std::span<const int> idx) {
        Submitted s{key, layer, {}};
        for (int i : idx) s.tags.push_back(v[static_cast<size_t>(i)].x);
        out.push_back(s);
    });
    ASSERT_EQ(out.size(), 3u);
    // Inside layer 0, texture 7's shapes before texture 5's, as without a
    // shared target; the gone texture's shape is left out.
    EXPECT_EQ(out[0].key, 100u);
    EXPECT_EQ(out[0].tags, (std::vector<float>{1, 1, 1, 3, 3, 3, 2, 2, 2, 5, 5, 5}));
    EXPECT_EQ(out[1].key, 9u);
    EXPECT_EQ(out[2].key, 100u);
    EXPECT_EQ(out[2].tags, (std::vector<float>{7, 7, 7}));
}
