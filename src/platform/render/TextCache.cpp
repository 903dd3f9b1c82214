/*
 * Finds rendered texts by a 64-bit hash of text and style. The hash alone is not trusted: Find
 * compares the stored text and style too, and a colliding entry counts as a miss, which Insert
 * then replaces.
 */
#include "platform/render/TextCache.h"

#include <cmath>
#include <functional>

namespace kav {

namespace {
void Mix(uint64_t& h, uint64_t v) { h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); }
}  // namespace

// Must use the same fields and rounding as SameLook; sizes 19.8 and 20.2 both count as 20 and
// share an entry.
uint64_t TextCache::Key(std::string_view text, const TextStyle& style) {
    uint64_t h = std::hash<std::string_view>{}(text);
    Mix(h, static_cast<uint64_t>(std::lround(style.size)));
    Mix(h, style.bold ? 1 : 0);
    Mix(h, static_cast<uint64_t>(std::lround(style.outline)));
    Mix(h, static_cast<uint64_t>(style.align));
    Mix(h, static_cast<uint64_t>(std::lround(style.wrapWidth)));
    return h;
}

bool TextCache::SameLook(const TextStyle& a, const TextStyle& b) {
    return std::lround(a.size) == std::lround(b.size) && a.bold == b.bold &&
           std::lround(a.outline) == std::lround(b.outline) && a.align == b.align &&
           std::lround(a.wrapWidth) == std::lround(b.wrapWidth);
}

TextCache::Entry* TextCache::Find(std::string_view text, const TextStyle& style, uint64_t frame) {
    auto it = entries_.find(Key(text, style));
    if (it == entries_.end() || it->second.text != text || !SameLook(it->second.style, style)) return nullptr;
    it->second.lastUsedFrame = frame;
    return &it->second;
}

}  // namespace kav
