/*
 * Opens an SDL window with a renderer and implements the texture, batch and readback operations of
 * RenderBackend on top of it. Init brings up subsystems, window, renderer and sizes in that order,
 * and Shutdown takes them down in reverse. PollEvents passes SDL events to the input source and
 * tracks the window's size in state_, which goes to the save folder once it has settled. The
 * drawing calls check renderer_ first, so they do nothing before Init or after Shutdown.
 */
#include "platform/render/SdlBackend.h"

#include "platform/base/Log.h"
#include "platform/input/Input.h"
#include "platform/render/ImageFile.h"

#include <SDL.h>

#include <algorithm>
#include <cstddef>

namespace kav {

// Submit hands BatchVertex arrays to SDL by casting the pointer, without a copy. These checks stop
// the build if size or field offsets ever drift apart, since the cast itself would compile and
// draw garbage.
static_assert(sizeof(BatchVertex) == sizeof(SDL_Vertex), "BatchVertex must match SDL_Vertex");
static_assert(offsetof(BatchVertex, x) == offsetof(SDL_Vertex, position), "BatchVertex must match SDL_Vertex");
static_assert(offsetof(BatchVertex, r) == offsetof(SDL_Vertex, color), "BatchVertex must match SDL_Vertex");
static_assert(offsetof(BatchVertex, u) == offsetof(SDL_Vertex, tex_coord), "BatchVertex must match SDL_Vertex");

namespace {
// Resizing by dragging sends a stream of events; the state is written once
// the size has stayed put this long.
constexpr uint64_t STATE_SETTLE_MS = 500;
// The side of an atlas page, where the renderer takes textures that big:
// room for an arena's layers, the skins, the HUD and its texts together.
constexpr int ATLAS_PAGE_SIZE = 2048;
}  // namespace

// Runs here, while this class's overrides can still be reached; virtual calls from the base
// destructor would no longer dispatch to them.
SdlBackend::~SdlBackend() { Shutdown(); }

bool SdlBackend::Init(const BackendConfig& config) {
    if (window_) {
        Log::Warn("SdlBackend::Init called twice; ignored");
        return true;
    }
    // Without this, SDL also turns every touch into a mouse click and each tap counts twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    // Hints go in before the subsystems start, because the video driver is chosen during
    // SDL_InitSubSystem and a later hint would not change it.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    if (!config.videoDriver.empty()) SDL_SetHint(SDL_HINT_VIDEODRIVER, config.videoDriver.c_str());

    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::Error("SDL video did not start: {}", SDL_GetError());
        return false;
    }
    // Records what actually started, so Shutdown quits those subsystems and no others. A missing
    // game controller subsystem is not fatal; the bit is simply left out.
    subsystems_ = SDL_INIT_VIDEO | SDL_INIT_EVENTS;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0)
        subsystems_ |= SDL_INIT_GAMECONTROLLER;
    else
        Log::Warn("Game controllers are not available: {}", SDL_GetError());

    saveFolder_ = config.saveFolder;
    WindowState defaults;
    defaults.width = config.width;
    defaults.height = config.height;
    // The config's size is just the fallback; a remembered state takes precedence over it.
    state_ = WindowState::Load(saveFolder_, defaults);

    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (state_.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, state_.width,
                               state_.height, flags);
    if (!window_) {
        Log::Error("Cannot open the window: {}", SDL_GetError());
        // Undoes the steps done so far. With window_ null here, Shutdown skips writing the state.
        Shutdown();
        return false;
    }
    SDL_SetWindowMinimumSize(window_, WindowState::MIN_SIZE, WindowState::MIN_SIZE);

    const char* driver = SDL_GetCurrentVideoDriver();
    // The driver name may be null, hence the check before the comparison. The dummy driver goes
    // straight to the software renderer, which is also the fallback when no accelerated one can be
    // made.
    bool dummy = driver && std::string(driver) == "dummy";
    if (!dummy) {
        Uint32 rflags = SDL_RENDERER_ACCELERATED | (config.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
        renderer_ = SDL_CreateRenderer(window_, -1, rflags);
        if (!renderer_) Log::Warn("No accelerated renderer ({}); drawing in software", SDL_GetError());
    }
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) {
        Log::Error("Cannot create a renderer: {}", SDL_GetError());
        Shutdown();
        return false;
    }
    SDL_RendererInfo info;
    // Starts from the preferred side and shrinks to the tighter of the two texture limits: with a
    // maximum of 1024 x 4096, pages become 1024 a side. If the query fails, the preferred side
    // stays.
    int pageSize = ATLAS_PAGE_SIZE;
    if (SDL_GetRendererInfo(renderer_, &info) == 0) {
        rendererName_ = info.name;
        // 0: no limit (the software renderer).
        if (info.max_texture_width > 0) pageSize = std::min(pageSize, info.max_texture_width);
        if (info.max_texture_height > 0) pageSize = std::min(pageSize, info.max_texture_height);
    }
    if (config.packTextures) SetAtlasPageSize(pageSize);
    // Applies to geometry submitted without a texture; textured geometry blends by its texture's
    // own mode.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    // Sizes must be known before the first resize event, which may never come.
    UpdateSizes();
    Log::Info("Window {}x{} pixels, video driver {}, renderer {}", PixelWidth(), PixelHeight(), driver ? driver : "?",
              rendererName_);
    return true;
}

// Can be called repeatedly and after a partly failed Init, as handles are nulled and the subsystem
// mask is cleared. Textures go before the renderer because SDL frees a renderer's textures with
// it, which would leave their handles dangling.
void SdlBackend::Shutdown() {
    if (window_ && !saveFolder_.empty()) state_.Save(saveFolder_);
    DestroyAllTextures();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    renderer_ = nullptr;
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
    if (subsystems_) SDL_QuitSubSystem(subsystems_);
    subsystems_ = 0;
}

// Needs both window_ and renderer_. On a high-DPI screen the two sizes differ, for example
// 1280x720 window units against 2560x1440 pixels, so the input source gets both.
void SdlBackend::UpdateSizes() {
    int pw = 0, ph = 0, w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &pw, &ph);
    SDL_GetWindowSize(window_, &w, &h);
    SetPixelSize(pw, ph);
    input_.SetWindowSize(w, h, pw, ph);
    Input::SetScreenSize(pw, ph);
}

void SdlBackend::SetKeepScreenOn(bool on) {
    if (on) SDL_DisableScreenSaver();
    else SDL_EnableScreenSaver();
}

void SdlBackend::SetFullscreen(bool on) {
    if (!window_ || on == state_.fullscreen) return;
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::Warn("Cannot {} full screen: {}", on ? "enter" : "leave", SDL_GetError());
        return;
    }
    // Set after SDL has accepted the switch, so a refused one leaves the remembered state matching
    // the window. state_.width and height are left alone and still hold the windowed size.
    state_.fullscreen = on;
    UpdateSizes();
    SaveStateIfSettled(true);
}

// With `now` set it writes at once, even if nothing is marked dirty. Otherwise it waits: after a
// last change at 1000 ms, a call at 1300 returns and one at 1500 writes.
void SdlBackend::SaveStateIfSettled(bool now) {
    if (saveFolder_.empty()) return;
    if (!now && (!stateDirty_ || SDL_GetTicks64() - stateChangedAt_ < STATE_SETTLE_MS)) return;
    state_.Save(saveFolder_);
    stateDirty_ = false;
}

void SdlBackend::PollEvents() {
    if (!window_) return;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        // Key repeats are skipped, or holding F11 would flip the mode back and forth. The event
        // still reaches input_ below.
        if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F11 && !e.key.repeat) SetFullscreen(!state_.fullscreen);
        if (e.type == SDL_WINDOWEVENT &&
            (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED)) {
            UpdateSizes();
            // Only a windowed size is remembered; full screen has its own.
            if (!(SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) && !state_.fullscreen) {
                int w = 0, h = 0;
                SDL_GetWindowSize(window_, &w, &h);
                // One resize can arrive as both event kinds. Comparing sizes keeps the second from
                // restarting the settle timer, while a real change does restart it.
                if (w != state_.width || h != state_.height) {
                    state_.width = w;
                    state_.height = h;
                    stateDirty_ = true;
                    stateChangedAt_ = SDL_GetTicks64();
                }
            }
        }
        if (e.type == SDL_QUIT) SaveStateIfSettled(true);
        input_.HandleEvent(e);
    }
    // Runs on each poll, even one without events; that is what lets the settle time run out after
    // the last resize.
    SaveStateIfSettled(false);
}

bool SdlBackend::CreateNative(const RgbaImage& image, void*& native) {
    if (!renderer_) return false;
    // RGBA32 names the byte order R, G, B, A in memory on either endianness, which is how
    // RgbaImage lays out its pixels.
    SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, image.width, image.height);
    if (!t) {
        Log::Error("SDL_CreateTexture {}x{}: {}", image.width, image.height, SDL_GetError());
        return false;
    }
    // The pitch is exactly width * 4 because rows have no padding. On failure the texture is
    // destroyed and `native` stays untouched.
    if (SDL_UpdateTexture(t, nullptr, image.pixels.data(), image.width * 4) != 0) {
        Log::Error("SDL_UpdateTexture {}x{}: {}", image.width, image.height, SDL_GetError());
        SDL_DestroyTexture(t);
        return false;
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    native = t;
    return true;
}

bool SdlBackend::ReplaceNative(void*& native, const RgbaImage& image) {
    auto* t = static_cast<SDL_Texture*>(native);
    int w = 0, h = 0;
    // Same size: the pixels are overwritten in place and the handle stays valid. Otherwise the new
    // texture is made before the old one is destroyed, so a failure leaves the caller with a
    // working old texture.
    if (t && SDL_QueryTexture(t, nullptr, nullptr, &w, &h) == 0 && w == image.width && h == image.height)
        return SDL_UpdateTexture(t, nullptr, image.pixels.data(), image.width * 4) == 0;
    void* fresh = nullptr;
    if (!CreateNative(image, fresh)) return false;
    if (t) SDL_DestroyTexture(t);
    native = fresh;
    return true;
}

void SdlBackend::DestroyNative(void* native) { SDL_DestroyTexture(static_cast<SDL_Texture*>(native)); }

// Allocates a square page without uploading pixels; UploadToPage fills it region by region.
bool SdlBackend::CreatePageNative(int size, void*& native) {
    if (!renderer_) return false;
    SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, size, size);
    if (!t) {
        Log::Error("SDL_CreateTexture for an atlas page {}x{}: {}", size, size, SDL_GetError());
        return false;
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    native = t;
    return true;
}

// Overwrites just the rectangle at (x, y). The caller must pick a place where the whole image fits
// on the page.
bool SdlBackend::UploadToPage(void* page, int x, int y, const RgbaImage& image) {
    const SDL_Rect rect{x, y, image.width, image.height};
    if (SDL_UpdateTexture(static_cast<SDL_Texture*>(page), &rect, image.pixels.data(), image.width * 4) != 0) {
        Log::Error("SDL_UpdateTexture of an atlas page at {},{} ({}x{}): {}", x, y, image.width, image.height, SDL_GetError());
        return false;
    }
    return true;
}

void SdlBackend::ClearTarget(Color clear) {
    if (!renderer_) return;
    // Clamping first keeps the value in a byte's range, and adding 0.5 rounds to nearest: 0.5
    // gives 127.5 + 0.5 = 128.
    auto byte = [](float c) { return static_cast<Uint8>(Mathf::Clamp01(c) * 255.f + 0.5f); };
    SDL_SetRenderDrawColor(renderer_, byte(clear.r), byte(clear.g), byte(clear.b), byte(clear.a));
    SDL_RenderClear(renderer_);
}

// A null `native` draws with the vertex colours alone. A failed batch is logged and dropped, and
// the frame goes on.
void SdlBackend::Submit(void* native, std::span<const BatchVertex> vertices, std::span<const int> indices) {
    if (!renderer_) return;
    if (SDL_RenderGeometry(renderer_, static_cast<SDL_Texture*>(native), reinterpret_cast<const SDL_Vertex*>(vertices.data()),
                           static_cast<int>(vertices.size()), indices.data(), static_cast<int>(indices.size())) != 0) {
        Log::Warn("SDL_RenderGeometry: {}", SDL_GetError());
    }
}

void SdlBackend::Present() {
    if (renderer_) SDL_RenderPresent(renderer_);
}

std::optional<RgbaImage> SdlBackend::ReadPixels() {
    if (!renderer_) return std::nullopt;
    // Draws still waiting in a batch have not reached the renderer and would be missing from the
    // picture.
    FlushBatches();
    RgbaImage image(PixelWidth(), PixelHeight());
    // The empty check comes first, so SDL is not asked to read into a buffer of no bytes.
    if (image.Empty() ||
        SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, image.pixels.data(), image.width * 4) != 0) {
        Log::Error("Cannot read the window's pixels: {}", SDL_GetError());
        return std::nullopt;
    }
    return image;
}

// Works on its own copy of the pixels; ReadPixels hands other callers the alpha as it was read.
bool SdlBackend::SaveScreenshot(const std::string& path) {
    std::optional<RgbaImage> image = ReadPixels();
    if (!image) return false;
    // The window has no use for its alpha; a PNG of it would look washed out.
    for (size_t i = 3; i < image->pixels.size(); i += 4) image->pixels[i] = 255;
    if (!ImageFile::SavePng(*image, path)) return false;
    Log::Info("Screenshot written to {}", path);
    return true;
}

}  // namespace kav
