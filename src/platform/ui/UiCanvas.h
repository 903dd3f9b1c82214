#pragma once
// UiCanvas: the interface's coordinate space. Virtual pixels, HEIGHT (768)
// high and as wide as the window's aspect makes it, origin at the centre of
// the window, y up, scaled to the window. Every widget position and size the
// game gives is in these units.
//
// The screen size is taken from the render back end when the interface is
// drawn and from Input when input is read (UiSystem keeps it current).

#include "platform/engine/Math.h"

namespace kav {

class UiCanvas {
public:
    static constexpr float HEIGHT = 768.f;

    /// Window pixels of the screen the canvas is laid on.
    static void SetScreenSize(int pixelWidth, int pixelHeight);
    static int screenWidth() { return screenWidth_; }
    static int screenHeight() { return screenHeight_; }

    /// Canvas width in virtual pixels: HEIGHT × width / height.
    static float Width();
    static float Height() { return HEIGHT; }
    /// Window pixels per virtual pixel.
    static float Scale();

    /// Canvas point → window pixel (origin bottom-left, y up), and back.
    static Vector2 ToScreen(Vector2 canvas);
    static Vector2 FromScreen(Vector2 screen);

private:
    static int screenWidth_, screenHeight_;
};

}  // namespace kav
