#pragma once
// The back end that draws into an SDL window with the SDL renderer
// (SDL_RenderGeometry for every batch).
//
// - The window: titled from the config, resizable, high-DPI aware, vsync
//   when asked; it opens at the size and full-screen state it had last time
//   (WindowState in the config's save folder) and writes them back when they
//   change and at shutdown. F11 toggles full screen.
// - Sizes: PixelWidth/Height are the drawable size in pixels (larger than
//   the window's size in points on high-DPI screens); Input is told on every
//   change.
// - SDL_VIDEODRIVER=dummy (or config.videoDriver "dummy") needs no display
//   and renders in software: benchmarks and tests use it.
// - Touches never also count as mouse clicks (SDL_HINT_TOUCH_MOUSE_EVENTS 0).
// - Textures are packed into atlas pages of up to 2048 pixels a side unless
//   config.packTextures is off (see RenderBackend).
// Main thread only.

#include "platform/input/SdlInput.h"
#include "platform/render/RenderBackend.h"
#include "platform/render/WindowState.h"

#include <string>

struct SDL_Window;
struct SDL_Renderer;

namespace kav {

class SdlBackend : public RenderBackend {
public:
    ~SdlBackend() override;

    bool Init(const BackendConfig& config) override;
    void Shutdown() override;
    bool IsHeadless() const override { return false; }
    void PollEvents() override;
    InputSource* inputSource() override { return &input_; }
    bool IsFullscreen() const override { return state_.fullscreen; }
    void SetFullscreen(bool on) override;
    void SetKeepScreenOn(bool on) override;
    bool SaveScreenshot(const std::string& path) override;
    std::optional<RgbaImage> ReadPixels() override;

    /// The SDL renderer's name ("opengl", "software", ...), for the log.
    const std::string& rendererName() const { return rendererName_; }
    /// The remembered window state as it is now.
    const WindowState& windowState() const { return state_; }
    /// The SDL renderer itself, for benchmarks that hold the back end against
    /// bare SDL calls; null before Init. Draw through the back end otherwise.
    SDL_Renderer* sdlRenderer() const { return renderer_; }

protected:
    bool KeepsPixels() const override { return false; }
    bool DrawsText() const override { return true; }
    bool CreateNative(const RgbaImage& image, void*& native) override;
    bool ReplaceNative(void*& native, const RgbaImage& image) override;
    void DestroyNative(void* native) override;
    bool CreatePageNative(int size, void*& native) override;
    bool UploadToPage(void* page, int x, int y, const RgbaImage& image) override;
    void ClearTarget(Color clear) override;
    void Submit(void* native, std::span<const BatchVertex> vertices, std::span<const int> indices) override;
    void Present() override;

private:
    void UpdateSizes();
    void SaveStateIfSettled(bool now);

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SdlInput input_;
    WindowState state_;
    std::string saveFolder_;
    std::string rendererName_;
    bool stateDirty_ = false;
    uint64_t stateChangedAt_ = 0;  // SDL ticks, ms
    uint32_t subsystems_ = 0;
};

}  // namespace kav
