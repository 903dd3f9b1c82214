/*
 * Stands in for a screen by keeping records. Init fixes the screen size and frame length,
 * ClearTarget starts a new list of texts, OnText adds to it, and Present copies the list and the
 * clear colour to the `last` members. DrewText reads only that copy, so it answers for the
 * finished frame while the next one is being drawn.
 */
#include "platform/render/HeadlessBackend.h"

#include "platform/base/Log.h"
#include "platform/input/Input.h"

#include <algorithm>

namespace kav {

// A virtual call made from the base destructor would no longer reach this class's overrides, so
// the textures go here.
HeadlessBackend::~HeadlessBackend() { Shutdown(); }

bool HeadlessBackend::Init(const BackendConfig& config) {
    SetPixelSize(config.width, config.height);
    Input::SetScreenSize(config.width, config.height);
    fixedFrameTime_ = config.fixedFrameTime > 0 ? config.fixedFrameTime : 1.0 / 60.0;
    return true;
}

void HeadlessBackend::Shutdown() { DestroyAllTextures(); }

bool HeadlessBackend::SaveScreenshot(const std::string& path) {
    Log::Warn("No screenshot in a headless run; {} not written", path);
    return false;
}

std::optional<RgbaImage> HeadlessBackend::ReadPixels() { return std::nullopt; }

void HeadlessBackend::ClearTarget(Color clear) {
    clear_ = clear;
    // The old entries stay in texts_; from here on only those below textCount_ belong to the
    // frame.
    textCount_ = 0;
}

void HeadlessBackend::OnText(std::string_view text, const TextStyle& style, Vector2 bottomLeft, Vector2 size,
                             Color color, int layer) {
    // Entries are reused from frame to frame so a steady frame does not allocate.
    if (textCount_ == texts_.size()) texts_.emplace_back();
    DrawnText& d = texts_[textCount_++];
    d.text.assign(text);
    d.bottomLeft = bottomLeft;
    d.size = size;
    d.color = color;
    d.fontSize = style.size;
    d.layer = layer;
}

void HeadlessBackend::Present() {
    lastClear_ = clear_;
    // Copies into lastTexts_'s own entries, keeping their string storage.
    lastTexts_.resize(textCount_);
    for (size_t i = 0; i < textCount_; ++i) {
        DrawnText& to = lastTexts_[i];
        const DrawnText& from = texts_[i];
        to.text.assign(from.text);
        to.bottomLeft = from.bottomLeft;
        to.size = from.size;
        to.color = from.color;
        to.fontSize = from.fontSize;
        to.layer = from.layer;
    }
}

bool HeadlessBackend::DrewText(std::string_view text) const {
    return std::any_of(lastTexts_.begin(), lastTexts_.end(), [&](const DrawnText& d) { return d.text == text; });
}

}  // namespace kav
