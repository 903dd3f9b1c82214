#include "platform/render/GeometryBatcher.h"

#include <algorithm>

namespace kav {

GeometryBatcher::Batch& GeometryBatcher::Find(uint32_t textureKey, int layer) {
    // Consecutive draws mostly share a texture: check the last batch first.
    if (last_ >= 0) {
        Batch& b = batches_[static_cast<size_t>(last_)];
        if (b.textureKey == textureKey && b.layer == layer) return b;
    }
    for (int i = 0; i < active_; ++i) {
        Batch& b = batches_[static_cast<size_t>(i)];
        if (b.textureKey == textureKey && b.layer == layer) {
            last_ = i;
            return b;
        }
    }
    if (active_ == static_cast<int>(batches_.size())) batches_.emplace_back();
    // A batch that held this texture and layer in an earlier frame has the
    // room it needs: taking it back keeps a steady scene from growing a
    // smaller batch's storage whenever the order of first use changes.
    for (size_t i = static_cast<size_t>(active_) + 1; i < batches_.size(); ++i) {
        if (batches_[i].textureKey == textureKey && batches_[i].layer == layer) {
            std::swap(batches_[i], batches_[static_cast<size_t>(active_)]);
            break;
        }
    }
    Batch& b = batches_[static_cast<size_t>(active_)];
    b.textureKey = textureKey;
    b.layer = layer;
    b.vertices.clear();
    b.indices.clear();
    last_ = active_++;
    return b;
}

GeometryBatcher::Slot GeometryBatcher::Reserve(uint32_t textureKey, int layer, int vertexCount, int indexCount) {
    Batch& b = Find(textureKey, layer);
    open_ = &b;
    openVertexStart_ = b.vertices.size();
    openIndexStart_ = b.indices.size();
    b.vertices.resize(openVertexStart_ + static_cast<size_t>(std::max(vertexCount, 0)));
    b.indices.resize(openIndexStart_ + static_cast<size_t>(std::max(indexCount, 0)));
    return {b.vertices.data() + openVertexStart_, b.indices.data() + openIndexStart_};
}

void GeometryBatcher::Commit() {
    if (!open_) return;
    int base = static_cast<int>(openVertexStart_);
    int count = static_cast<int>(open_->vertices.size() - openVertexStart_);
    size_t kept = openIndexStart_;
    for (size_t i = openIndexStart_; i < open_->indices.size(); ++i) {
        int index = open_->indices[i];
        // An index outside the shape's own vertices would draw from another
        // shape of the batch; such a triangle is dropped below.
        open_->indices[i] = (index >= 0 && index < count) ? index + base : -1;
    }
    // Drop whole triangles that had a bad corner.
    for (size_t i = openIndexStart_; i + 2 < open_->indices.size(); i += 3) {
        int* t = &open_->indices[i];
        if (t[0] < 0 || t[1] < 0 || t[2] < 0) continue;
        open_->indices[kept++] = t[0];
        open_->indices[kept++] = t[1];
        open_->indices[kept++] = t[2];
    }
    open_->indices.resize(kept);
    open_ = nullptr;
}

void GeometryBatcher::SortBatches() {
    order_.clear();
    for (int i = 0; i < active_; ++i) order_.push_back(i);
    // Insertion sort: stable, allocates nothing (std::stable_sort takes a
    // buffer every call), and a frame has few batches, mostly in layer order.
    for (size_t i = 1; i < order_.size(); ++i) {
        int moving = order_[i];
        int layer = batches_[static_cast<size_t>(moving)].layer;
        size_t j = i;
        while (j > 0 && batches_[static_cast<size_t>(order_[j - 1])].layer > layer) {
            order_[j] = order_[j - 1];
            --j;
        }
        order_[j] = moving;
    }
}

void GeometryBatcher::MergeRun(size_t begin, size_t end) {
    mergedVertices_.clear();
    mergedIndices_.clear();
    for (size_t k = begin; k < end; ++k) {
        if (targets_[k] == SKIP) continue;
        const Batch& b = batches_[static_cast<size_t>(order_[k])];
        const int base = static_cast<int>(mergedVertices_.size());
        mergedVertices_.insert(mergedVertices_.end(), b.vertices.begin(), b.vertices.end());
        for (int index : b.indices) mergedIndices_.push_back(index + base);
    }
}

void GeometryBatcher::Clear() {
    for (int i = 0; i < active_; ++i) {
        batches_[static_cast<size_t>(i)].vertices.clear();
        batches_[static_cast<size_t>(i)].indices.clear();
    }
    active_ = 0;
    last_ = -1;
    open_ = nullptr;
}

}  // namespace kav
