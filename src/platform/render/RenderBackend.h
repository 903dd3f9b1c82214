#pragma once
// The drawing API the engine's renderers call, and what every back end
// shares: textures, batching, shape helpers and text. SdlBackend draws into a
// window; HeadlessBackend draws nothing but counts and records what was drawn.
//
// One frame, on the main thread:
//     backend.PollEvents();            // window events; input goes to inputSource()
//     Input::BeginFrame(backend.inputSource() or a script, time);
//     ... game update ...
//     backend.BeginFrame(clearColour);
//     ... Draw* calls ...
//     backend.EndFrame();              // draws the batches, presents
//
// Coordinates: window pixels, origin at the bottom-left corner, y up;
// rotations in degrees, counter-clockwise on screen. Draw calls go into
// batches per layer and texture (see GeometryBatcher for the order they are
// drawn in); lower layers are drawn first. Draw calls outside
// BeginFrame/EndFrame are dropped.
//
// A back end that draws may pack textures (up to MAX_PACKED pixels a side)
// into shared atlas pages, and draws untextured shapes with a white texel of
// the first page: batches that follow each other on one page then go out as
// one submission, however their textures and layers interleave. The drawing
// order stays the one above, so the picture is the same. Handles, sizes and
// names behave the same packed or not.

#include "platform/engine/Math.h"
#include "platform/render/BackendConfig.h"
#include "platform/render/ClipRect.h"
#include "platform/render/DrawStats.h"
#include "platform/render/GeometryBatcher.h"
#include "platform/render/RgbaImage.h"
#include "platform/render/TextCache.h"
#include "platform/render/TextStyle.h"
#include "platform/render/TextureAtlas.h"
#include "platform/render/Texture.h"
#include "platform/render/TextureStore.h"
#include "platform/render/UvRect.h"
#include "platform/render/Vertex.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kav {

class InputSource;
class TextRenderer;

class RenderBackend {
public:
    virtual ~RenderBackend();

    // ---- life ----

    /// Opens the window (or the headless equivalent). False, logged, when it
    /// cannot; the caller may then fall back to HeadlessBackend.
    virtual bool Init(const BackendConfig& config) = 0;
    /// Destroys every texture and closes the window; every handle reads as
    /// gone afterwards. Safe to call twice.
    virtual void Shutdown() = 0;
    virtual bool IsHeadless() const = 0;
    /// Takes the window system's events: input goes to inputSource(), window
    /// changes (resizing, F11 for full screen) are handled here.
    virtual void PollEvents() = 0;
    /// Where this back end's input arrives; null for headless (use a
    /// ScriptedInput).
    virtual InputSource* inputSource() = 0;
    /// The seconds each frame lasts when the back end fixes them (headless),
    /// 0 when frames take real time.
    virtual double FixedFrameTime() const { return 0; }

    int PixelWidth() const { return pixelWidth_; }
    int PixelHeight() const { return pixelHeight_; }
    virtual bool IsFullscreen() const { return false; }
    virtual void SetFullscreen(bool) {}
    /// Keeps the screen from dimming or sleeping while `on` (windowed only).
    virtual void SetKeepScreenOn(bool) {}

    // ---- frame ----

    void BeginFrame(Color clear);
    void EndFrame();
    /// Writes what is drawn so far in this frame to a PNG file. Call between
    /// BeginFrame and EndFrame, after drawing. Headless writes nothing and
    /// returns false (logged).
    virtual bool SaveScreenshot(const std::string& path) = 0;
    /// What is drawn so far in this frame (like SaveScreenshot); empty in
    /// headless.
    virtual std::optional<RgbaImage> ReadPixels() = 0;
    /// The last finished frame's counts.
    const DrawStats& lastFrameStats() const { return lastStats_; }
    /// The current frame's counts so far.
    const DrawStats& frameStats() const { return stats_; }
    /// Frames finished since Init.
    uint64_t frameCount() const { return frame_; }

    // ---- textures ----

    /// Textures larger than this on a side get a back-end texture of their own.
    static constexpr int MAX_PACKED = 1024;
    /// Atlas pages in use (0 for a back end that does not pack).
    int AtlasPageCount() const { return static_cast<int>(pages_.size()); }

    /// A texture from pixels. A non-empty `name` puts it in the cache
    /// (FindTexture); a name already in use has its texture replaced and
    /// keeps its handle. Empty image or a failed upload: no texture (logged).
    Texture CreateTexture(const std::string& name, const RgbaImage& image);
    /// The texture of an image file, loaded once and then found by its path.
    Texture LoadTexture(const std::string& path);
    Texture FindTexture(std::string_view name) const { return textures_.Find(name); }
    /// The cached texture `name`, made with make() (returning RgbaImage) the
    /// first time: procedural art is generated once.
    template <typename Make>
    Texture GetOrCreateTexture(const std::string& name, Make&& make) {
        Texture t = FindTexture(name);
        return IsValid(t) ? t : CreateTexture(name, make());
    }
    void DestroyTexture(Texture texture);
    bool IsValid(Texture texture) const { return textures_.Get(texture) != nullptr; }
    /// Size in pixels; 0 for none or gone.
    int TextureWidth(Texture texture) const;
    int TextureHeight(Texture texture) const;
    /// The texture's pixels where the back end keeps them (headless); null
    /// otherwise.
    const RgbaImage* TexturePixels(Texture texture) const;
    int TextureCount() const { return textures_.Count(); }

    // ---- drawing ----

    /// Triangles: every three `indices` (into `vertices`) make one. A texture
    /// that is gone draws nothing (logged once).
    void DrawGeometry(Texture texture, std::span<const Vertex> vertices, std::span<const int> indices, int layer = 0);
    /// A rectangle `size` pixels big centred on `centre`, turned by
    /// `rotationDegrees`, showing the `uv` part of the texture (the part's
    /// top-left at the quad's top-left). A negative size mirrors. A uv part
    /// running past the texture's right edge (u + width > 1) continues from
    /// its left edge, so a skin can scroll sideways.
    void DrawQuad(Texture texture, Vector2 centre, Vector2 size, float rotationDegrees, Color color,
                  UvRect uv = {}, int layer = 0);
    /// A filled disc; `segments` 0 picks enough for the radius. With a texture,
    /// the disc's bounding square shows the whole texture.
    void DrawCircle(Vector2 centre, float radius, Color color, int layer = 0, int segments = 0,
                    Texture texture = {});
    /// A filled convex polygon (corners in order, either direction).
    void DrawPolygon(std::span<const Vector2> points, Color color, int layer = 0);
    void DrawLine(Vector2 from, Vector2 to, float width, Color color, int layer = 0);
    /// A filled axis-aligned rectangle from its bottom-left corner.
    void DrawRect(Vector2 bottomLeft, Vector2 size, Color color, int layer = 0);
    /// The outline of an axis-aligned rectangle, `width` pixels inside it.
    void DrawRectOutline(Vector2 bottomLeft, Vector2 size, float width, Color color, int layer = 0);

    /// Cuts everything drawn from now on (geometry, quads, circles, polygons
    /// and text) to `rect`, until ClearClipRect. The cut is made on the
    /// triangles themselves, so it works across batches and layers. Reset by
    /// BeginFrame.
    void SetClipRect(const ClipRect& rect);
    void ClearClipRect();
    /// The clip rectangle in force, or null.
    const ClipRect* clipRect() const { return clipping_ ? &clip_ : nullptr; }

    /// The box of `text` in pixels (see TextRenderer).
    Vector2 MeasureText(std::string_view text, const TextStyle& style);
    /// Draws `text` (UTF-8) so that the point `pivot` of its box (0,0 the
    /// bottom-left, 1,1 the top-right) lands on `position`, tinted `color`
    /// (the outline tinted style.outlineColor, with color's alpha). Returns the
    /// box size. Unturned text is placed on whole pixels to stay sharp.
    Vector2 DrawText(std::string_view text, const TextStyle& style, Vector2 position, Color color,
                     Vector2 pivot = {0.5f, 0.5f}, float rotationDegrees = 0, int layer = 0);
    /// As DrawText, with the set text drawn `scale` times its size (a text
    /// that grows or shrinks by a tween keeps one cached texture). Returns the
    /// drawn box size.
    Vector2 DrawTextScaled(std::string_view text, const TextStyle& style, Vector2 position, float scale, Color color,
                           Vector2 pivot = {0.5f, 0.5f}, float rotationDegrees = 0, int layer = 0);

protected:
    RenderBackend();

    // What a concrete back end provides.
    virtual bool KeepsPixels() const = 0;
    virtual bool DrawsText() const = 0;
    /// Makes the back end's texture for `image`; false, logged, on failure.
    virtual bool CreateNative(const RgbaImage& image, void*& native) = 0;
    /// Replaces a texture's pixels; the image may have a new size.
    virtual bool ReplaceNative(void*& native, const RgbaImage& image) = 0;
    virtual void DestroyNative(void* native) = 0;
    /// An atlas page: a blank square texture of `size` pixels; false, logged,
    /// on failure. Only called after SetAtlasPageSize.
    virtual bool CreatePageNative(int size, void*& native) {
        (void)size, (void)native;
        return false;
    }
    /// Writes `image` into the page at (x, y) (pixels from its top-left).
    virtual bool UploadToPage(void* page, int x, int y, const RgbaImage& image) {
        (void)page, (void)x, (void)y, (void)image;
        return false;
    }
    virtual void ClearTarget(Color clear) = 0;
    virtual void Submit(void* native, std::span<const BatchVertex> vertices, std::span<const int> indices) = 0;
    virtual void Present() = 0;
    /// Told about every text drawn (headless records them).
    virtual void OnText(std::string_view, const TextStyle&, Vector2 /*bottomLeft*/, Vector2 /*size*/, Color, int /*layer*/) {}

    void SetPixelSize(int width, int height);
    /// Packs textures created from now on into pages of `size` pixels a side
    /// (see the top); 0, the default, packs nothing. Call from Init.
    void SetAtlasPageSize(int size);
    /// Submits what is batched so far (screenshots of a frame in progress).
    void FlushBatches();
    /// Destroys every texture and text entry (shutdown).
    void DestroyAllTextures();
    TextRenderer& Text();

private:
    /// Batch key of untextured shapes drawn on the first page's white texel.
    static constexpr uint32_t WHITE_KEY = 0xFFFFFFFEu;
    /// Submission targets at and above this are atlas pages.
    static constexpr uint32_t PAGE_TARGET = 0x80000000u;

    /// Checks a draw and picks its batch key; sets region_ to the part of the
    /// drawn target that the texture covers.
    bool AcceptDraw(Texture texture, uint32_t& key);
    /// Texture coordinates of the drawn texture, clamped to it, in its target's.
    float MapU(float u) const { return region_.u + Mathf::Clamp01(u) * region_.width; }
    float MapV(float v) const { return region_.v + Mathf::Clamp01(v) * region_.height; }
    /// Puts `image` in a box of an atlas page; false when it does not go on one.
    bool Pack(const RgbaImage& image, TextureAtlas::Box& box, UvRect& region);
    /// The first page with its white texel, made on first need; false when
    /// there is none.
    bool EnsureFirstPage();
    uint32_t TargetOf(uint32_t key);
    void* NativeOf(uint32_t target);
    void AddQuadPart(uint32_t key, int layer, Vector2 centre, Vector2 size, float cosA, float sinA,
                     float x0, float x1, float u0, float u1, float v0, float v1, Color color);
    /// Cuts the convex polygon `corners` (y up) to the clip rectangle and batches the rest.
    void AddClippedPolygon(uint32_t key, int layer, std::span<const Vertex> corners);

    TextureStore textures_;
    TextureAtlas atlas_;
    std::vector<void*> pages_;  // native page textures, by page index
    UvRect whiteRegion_;         // the white texel's centre, zero width
    bool hasWhite_ = false;
    bool pageFailed_ = false;
    RgbaImage scratchPadded_;
    UvRect region_;
    GeometryBatcher batcher_;
    TextCache textCache_;
    std::unique_ptr<TextRenderer> text_;
    RgbaImage scratchFill_, scratchOutline_;
    DrawStats stats_, lastStats_;
    uint64_t frame_ = 0;
    bool inFrame_ = false;
    bool clipping_ = false;
    ClipRect clip_;
    int pixelWidth_ = 0, pixelHeight_ = 0;
};

}  // namespace kav
