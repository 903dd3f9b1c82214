/*
 * Turns quads, circles, polygons, meshes and texts into coloured triangles, gathers them in a
 * batcher and passes them to the native hooks when the frame ends. A draw first goes through
 * AcceptDraw, which picks the batch key and the texture region; its vertices are then cut to the
 * clip rectangle if one is set, flipped to y down and stored. Keys become native textures only at
 * the flush. Small textures share atlas pages, together with a white texel for untextured shapes,
 * and the rest get native textures of their own. Texts are rendered once into cached textures and
 * drawn as quads. Drawing counts only between BeginFrame and EndFrame.
 */
#include "platform/render/RenderBackend.h"

#include "platform/base/Log.h"
#include "platform/render/ImageFile.h"
#include "platform/render/PolygonClipper.h"
#include "platform/render/TextRenderer.h"

#include <algorithm>
#include <cmath>

namespace kav {

namespace {

// Text textures not drawn for this many frames are dropped; a sweep runs
// every TEXT_SWEEP_PERIOD frames.
constexpr uint64_t TEXT_IDLE_FRAMES = 300;
constexpr uint64_t TEXT_SWEEP_PERIOD = 60;

// Pixels around every packed texture, copied from its edge, so that a
// filtered sample at the texture's edge reads its own colour and never a
// neighbour's.
constexpr int GUTTER = 2;

// `image` with a GUTTER-wide border repeating its edge pixels.
void Pad(const RgbaImage& image, RgbaImage& out) {
    // A 3x2 image becomes 7x6. `out` is a scratch image kept between calls and made anew only when
    // the size differs; each of its pixels is overwritten below.
    const int w = image.width + 2 * GUTTER, h = image.height + 2 * GUTTER;
    if (out.width != w || out.height != h) out = RgbaImage(w, h);
    for (int y = 0; y < h; ++y) {
        // Clamping repeats the edge: rows 0, 1 and 2 of the result all read source row 0. The
        // image must not be empty, which CreateTexture checks before packing.
        const int sy = std::clamp(y - GUTTER, 0, image.height - 1);
        for (int x = 0; x < w; ++x) {
            const int sx = std::clamp(x - GUTTER, 0, image.width - 1);
            const size_t from = (static_cast<size_t>(sy) * static_cast<size_t>(image.width) + static_cast<size_t>(sx)) * 4;
            const size_t to = (static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4;
            std::copy_n(image.pixels.begin() + static_cast<long>(from), 4, out.pixels.begin() + static_cast<long>(to));
        }
    }
}

uint8_t ToByte(float c) { return static_cast<uint8_t>(std::lround(Mathf::Clamp01(c) * 255.f)); }

}  // namespace

RenderBackend::RenderBackend() = default;
// Defined here, where TextRenderer is a complete type, as the unique_ptr holding it needs for
// destruction.
RenderBackend::~RenderBackend() = default;

// Made on first use, and again on the first use after DestroyAllTextures.
TextRenderer& RenderBackend::Text() {
    if (!text_) text_ = std::make_unique<TextRenderer>();
    return *text_;
}

// The height flips y as shapes are added, so a change during a frame affects only the shapes drawn
// after it.
void RenderBackend::SetPixelSize(int width, int height) {
    pixelWidth_ = width;
    pixelHeight_ = height;
}

void RenderBackend::SetAtlasPageSize(int size) {
    // Boxes already handed out and pages already created are tied to the old size, so it can't
    // change under them.
    if (!pages_.empty()) {
        Log::Warn("The atlas page size is set once, before any texture is packed; kept at {}", atlas_.PageSize());
        return;
    }
    // A size of 0 turns the atlas off: Pack then refuses each image and textures get natives of
    // their own.
    atlas_ = TextureAtlas(std::max(0, size));
}

bool RenderBackend::EnsureFirstPage() {
    if (hasWhite_) return true;
    if (atlas_.PageSize() <= 0 || pageFailed_) return false;
    RgbaImage white(1, 1);
    std::fill(white.pixels.begin(), white.pixels.end(), uint8_t{255});
    TextureAtlas::Box box;
    UvRect region;
    // Set before the call because Pack calls back into this method; without it the two would
    // recurse without end. It is taken back on failure.
    hasWhite_ = true;  // (Pack asks for the first page too)
    if (!Pack(white, box, region)) {
        hasWhite_ = false;
        return false;
    }
    // Every corner of an untextured shape samples the middle of the texel.
    const float size = static_cast<float>(atlas_.PageSize());
    // The region has no width or height, so texture coordinates have no effect. With the box at
    // (0, 0) on a 1024 page the point is 2.5 / 1024 on both axes.
    whiteRegion_ = {(static_cast<float>(box.x + GUTTER) + 0.5f) / size, (static_cast<float>(box.y + GUTTER) + 0.5f) / size, 0, 0};
    return true;
}

bool RenderBackend::Pack(const RgbaImage& image, TextureAtlas::Box& box, UvRect& region) {
    // False means the image has no place in the atlas, and the caller falls back to a native
    // texture. `box` and `region` are written only on success.
    if (atlas_.PageSize() <= 0 || pageFailed_ || image.width > MAX_PACKED || image.height > MAX_PACKED) return false;
    // The white texel goes first, so that it is on the first page.
    if (!EnsureFirstPage()) return false;
    // The box includes the border on both sides: a 32x32 image takes 36x36.
    std::optional<TextureAtlas::Box> placed = atlas_.Allocate(image.width + 2 * GUTTER, image.height + 2 * GUTTER);
    if (!placed) return false;
    // A page number just past the end means the atlas has opened a new page, so its native texture
    // must be created and pushed at that same index.
    if (placed->page == static_cast<int>(pages_.size())) {
        void* page = nullptr;
        if (!CreatePageNative(atlas_.PageSize(), page)) {
            atlas_.Free(*placed);
            // Stays set until DestroyAllTextures. Textures on the pages made earlier go on
            // working.
            pageFailed_ = true;  // no more tries: textures get textures of their own
            return false;
        }
        pages_.push_back(page);
    }
    Pad(image, scratchPadded_);
    if (!UploadToPage(pages_[static_cast<size_t>(placed->page)], placed->x, placed->y, scratchPadded_)) {
        atlas_.Free(*placed);
        return false;
    }
    box = *placed;
    const float size = static_cast<float>(atlas_.PageSize());
    // The region leaves the border out: a 32 wide image with its box at x = 100 on a 1024 page
    // starts at 102 / 1024 and is 32 / 1024 wide.
    region = {static_cast<float>(box.x + GUTTER) / size, static_cast<float>(box.y + GUTTER) / size,
              static_cast<float>(image.width) / size, static_cast<float>(image.height) / size};
    return true;
}

uint32_t RenderBackend::TargetOf(uint32_t key) {
    // Asked at the flush, not at the draw. Textures on the same page give the same target although
    // their keys differ, which is what lets them share a batch.
    if (key == 0) return 0;
    if (key == WHITE_KEY) return PAGE_TARGET;  // the white texel is on page 0
    const TextureStore::Record* r = textures_.Slot(key);
    if (!r || !r->alive) return GeometryBatcher::SKIP;  // destroyed after it was drawn this frame
    return r->packed ? PAGE_TARGET + static_cast<uint32_t>(r->box.page) : key;
}

void* RenderBackend::NativeOf(uint32_t target) {
    if (target == 0) return nullptr;
    // Targets from PAGE_TARGET up index the pages. Below that the target is a slot number, read
    // without a check because TargetOf has just found the texture alive.
    if (target >= PAGE_TARGET) return pages_[target - PAGE_TARGET];
    return textures_.Slot(target)->native;
}

// ---- frame ----

void RenderBackend::BeginFrame(Color clear) {
    if (inFrame_) {
        Log::Warn("RenderBackend::BeginFrame called twice without EndFrame; the first frame's drawing is dropped");
        batcher_.Clear();
    }
    inFrame_ = true;
    // A clip rectangle left set in the last frame does not carry over.
    clipping_ = false;
    stats_ = DrawStats{};
    ClearTarget(clear);
}

void RenderBackend::FlushBatches() {
    // The first function resolves keys to targets; the second submits one finished run and counts
    // it.
    batcher_.Flush([this](uint32_t key) { return TargetOf(key); },
                   [this](uint32_t target, int, std::span<const BatchVertex> vertices, std::span<const int> indices) {
        Submit(NativeOf(target), vertices, indices);
        ++stats_.flushes;
        stats_.vertices += static_cast<int>(vertices.size());
        stats_.triangles += static_cast<int>(indices.size() / 3);
    });
}

void RenderBackend::EndFrame() {
    if (!inFrame_) {
        Log::Warn("RenderBackend::EndFrame without BeginFrame; ignored");
        return;
    }
    // The order matters: the flush must submit the triangles before Present shows them, and it
    // still adds to stats_, so lastStats_ is copied after it.
    FlushBatches();
    Present();
    inFrame_ = false;
    lastStats_ = stats_;
    ++frame_;
    // The second condition keeps the unsigned subtraction from wrapping in the first 300 frames.
    // At frame 360 the limit passed on is 60. The sweep follows the flush, so no texture is
    // destroyed while this frame's triangles still need it.
    if (frame_ % TEXT_SWEEP_PERIOD == 0 && frame_ > TEXT_IDLE_FRAMES) {
        textCache_.EvictUnusedSince(frame_ - TEXT_IDLE_FRAMES, [this](TextCache::Entry& e) {
            DestroyTexture(e.fill);
            DestroyTexture(e.outline);
        });
    }
}

// ---- textures ----

Texture RenderBackend::CreateTexture(const std::string& name, const RgbaImage& image) {
    // Pad copies by width and height, so the bytes must match them: 16x8 needs 512. A mismatch
    // would read past the pixels.
    if (image.Empty() || image.pixels.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4) {
        Log::Error("Texture '{}': image {}x{} with {} bytes is not a picture; not created", name, image.width,
                   image.height, image.pixels.size());
        return {};
    }
    // A known name has its picture replaced in place, so handles already given out stay valid and
    // show the new one. An unnamed image makes a new texture each time.
    if (!name.empty()) {
        Texture existing = textures_.Find(name);
        if (TextureStore::Record* r = textures_.Get(existing)) {
            if (r->packed) {
                const bool sameBox = r->width == image.width && r->height == image.height;
                // The same size fits the same box, so the region stays and only the pixels are
                // sent again.
                if (sameBox) {
                    Pad(image, scratchPadded_);
                    if (!UploadToPage(pages_[static_cast<size_t>(r->box.page)], r->box.x, r->box.y, scratchPadded_))
                        return existing;
                } else {
                    // A new size needs a new box, or a texture of its own; the
                    // old box is given up only once the new pixels have a place.
                    TextureAtlas::Box box;
                    UvRect region;
                    void* native = nullptr;
                    // Pack changes the atlas and the pages but not textures_, so `r` still points
                    // at the record afterwards.
                    if (Pack(image, box, region)) {
                        atlas_.Free(r->box);
                        r->box = box;
                        r->region = region;
                    } else if (CreateNative(image, native)) {
                        // Too big for the atlas now, or no room: the texture leaves its page and
                        // owns a native from here on.
                        atlas_.Free(r->box);
                        r->packed = false;
                        r->native = native;
                    } else {
                        // Neither way worked; the record is untouched and the old picture goes on
                        // being drawn.
                        return existing;
                    }
                }
            } else if (!ReplaceNative(r->native, image)) {
                return existing;
            }
            // Reached only when the new pixels have a place. The failures above returned earlier,
            // so size and kept pixels match what is drawn.
            r->width = image.width;
            r->height = image.height;
            if (KeepsPixels()) r->pixels = image;
            ++stats_.textureUploads;
            return existing;
        }
    }
    TextureAtlas::Box box;
    UvRect region;
    if (Pack(image, box, region)) {
        ++stats_.textureUploads;
        // Added without a native, because its pixels live on a page. The record then owns the box,
        // and `packed` tells DestroyTexture to give it back.
        Texture t = textures_.Add(name, image.width, image.height, nullptr, KeepsPixels() ? image : RgbaImage());
        TextureStore::Record* r = textures_.Get(t);
        r->packed = true;
        r->box = box;
        r->region = region;
        return t;
    }
    void* native = nullptr;
    if (!CreateNative(image, native)) {
        Log::Error("Texture '{}' ({}x{}) could not be created", name, image.width, image.height);
        return {};
    }
    ++stats_.textureUploads;
    return textures_.Add(name, image.width, image.height, native, KeepsPixels() ? image : RgbaImage());
}

Texture RenderBackend::LoadTexture(const std::string& path) {
    // The path serves as the texture's name, so a second load returns the first handle without
    // reading the file. A failed load stores nothing here, and the next call tries again.
    Texture cached = FindTexture(path);
    if (IsValid(cached)) return cached;
    std::optional<RgbaImage> image = ImageFile::Load(path);
    if (!image) return {};
    return CreateTexture(path, *image);
}

void RenderBackend::DestroyTexture(Texture texture) {
    if (texture.IsNone()) return;
    TextureStore::Record* r = textures_.Get(texture);
    if (!r) return;
    // A packed texture owns a box but no native, so for it nothing is left to destroy after
    // Remove. The page itself stays for its other textures.
    if (r->packed) atlas_.Free(r->box);
    r->packed = false;
    void* native = textures_.Remove(texture);
    if (native) DestroyNative(native);
}

void RenderBackend::DestroyAllTextures() {
    // The callback does nothing because the loop below releases the natives of all textures, those
    // of texts included.
    textCache_.Clear([](TextCache::Entry&) {});
    textures_.ForEachAlive([this](TextureStore::Record& r) {
        if (r.native) DestroyNative(r.native);
        r.native = nullptr;
    });
    textures_.Clear();
    for (void* page : pages_) DestroyNative(page);
    pages_.clear();
    atlas_.Clear();
    // The white texel went with its page; the next untextured draw or packed texture makes it
    // again on a new first page.
    hasWhite_ = false;
    pageFailed_ = false;
    batcher_.Clear();
    // Ends a frame in progress: its triangles are dropped, and further draws are ignored until
    // BeginFrame.
    inFrame_ = false;
    text_.reset();
}

int RenderBackend::TextureWidth(Texture texture) const {
    const TextureStore::Record* r = textures_.Get(texture);
    return r ? r->width : 0;
}

int RenderBackend::TextureHeight(Texture texture) const {
    const TextureStore::Record* r = textures_.Get(texture);
    return r ? r->height : 0;
}

const RgbaImage* RenderBackend::TexturePixels(Texture texture) const {
    const TextureStore::Record* r = textures_.Get(texture);
    // Null for a texture that is gone, and also when the backend does not keep pixels.
    return r && !r->pixels.Empty() ? &r->pixels : nullptr;
}

// ---- drawing ----

bool RenderBackend::AcceptDraw(Texture texture, uint32_t& key) {
    // A draw outside a frame is ignored without being counted; inside one it counts even if it is
    // refused below or turns out empty.
    if (!inFrame_) return false;
    ++stats_.drawCalls;
    key = 0;
    // region_ serves the vertices written next, so it is reset here lest the previous texture's
    // region be applied to this shape.
    region_ = {};
    if (texture.IsNone()) {
        // Taking the white texel from page 0 lets plain shapes share a batch with packed textures.
        // Without an atlas the key stays 0, which means no texture.
        if (atlas_.PageSize() > 0 && EnsureFirstPage()) {
            key = WHITE_KEY;
            region_ = whiteRegion_;
        }
        return true;
    }
    if (const TextureStore::Record* r = textures_.Get(texture)) {
        key = texture.index;
        if (r->packed) region_ = r->region;
        return true;
    }
    // The slot is found by index alone, though the handle no longer matches. The flag on it limits
    // the warning to one, even when the draw is repeated each frame.
    if (TextureStore::Record* slot = textures_.Slot(texture.index); slot && !slot->warnedStale) {
        slot->warnedStale = true;
        Log::Warn("Drawing with texture {} that is gone; not drawn", texture.index);
    }
    return false;
}

void RenderBackend::DrawGeometry(Texture texture, std::span<const Vertex> vertices, std::span<const int> indices, int layer) {
    uint32_t key;
    if (!AcceptDraw(texture, key) || vertices.empty() || indices.size() < 3) return;
    if (clipping_) {
        // A mesh need not be convex, but the clipper needs convex input, so each triangle is cut
        // separately.
        for (size_t i = 0; i + 2 < indices.size(); i += 3) {
            const Vertex tri[3] = {vertices[static_cast<size_t>(indices[i])], vertices[static_cast<size_t>(indices[i + 1])],
                                   vertices[static_cast<size_t>(indices[i + 2])]};
            AddClippedPolygon(key, layer, tri);
        }
        return;
    }
    // Indices beyond the last full triangle are left out: 7 / 3 * 3 = 6.
    auto slot = batcher_.Reserve(key, layer, static_cast<int>(vertices.size()), static_cast<int>(indices.size() / 3 * 3));
    float h = static_cast<float>(pixelHeight_);
    for (size_t i = 0; i < vertices.size(); ++i) {
        const Vertex& v = vertices[i];
        // Positions come with y up and are stored with y down: at a height of 720, y = 100 becomes
        // 620.
        slot.vertices[i] = {v.position.x, h - v.position.y, ToByte(v.color.r), ToByte(v.color.g),
                            ToByte(v.color.b), ToByte(v.color.a), MapU(v.uv.x), MapV(v.uv.y)};
    }
    std::copy(indices.begin(), indices.begin() + static_cast<long>(indices.size() / 3 * 3), slot.indices);
    batcher_.Commit();
}

// One quad covering local x0..x1 (in units of the quad's width, -0.5..0.5)
// and its full height.
void RenderBackend::AddQuadPart(uint32_t key, int layer, Vector2 centre, Vector2 size, float cosA, float sinA,
                                float x0, float x1, float u0, float u1, float v0, float v1, Color color) {
    // The corners go round the quad in order, which the clipper needs as well as the two triangles
    // below.
    const float lx[4] = {x0, x1, x1, x0};
    const float ly[4] = {0.5f, 0.5f, -0.5f, -0.5f};  // top-left, top-right, bottom-right, bottom-left
    // Texture coordinates stay inside the texture: SDL refuses a whole batch
    // when one of them lies outside it, even by a rounding error.
    u0 = Mathf::Clamp01(u0), u1 = Mathf::Clamp01(u1), v0 = Mathf::Clamp01(v0), v1 = Mathf::Clamp01(v1);
    const float us[4] = {u0, u1, u1, u0};
    const float vs[4] = {v0, v0, v1, v1};
    // Cutting happens with y still up, the space of the clip rectangle; AddClippedPolygon does the
    // flip.
    if (clipping_) {
        Vertex corners[4];
        for (int i = 0; i < 4; ++i) {
            float px = lx[i] * size.x, py = ly[i] * size.y;
            corners[i] = {{centre.x + px * cosA - py * sinA, centre.y + px * sinA + py * cosA}, color, {us[i], vs[i]}};
        }
        AddClippedPolygon(key, layer, corners);
        return;
    }
    auto slot = batcher_.Reserve(key, layer, 4, 6);
    float h = static_cast<float>(pixelHeight_);
    uint8_t r = ToByte(color.r), g = ToByte(color.g), b = ToByte(color.b), a = ToByte(color.a);
    for (int i = 0; i < 4; ++i) {
        float px = lx[i] * size.x, py = ly[i] * size.y;
        float x = centre.x + px * cosA - py * sinA;
        float y = centre.y + px * sinA + py * cosA;
        slot.vertices[i] = {x, h - y, r, g, b, a, MapU(us[i]), MapV(vs[i])};
    }
    // Two triangles along the diagonal from corner 0 to corner 2. Indices count from this
    // reservation's first vertex, not from the start of the batch.
    const int quad[6] = {0, 1, 2, 0, 2, 3};
    std::copy(quad, quad + 6, slot.indices);
    batcher_.Commit();
}

void RenderBackend::AddClippedPolygon(uint32_t key, int layer, std::span<const Vertex> corners) {
    Vertex cut[PolygonClipper::MAX_OUTPUT];
    const int n = PolygonClipper::Clip(corners, clip_, cut);
    if (n < 3) return;
    // The cut shape is convex, so a fan from corner 0 fills it: 6 corners make 4 triangles, or 12
    // indices.
    auto slot = batcher_.Reserve(key, layer, n, (n - 2) * 3);
    float h = static_cast<float>(pixelHeight_);
    for (int i = 0; i < n; ++i) {
        const Vertex& v = cut[i];
        slot.vertices[i] = {v.position.x, h - v.position.y, ToByte(v.color.r), ToByte(v.color.g),
                            ToByte(v.color.b), ToByte(v.color.a), MapU(v.uv.x), MapV(v.uv.y)};
    }
    for (int i = 0; i < n - 2; ++i) {
        slot.indices[i * 3] = 0;
        slot.indices[i * 3 + 1] = i + 1;
        slot.indices[i * 3 + 2] = i + 2;
    }
    batcher_.Commit();
}

void RenderBackend::SetClipRect(const ClipRect& rect) {
    // Clipping is applied as shapes are added, so a new rectangle leaves those already in the
    // batcher alone and needs no flush.
    clip_ = rect;
    clipping_ = true;
}

void RenderBackend::ClearClipRect() { clipping_ = false; }

void RenderBackend::DrawQuad(Texture texture, Vector2 centre, Vector2 size, float rotationDegrees, Color color,
                             UvRect uv, int layer) {
    uint32_t key;
    if (!AcceptDraw(texture, key)) return;
    float cosA = std::cos(rotationDegrees * DEG2RAD), sinA = std::sin(rotationDegrees * DEG2RAD);
    float v0 = uv.v, v1 = uv.v + uv.height;
    // Textures clamp at their edges, so a part that runs past the right edge
    // is drawn as two quads: up to the edge, and on from the left edge.
    float u0 = uv.u - std::floor(uv.u);
    // u0 is now within 0..1: both 2.75 and -0.25 become 0.75, so a scrolling offset may grow or
    // run backwards freely.
    float u1 = u0 + uv.width;
    // The small tolerance keeps a rounding error at the right edge from producing a sliver of a
    // second quad.
    if (uv.width > 0 && uv.width <= 1 && u1 > 1.0001f) {
        // With u0 = 0.75 and a width of 0.5, the split is -0.5 + 0.25 / 0.5 = 0: the left half
        // shows 0.75..1 and the right half 0..0.25.
        float split = -0.5f + (1.f - u0) / uv.width;
        AddQuadPart(key, layer, centre, size, cosA, sinA, -0.5f, split, u0, 1.f, v0, v1, color);
        AddQuadPart(key, layer, centre, size, cosA, sinA, split, 0.5f, 0.f, u1 - 1.f, v0, v1, color);
        return;
    }
    // A negative width mirrors the picture and must keep its own u: from 1 with width -1 it runs 1
    // to 0, while the wrapped start would be 0. Widths above 1 are not repeated either;
    // AddQuadPart clamps them.
    if (uv.width > 0 && uv.width <= 1)
        AddQuadPart(key, layer, centre, size, cosA, sinA, -0.5f, 0.5f, u0, u1, v0, v1, color);
    else
        AddQuadPart(key, layer, centre, size, cosA, sinA, -0.5f, 0.5f, uv.u, uv.u + uv.width, v0, v1, color);
}

void RenderBackend::DrawCircle(Vector2 centre, float radius, Color color, int layer, int segments, Texture texture) {
    uint32_t key;
    if (!AcceptDraw(texture, key) || radius <= 0) return;
    // Larger circles get more segments: radius 40 gives 20 + 12 = 32, and from radius 232 on it
    // stays at 128.
    if (segments <= 0) segments = std::clamp(static_cast<int>(radius * 0.5f) + 12, 12, 128);
    segments = std::clamp(segments, 3, 1024);
    if (clipping_) {
        // A fan from the centre: every triangle is cut on its own.
        for (int i = 0; i < segments; ++i) {
            float a0 = 2 * PI * static_cast<float>(i) / static_cast<float>(segments);
            float a1 = 2 * PI * static_cast<float>(i + 1) / static_cast<float>(segments);
            const Vertex tri[3] = {
                {centre, color, {0.5f, 0.5f}},
                {{centre.x + std::cos(a0) * radius, centre.y + std::sin(a0) * radius}, color,
                 {0.5f + 0.5f * std::cos(a0), 0.5f - 0.5f * std::sin(a0)}},
                {{centre.x + std::cos(a1) * radius, centre.y + std::sin(a1) * radius}, color,
                 {0.5f + 0.5f * std::cos(a1), 0.5f - 0.5f * std::sin(a1)}}};
            AddClippedPolygon(key, layer, tri);
        }
        return;
    }
    // One vertex for the centre and one for each segment on the rim, shared by neighbouring
    // triangles.
    auto slot = batcher_.Reserve(key, layer, segments + 1, segments * 3);
    float h = static_cast<float>(pixelHeight_);
    uint8_t r = ToByte(color.r), g = ToByte(color.g), b = ToByte(color.b), a = ToByte(color.a);
    slot.vertices[0] = {centre.x, h - centre.y, r, g, b, a, MapU(0.5f), MapV(0.5f)};
    for (int i = 0; i < segments; ++i) {
        float angle = 2 * PI * static_cast<float>(i) / static_cast<float>(segments);
        float cx = std::cos(angle), sy = std::sin(angle);
        slot.vertices[i + 1] = {centre.x + cx * radius, h - (centre.y + sy * radius), r, g, b, a,
                                MapU(0.5f + 0.5f * cx), MapV(0.5f - 0.5f * sy)};
        slot.indices[i * 3] = 0;
        slot.indices[i * 3 + 1] = i + 1;
        // The remainder closes the circle: with 32 segments the last triangle (i = 31) ends at
        // vertex 1, the first on the rim.
        slot.indices[i * 3 + 2] = (i + 1) % segments + 1;
    }
    batcher_.Commit();
}

void RenderBackend::DrawPolygon(std::span<const Vector2> points, Color color, int layer) {
    uint32_t key;
    if (!AcceptDraw({}, key) || points.size() < 3) return;
    int n = static_cast<int>(points.size());
    if (clipping_) {
        // Both this path and the one below fan out from points[0], which fills the outline
        // correctly only for a convex polygon.
        for (int i = 1; i + 1 < n; ++i) {
            const Vertex tri[3] = {{points[0], color, {}}, {points[static_cast<size_t>(i)], color, {}},
                                   {points[static_cast<size_t>(i + 1)], color, {}}};
            AddClippedPolygon(key, layer, tri);
        }
        return;
    }
    auto slot = batcher_.Reserve(key, layer, n, (n - 2) * 3);
    float h = static_cast<float>(pixelHeight_);
    uint8_t r = ToByte(color.r), g = ToByte(color.g), b = ToByte(color.b), a = ToByte(color.a);
    for (int i = 0; i < n; ++i)
        slot.vertices[i] = {points[static_cast<size_t>(i)].x, h - points[static_cast<size_t>(i)].y, r, g, b, a, MapU(0), MapV(0)};
    for (int i = 0; i < n - 2; ++i) {
        slot.indices[i * 3] = 0;
        slot.indices[i * 3 + 1] = i + 1;
        slot.indices[i * 3 + 2] = i + 2;
    }
    batcher_.Commit();
}

void RenderBackend::DrawLine(Vector2 from, Vector2 to, float width, Color color, int layer) {
    Vector2 d = to - from;
    float length = d.Magnitude();
    // Two equal points give no direction, so nothing is drawn.
    if (length <= 0) return;
    float angle = std::atan2(d.y, d.x) * RAD2DEG;
    DrawQuad({}, (from + to) * 0.5f, {length, width}, angle, color, {}, layer);
}

void RenderBackend::DrawRect(Vector2 bottomLeft, Vector2 size, Color color, int layer) {
    DrawQuad({}, bottomLeft + size * 0.5f, size, 0, color, {}, layer);
}

void RenderBackend::DrawRectOutline(Vector2 bottomLeft, Vector2 size, float width, Color color, int layer) {
    // Limited to half the shorter side, so that opposite strips never overlap: 100x40 with width
    // 30 gets 20, and the side strips shrink to height 0.
    width = std::min({width, size.x * 0.5f, size.y * 0.5f});
    if (width <= 0) return;
    DrawRect(bottomLeft, {size.x, width}, color, layer);
    DrawRect({bottomLeft.x, bottomLeft.y + size.y - width}, {size.x, width}, color, layer);
    // The side strips leave out the corners, already covered by the top and bottom ones; otherwise
    // a translucent colour would show darker there.
    DrawRect({bottomLeft.x, bottomLeft.y + width}, {width, size.y - 2 * width}, color, layer);
    DrawRect({bottomLeft.x + size.x - width, bottomLeft.y + width}, {width, size.y - 2 * width}, color, layer);
}

// ---- text ----

Vector2 RenderBackend::MeasureText(std::string_view text, const TextStyle& style) {
    // A text already cached answers from its entry; otherwise it is only measured, with no texture
    // made and nothing stored.
    if (TextCache::Entry* e = textCache_.Find(text, style, frame_)) return e->size;
    return Text().Measure(text, style);
}

Vector2 RenderBackend::DrawText(std::string_view text, const TextStyle& style, Vector2 position, Color color,
                                Vector2 pivot, float rotationDegrees, int layer) {
    return DrawTextScaled(text, style, position, 1.f, color, pivot, rotationDegrees, layer);
}

Vector2 RenderBackend::DrawTextScaled(std::string_view text, const TextStyle& style, Vector2 position, float scale,
                                      Color color, Vector2 pivot, float rotationDegrees, int layer) {
    if (!inFrame_) return {};
    // Written this way round so that a NaN scale is refused too.
    if (!(scale > 0)) return {};
    ++stats_.textDraws;
    // A backend that draws no text still measures it and reports it through OnText, so layout gets
    // the same kind of answer without a texture being made.
    if (!DrawsText()) {
        Vector2 size = MeasureText(text, style) * scale;
        TextStyle shown = style;
        shown.size *= scale;  // what the player sees
        OnText(text, shown, position - Vector2{size.x * pivot.x, size.y * pivot.y}, size, color, layer);
        return size;
    }
    // Colour and scale are not part of the lookup: one texture serves a text in each tint and
    // size, both applied by the quad.
    TextCache::Entry* entry = textCache_.Find(text, style, frame_);
    if (!entry) {
        // Rounded to whole pixels, so an outline of 0.4 counts as none and no second texture is
        // made.
        bool hasOutline = std::lround(style.outline) > 0;
        bool drawn = Text().Render(text, style, scratchFill_, hasOutline ? &scratchOutline_ : nullptr);
        // Inserting may push out older entries; their textures belong to the cache entry and are
        // destroyed with it.
        TextCache::Entry& e = textCache_.Insert(text, style, frame_, [this](TextCache::Entry& old) {
            DestroyTexture(old.fill);
            DestroyTexture(old.outline);
        });
        // When nothing could be rendered the entry is stored all the same, with a measured size
        // and no texture, so the attempt is not repeated on each draw.
        e.size = drawn ? Vector2{static_cast<float>(scratchFill_.width), static_cast<float>(scratchFill_.height)}
                       : Text().Measure(text, style);
        if (drawn) {
            e.fill = CreateTexture("", scratchFill_);
            if (hasOutline && !scratchOutline_.Empty()) e.outline = CreateTexture("", scratchOutline_);
        }
        entry = &e;
    }
    Vector2 size = entry->size * scale;
    TextStyle shown = style;
    shown.size *= scale;
    // Reports the box's bottom-left corner before rotation: a pivot of (0.5, 0.5) moves it back by
    // half the size.
    OnText(text, shown, position - Vector2{size.x * pivot.x, size.y * pivot.y}, size, color, layer);
    if (entry->fill.IsNone()) return size;

    // The box's centre, from where the pivot lands.
    float cosA = std::cos(rotationDegrees * DEG2RAD), sinA = std::sin(rotationDegrees * DEG2RAD);
    // With pivot (0, 0) and a size of 100x20 the centre is (50, 10) away from the position; turned
    // by 90 degrees that becomes (-10, 50).
    Vector2 fromPivot{(0.5f - pivot.x) * size.x, (0.5f - pivot.y) * size.y};
    Vector2 centre = position + Vector2{fromPivot.x * cosA - fromPivot.y * sinA, fromPivot.x * sinA + fromPivot.y * cosA};
    // Rounding is left out for rotated or scaled text, whose pixels don't line up with the
    // screen's anyway and which would jerk from pixel to pixel while animating.
    if (rotationDegrees == 0 && scale == 1.f) {
        // Whole pixels at the top-left corner keep the glyphs sharp.
        Vector2 corner{std::round(centre.x - size.x * 0.5f), std::round(centre.y + size.y * 0.5f)};
        // Back from the corner to the centre: a text 101 wide centred on x = 200 starts at 149.5,
        // which rounds to 150 and moves the centre to 200.5.
        centre = corner + Vector2{size.x * 0.5f, -size.y * 0.5f};
    }
    // The outline goes first so that the fill lies on top. Its alpha is multiplied by the text's,
    // so both fade together.
    if (!entry->outline.IsNone())
        DrawQuad(entry->outline, centre, size, rotationDegrees, style.outlineColor.WithAlpha(style.outlineColor.a * color.a), {}, layer);
    DrawQuad(entry->fill, centre, size, rotationDegrees, color, {}, layer);
    // The two quads above counted as draws of their own; a text is one.
    stats_.drawCalls -= entry->outline.IsNone() ? 1 : 2;
    return size;
}

}  // namespace kav
