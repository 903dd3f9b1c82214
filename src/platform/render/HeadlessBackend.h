#pragma once
// The back end with no window: tests, benchmarks, balance runs and
// `kavrona --headless`. It draws nothing and waits for nothing, but runs the
// same batching, keeps every texture's pixels and records the texts of each
// frame, so a test can read what a player would have seen. Input comes from a
// ScriptedInput the caller owns.

#include "platform/render/RenderBackend.h"

#include <string>
#include <vector>

namespace kav {

class HeadlessBackend : public RenderBackend {
public:
    struct DrawnText {
        std::string text;
        Vector2 bottomLeft;  // of its box, pixels
        Vector2 size;
        Color color;
        float fontSize = 0;
        int layer = 0;
    };

    ~HeadlessBackend() override;

    /// Takes config.width x config.height as the screen (also told to Input)
    /// and config.fixedFrameTime as every frame's length.
    bool Init(const BackendConfig& config) override;
    void Shutdown() override;
    bool IsHeadless() const override { return true; }
    void PollEvents() override {}
    InputSource* inputSource() override { return nullptr; }
    double FixedFrameTime() const override { return fixedFrameTime_; }
    bool IsFullscreen() const override { return fullscreen_; }
    void SetFullscreen(bool on) override { fullscreen_ = on; }
    bool SaveScreenshot(const std::string& path) override;
    std::optional<RgbaImage> ReadPixels() override;

    /// Texts drawn in the last finished frame, in drawing order.
    const std::vector<DrawnText>& lastFrameTexts() const { return lastTexts_; }
    /// True when the last finished frame drew `text` exactly.
    bool DrewText(std::string_view text) const;
    Color lastClearColor() const { return lastClear_; }

protected:
    bool KeepsPixels() const override { return true; }
    bool DrawsText() const override { return false; }
    bool CreateNative(const RgbaImage&, void*& native) override { native = nullptr; return true; }
    bool ReplaceNative(void*&, const RgbaImage&) override { return true; }
    void DestroyNative(void*) override {}
    void ClearTarget(Color clear) override;
    void Submit(void*, std::span<const BatchVertex>, std::span<const int>) override {}
    void Present() override;
    void OnText(std::string_view text, const TextStyle& style, Vector2 bottomLeft, Vector2 size, Color color, int layer) override;

private:
    double fixedFrameTime_ = 1.0 / 60.0;
    bool fullscreen_ = false;
    std::vector<DrawnText> texts_, lastTexts_;
    size_t textCount_ = 0;  // texts_ entries used this frame (the rest are kept for their storage)
    Color clear_, lastClear_;
};

}  // namespace kav
