#pragma once
// Collects a frame's triangles into one batch per (layer, texture), so a
// frame costs one submission per texture per layer instead of one per shape.
//
// Order: layers ascending; inside a layer, batches in the order their
// texture was first used in that layer. Shapes of one texture in one layer
// keep their order; shapes of different textures in one layer overlap in
// batch order, so anything that must cover something else of the same layer
// goes to a higher layer.
//
// Storage is kept from frame to frame: after the first frames a steady scene
// allocates nothing. Main thread only.

#include "platform/render/BatchVertex.h"

#include <cstdint>
#include <span>
#include <vector>

namespace kav {

class GeometryBatcher {
public:
    /// Room for `vertexCount` vertices and `indexCount` indices in the batch of
    /// (`textureKey`, `layer`). The caller fills both; its indices count from
    /// 0 for its own vertices and are moved to the batch's numbering by
    /// Commit. Valid until the next Reserve.
    struct Slot {
        BatchVertex* vertices;
        int* indices;
    };
    Slot Reserve(uint32_t textureKey, int layer, int vertexCount, int indexCount);
    /// Finishes the last Reserve.
    void Commit();

    /// Calls submit(textureKey, layer, vertices, indices) for every non-empty
    /// batch in drawing order, then empties the batches.
    template <typename Submit>
    void Flush(Submit&& submit) {
        SortBatches();
        for (int i : order_) {
            Batch& b = batches_[static_cast<size_t>(i)];
            if (!b.indices.empty()) submit(b.textureKey, b.layer, std::span<const BatchVertex>(b.vertices), std::span<const int>(b.indices));
        }
        Clear();
    }
    /// Drops what is batched without submitting it.
    void Clear();

    int BatchCount() const { return active_; }

private:
    struct Batch {
        uint32_t textureKey = 0;
        int layer = 0;
        std::vector<BatchVertex> vertices;
        std::vector<int> indices;
    };
    Batch& Find(uint32_t textureKey, int layer);
    void SortBatches();

    std::vector<Batch> batches_;  // the first active_ are in use, in order of creation
    int active_ = 0;
    int last_ = -1;
    std::vector<int> order_;
    // The open Reserve: which batch, and where its vertices and indices start.
    Batch* open_ = nullptr;
    size_t openVertexStart_ = 0, openIndexStart_ = 0;
};

}  // namespace kav
