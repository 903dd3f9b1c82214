/*
 * Keeps texture records in a growing vector, recycles freed slots through a free list and indexes
 * the named ones in a map. A handle matches only while its generation equals the slot's; Add,
 * Remove and Clear raise that number, so handles to earlier contents fail in Get. Add may move the
 * records as the vector grows, so a Record pointer must not be kept across it.
 */
#include "platform/render/TextureStore.h"

#include <utility>

namespace kav {

Texture TextureStore::Add(const std::string& name, int width, int height, void* native, RgbaImage pixels) {
    uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<uint32_t>(records_.size());
        records_.emplace_back();
    }
    Record& r = records_[index];
    r.name = name;
    r.width = width;
    r.height = height;
    r.native = native;
    r.pixels = std::move(pixels);
    r.alive = true;
    r.warnedStale = false;
    // A new slot goes from 0 to 1; removing its texture makes it 2 and the next texture there gets
    // 3.
    ++r.generation;
    if (!name.empty()) byName_[name] = index;
    ++count_;
    return {index, r.generation};
}

TextureStore::Record* TextureStore::Get(Texture t) {
    if (t.index == 0 || t.index >= records_.size()) return nullptr;
    Record& r = records_[t.index];
    return r.alive && r.generation == t.generation ? &r : nullptr;
}

const TextureStore::Record* TextureStore::Get(Texture t) const {
    return const_cast<TextureStore*>(this)->Get(t);
}

TextureStore::Record* TextureStore::Slot(uint32_t index) {
    return index > 0 && index < records_.size() ? &records_[index] : nullptr;
}

Texture TextureStore::Find(std::string_view name) const {
    auto it = byName_.find(name);
    if (it == byName_.end()) return {};
    return {it->second, records_[it->second].generation};
}

void* TextureStore::Remove(Texture t) {
    Record* r = Get(t);
    if (!r) return nullptr;
    void* native = r->native;
    if (!r->name.empty()) byName_.erase(r->name);
    r->name.clear();
    r->native = nullptr;
    r->pixels = RgbaImage();
    r->alive = false;
    // Bumped here too, so that the stale handle also misses a slot that is
    // not reused yet.
    ++r->generation;
    free_.push_back(t.index);
    --count_;
    return native;
}

void TextureStore::Clear() {
    // Slot 0 is left out because it must never be handed out. Dead slots are skipped since they
    // are in free_ already: a second entry would give one slot to two textures.
    for (size_t i = 1; i < records_.size(); ++i) {
        Record& r = records_[i];
        if (!r.alive) continue;
        r.alive = false;
        r.native = nullptr;
        r.pixels = RgbaImage();
        r.name.clear();
        ++r.generation;
        free_.push_back(static_cast<uint32_t>(i));
    }
    byName_.clear();
    count_ = 0;
}

}  // namespace kav
