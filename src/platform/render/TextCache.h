#pragma once
// The textures of texts drawn recently, by (text, style), so a label that
// shows the same words every frame renders them once. Entries not drawn for a
// while are dropped (RenderBackend evicts them), so changing texts such as a
// clock do not pile up. Used by RenderBackend only.

#include "platform/engine/Math.h"
#include "platform/render/Texture.h"
#include "platform/render/TextStyle.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

namespace kav {

class TextCache {
public:
    struct Entry {
        std::string text;
        TextStyle style;
        Texture fill;
        Texture outline;  // none without an outline
        Vector2 size;     // pixels
        uint64_t lastUsedFrame = 0;
    };

    /// The entry for this text and style, marked used in `frame`; null if none.
    Entry* Find(std::string_view text, const TextStyle& style, uint64_t frame);
    /// A new entry for this text and style (the caller fills in the textures).
    /// An older entry under the same key is handed to `drop` first.
    template <typename Drop>
    Entry& Insert(std::string_view text, const TextStyle& style, uint64_t frame, Drop&& drop) {
        uint64_t key = Key(text, style);
        auto it = entries_.find(key);
        if (it != entries_.end()) {
            drop(it->second);
            entries_.erase(it);
        }
        Entry& e = entries_[key];
        e.text = std::string(text);
        e.style = style;
        e.lastUsedFrame = frame;
        return e;
    }
    /// Hands every entry last used before `frame` to `drop` and forgets it.
    template <typename Drop>
    void EvictUnusedSince(uint64_t frame, Drop&& drop) {
        for (auto it = entries_.begin(); it != entries_.end();) {
            if (it->second.lastUsedFrame < frame) {
                drop(it->second);
                it = entries_.erase(it);
            } else {
                ++it;
            }
        }
    }
    template <typename Drop>
    void Clear(Drop&& drop) {
        for (auto& [key, e] : entries_) drop(e);
        entries_.clear();
    }
    size_t Count() const { return entries_.size(); }

private:
    static uint64_t Key(std::string_view text, const TextStyle& style);
    static bool SameLook(const TextStyle& a, const TextStyle& b);

    std::unordered_map<uint64_t, Entry> entries_;
};

}  // namespace kav
