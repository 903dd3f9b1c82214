#include "platform/render/TextureAtlas.h"

#include <algorithm>
#include <limits>

namespace kav {

namespace {

// Boxes come in whole steps of this many pixels a side, so that a box handed
// back fits the next texture of about its size exactly (texts of one label
// differ by a few pixels) and what is split off stays usable.
constexpr int STEP = 8;

int Steps(int pixels) { return (pixels + STEP - 1) / STEP * STEP; }

}  // namespace

std::optional<TextureAtlas::Box> TextureAtlas::Allocate(int width, int height) {
    if (pageSize_ <= 0 || width <= 0 || height <= 0 || width > pageSize_ || height > pageSize_) return std::nullopt;
    width = std::min(Steps(width), pageSize_);
    height = std::min(Steps(height), pageSize_);
    // A box handed back fills no new space, so it goes before any skyline.
    for (int p = 0; p < PageCount(); ++p)
        if (auto box = FromFreed(p, width, height)) return box;
    for (int p = 0; p < PageCount(); ++p)
        if (auto box = OnSkyline(p, width, height)) return box;
    Page page;
    page.skyline.push_back({0, 0, pageSize_});
    pages_.push_back(std::move(page));
    return OnSkyline(PageCount() - 1, width, height);
}

std::optional<TextureAtlas::Box> TextureAtlas::FromFreed(int pageIndex, int width, int height) {
    Page& page = pages_[static_cast<size_t>(pageIndex)];
    auto best = page.freed.end();
    long bestArea = std::numeric_limits<long>::max();
    for (auto it = page.freed.begin(); it != page.freed.end(); ++it) {
        const long area = static_cast<long>(it->width) * it->height;
        if (it->width >= width && it->height >= height && area < bestArea) {
            best = it;
            bestArea = area;
        }
    }
    if (best == page.freed.end()) return std::nullopt;
    const Rect r = *best;
    page.freed.erase(best);
    // What the box leaves of the rectangle: the strip beside it and the strip
    // under it, cut along the longer leftover so that the bigger piece stays whole.
    const int restW = r.width - width, restH = r.height - height;
    Rect beside{r.x + width, r.y, restW, restW > restH ? r.height : height};
    Rect under{r.x, r.y + height, restW > restH ? width : r.width, restH};
    for (const Rect& piece : {beside, under})
        if (piece.width > 0 && piece.height > 0) page.freed.push_back(piece);
    ++page.boxes;
    return Box{pageIndex, r.x, r.y, width, height};
}

std::optional<TextureAtlas::Box> TextureAtlas::OnSkyline(int pageIndex, int width, int height) {
    Page& page = pages_[static_cast<size_t>(pageIndex)];
    std::vector<Segment>& sky = page.skyline;
    size_t bestIndex = sky.size();
    int bestTop = std::numeric_limits<int>::max(), bestY = 0;
    for (size_t i = 0; i < sky.size(); ++i) {
        if (sky[i].x + width > pageSize_) break;
        // The box rests on the highest segment under its width.
        int y = 0;
        for (size_t j = i; j < sky.size() && sky[j].x < sky[i].x + width; ++j) y = std::max(y, sky[j].y);
        if (y + height <= pageSize_ && y + height < bestTop) {
            bestIndex = i;
            bestTop = y + height;
            bestY = y;
        }
    }
    if (bestIndex == sky.size()) return std::nullopt;
    const int x = sky[bestIndex].x;
    // The skyline over [x, x + width) is now the box's bottom edge.
    std::vector<Segment> next;
    next.reserve(sky.size() + 2);
    for (const Segment& s : sky) {
        const int end = s.x + s.width;
        if (end <= x || s.x >= x + width) {
            next.push_back(s);
            continue;
        }
        if (s.x < x) next.push_back({s.x, s.y, x - s.x});
        if (s.x <= x) next.push_back({x, bestTop, width});
        if (end > x + width) next.push_back({x + width, s.y, end - (x + width)});
    }
    // Neighbours at one height become one segment.
    sky.clear();
    for (const Segment& s : next) {
        if (!sky.empty() && sky.back().y == s.y) sky.back().width += s.width;
        else sky.push_back(s);
    }
    ++page.boxes;
    return Box{pageIndex, x, bestY, width, height};
}

void TextureAtlas::Free(const Box& box) {
    if (box.page < 0 || box.page >= PageCount()) return;
    Page& page = pages_[static_cast<size_t>(box.page)];
    if (--page.boxes <= 0) {  // all back: the page starts over
        page.boxes = 0;
        page.freed.clear();
        page.skyline.assign(1, {0, 0, pageSize_});
        return;
    }
    Rect freed{box.x, box.y, box.width, box.height};
    // Free neighbours that share a whole edge with it become one rectangle.
    for (bool merged = true; merged;) {
        merged = false;
        for (auto it = page.freed.begin(); it != page.freed.end(); ++it) {
            const Rect& o = *it;
            const bool sideBySide = o.y == freed.y && o.height == freed.height &&
                                    (o.x + o.width == freed.x || freed.x + freed.width == o.x);
            const bool stacked = o.x == freed.x && o.width == freed.width &&
                                 (o.y + o.height == freed.y || freed.y + freed.height == o.y);
            if (!sideBySide && !stacked) continue;
            freed = sideBySide ? Rect{std::min(o.x, freed.x), freed.y, o.width + freed.width, freed.height}
                               : Rect{freed.x, std::min(o.y, freed.y), freed.width, o.height + freed.height};
            page.freed.erase(it);
            merged = true;
            break;
        }
    }
    page.freed.push_back(freed);
}

}  // namespace kav
