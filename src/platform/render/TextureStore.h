#pragma once
// The textures of one render back end: a slot per texture, found by handle
// or by name. It keeps each texture's size, name, the back end's own object
// and, when the back end keeps them, its pixels. Used by RenderBackend only.

#include "platform/render/RgbaImage.h"
#include "platform/render/Texture.h"
#include "platform/render/TextureAtlas.h"
#include "platform/render/UvRect.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace kav {

class TextureStore {
public:
    struct Record {
        std::string name;  // empty: not found by name
        int width = 0, height = 0;
        void* native = nullptr;  // the back end's texture (SDL_Texture*); null in headless and when packed
        // A packed texture lives in a box of an atlas page: `region` is its
        // part of the page in the page's texture coordinates.
        bool packed = false;
        TextureAtlas::Box box;
        UvRect region;
        RgbaImage pixels;        // kept by back ends that keep pixels; else empty
        uint32_t generation = 0;
        bool alive = false;
        bool warnedStale = false;
    };

    /// Takes a new slot; a non-empty `name` must not be in use (Find first).
    Texture Add(const std::string& name, int width, int height, void* native, RgbaImage pixels);
    /// The live record of `t`, or null when `t` is none, stale or unknown.
    Record* Get(Texture t);
    const Record* Get(Texture t) const;
    /// The slot record even when stale (for warn-once bookkeeping); null when out of range.
    Record* Slot(uint32_t index);
    Texture Find(std::string_view name) const;
    /// Frees the slot; returns its native object for the back end to destroy.
    void* Remove(Texture t);
    /// Every live record, for shutdown and statistics.
    template <typename F>
    void ForEachAlive(F&& f) {
        for (size_t i = 1; i < records_.size(); ++i)
            if (records_[i].alive) f(records_[i]);
    }
    /// Frees every slot (after the back end destroyed the native objects);
    /// all handles read as gone.
    void Clear();
    int Count() const { return count_; }

private:
    std::vector<Record> records_ = std::vector<Record>(1);  // slot 0 is "no texture"
    std::vector<uint32_t> free_;
    std::map<std::string, uint32_t, std::less<>> byName_;
    int count_ = 0;
};

}  // namespace kav
