#include "platform/ui/UiCanvas.h"

namespace kav {

// A phone-like landscape screen until a back end says otherwise.
int UiCanvas::screenWidth_ = 1280;
int UiCanvas::screenHeight_ = 720;

void UiCanvas::SetScreenSize(int pixelWidth, int pixelHeight) {
    if (pixelWidth <= 0 || pixelHeight <= 0) return;  // a minimised window keeps the last layout
    screenWidth_ = pixelWidth;
    screenHeight_ = pixelHeight;
}

float UiCanvas::Width() { return HEIGHT * static_cast<float>(screenWidth_) / static_cast<float>(screenHeight_); }

float UiCanvas::Scale() { return static_cast<float>(screenHeight_) / HEIGHT; }

Vector2 UiCanvas::ToScreen(Vector2 canvas) {
    const float s = Scale();
    return {static_cast<float>(screenWidth_) * 0.5f + canvas.x * s, static_cast<float>(screenHeight_) * 0.5f + canvas.y * s};
}

Vector2 UiCanvas::FromScreen(Vector2 screen) {
    const float s = Scale();
    return {(screen.x - static_cast<float>(screenWidth_) * 0.5f) / s, (screen.y - static_cast<float>(screenHeight_) * 0.5f) / s};
}

}  // namespace kav
