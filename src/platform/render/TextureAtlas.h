#pragma once
// Where small textures live inside the shared pages of a render back end:
// square pages of one size, filled from the top down along a skyline (each
// box goes where it leaves the lowest top edge). Only the bookkeeping: which
// page and box a texture gets, and boxes handed back for reuse.
// RenderBackend owns the pages' pixels.
//
// A box holds its texture and a border of gutter pixels around it (the
// caller asks for the size with the border); boxes are rounded up to whole
// steps of 8 pixels. Boxes handed back are kept as free rectangles of their
// page (neighbours sharing an edge joined) and reused first (best fit, the
// rest split off), so texts that come and go do not fill a page; a page whose
// boxes are all back is empty again. Used by RenderBackend only.

#include <optional>
#include <vector>

namespace kav {

class TextureAtlas {
public:
    struct Box {
        int page = -1;
        int x = 0, y = 0;  // top-left corner in the page, pixels
        int width = 0, height = 0;
    };

    /// Pages of `pageSize` x `pageSize` pixels; 0 packs nothing.
    explicit TextureAtlas(int pageSize = 0) : pageSize_(pageSize) {}
    int PageSize() const { return pageSize_; }

    /// A free box of at least width x height pixels: on a page already in
    /// use when one has room, else on a new page (page == PageCount() before
    /// the call). None when the box is bigger than a page or nothing packs.
    std::optional<Box> Allocate(int width, int height);
    /// Hands a box from Allocate back.
    void Free(const Box& box);
    int PageCount() const { return static_cast<int>(pages_.size()); }
    /// Forgets every page and box.
    void Clear() { pages_.clear(); }

private:
    struct Rect {
        int x, y, width, height;
    };
    struct Segment {  // the skyline over [x, x + width) is at y
        int x, y, width;
    };
    struct Page {
        std::vector<Segment> skyline;
        std::vector<Rect> freed;
        int boxes = 0;  // handed out and not back
    };
    std::optional<Box> FromFreed(int pageIndex, int width, int height);
    std::optional<Box> OnSkyline(int pageIndex, int width, int height);

    int pageSize_;
    std::vector<Page> pages_;
};

}  // namespace kav
