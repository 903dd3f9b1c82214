#pragma once
// Collects a frame's triangles into one batch per (layer, texture), so a
// frame costs one submission per texture per layer instead of one per shape
// (and one for a run of neighbouring layers that use the same texture).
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
    /// batch in drawing order, then empties the batches. Batches that follow
    /// each other in that order with the same texture (on neighbouring layers)
    /// go out as one submission, with the layer of the first: drawn one after
    /// the other they look the same, and each submission costs a draw call.
    template <typename Submit>
    void Flush(Submit&& submit) {
        Flush([](uint32_t textureKey) { return textureKey; }, submit);
    }
    /// As Flush(submit), for textures that are parts of a shared one (the
    /// pages of an atlas): targetOf(textureKey) names what a batch is drawn
    /// with, and batches that follow each other with the same target go out
    /// as one submission, submit(target, layer, vertices, indices). The order
    /// is the same as without targets. A batch whose target is SKIP is not
    /// drawn (its texture is gone).
    static constexpr uint32_t SKIP = 0xFFFFFFFFu;
    template <typename TargetOf, typename Submit>
    void Flush(TargetOf&& targetOf, Submit&& submit) {
        SortBatches();
        targets_.clear();
        for (int b : order_) targets_.push_back(targetOf(batches_[static_cast<size_t>(b)].textureKey));
        size_t i = 0;
        while (i < order_.size()) {
            const uint32_t target = targets_[i];
            if (target == SKIP) {
                ++i;
                continue;
            }
            size_t end = i + 1;
            while (end < order_.size() && (targets_[end] == target || targets_[end] == SKIP)) ++end;
            const Batch& first = batches_[static_cast<size_t>(order_[i])];
            if (end == i + 1) {
                if (!first.indices.empty())
                    submit(target, first.layer, std::span<const BatchVertex>(first.vertices),
                           std::span<const int>(first.indices));
            } else {
                MergeRun(i, end);
                if (!mergedIndices_.empty())
                    submit(target, first.layer, std::span<const BatchVertex>(mergedVertices_),
                           std::span<const int>(mergedIndices_));
            }
            i = end;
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
    /// Puts the batches order_[begin, end) that are drawn (target not SKIP)
    /// together in mergedVertices_ and mergedIndices_ (kept from frame to
    /// frame).
    void MergeRun(size_t begin, size_t end);

    std::vector<Batch> batches_;  // the first active_ are in use, in order of creation
    int active_ = 0;
    int last_ = -1;
    std::vector<int> order_;
    std::vector<uint32_t> targets_;  // of order_[i], during a Flush
    std::vector<BatchVertex> mergedVertices_;
    std::vector<int> mergedIndices_;
    // The open Reserve: which batch, and where its vertices and indices start.
    Batch* open_ = nullptr;
    size_t openVertexStart_ = 0, openIndexStart_ = 0;
};

}  // namespace kav
