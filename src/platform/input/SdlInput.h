#pragma once
// The input source of the SDL window. The SDL back end's event pump hands
// every event to HandleEvent; Poll then passes on what arrived since the last
// frame.
//
// - Each real finger becomes a Touch with the lowest free id >= 1; the left
//   mouse button is the finger with id 0. SDL's own mouse events made from
//   touches (which == SDL_TOUCH_MOUSEID) are dropped, so a tap counts once
//   (the back end also sets SDL_HINT_TOUCH_MOUSE_EVENTS to "0").
// - Game controllers: each gets the lowest free pad slot when it connects (or
//   when it is first heard from) and its buttons and left stick come as that
//   pad's; Input lets A, B, Back, Start and the d-pad stand for keys too
//   (PadButtonKey), so one controller works wherever keys do.
// - Losing focus cancels held fingers and releases held keys and buttons, so
//   nothing stays stuck while the window is away.
// - Window, app-lifecycle and quit events become AppEvents.
// Main thread only.

#include "platform/engine/Math.h"
#include "platform/input/InputQueue.h"
#include "platform/input/InputSource.h"
#include "platform/input/PadButton.h"

#include <array>
#include <bitset>
#include <cstdint>
#include <vector>

union SDL_Event;

namespace kav {

class SdlInput : public InputSource {
public:
    static constexpr int MOUSE_FINGER_ID = 0;

    /// The window's size in points (what SDL mouse events use) and its
    /// drawable size in pixels (what Input reports). Call on start and on
    /// every resize.
    void SetWindowSize(int pointWidth, int pointHeight, int pixelWidth, int pixelHeight);

    /// Takes one SDL event; returns true when it was input or an app event.
    bool HandleEvent(const SDL_Event& event);

    /// Cancels every held finger and releases held keys and mouse buttons.
    void ReleaseAll();

    void Poll(InputQueue& queue, double gameTime) override;

private:
    struct Finger {
        int64_t device;
        int64_t sdlFinger;
        int id;
        Vector2 position;
    };
    Vector2 FromPoints(float x, float y) const;
    Vector2 FromNormalized(float x, float y) const;
    int FreeFingerId() const;
    void SetKey(int key, bool down);
    void SetPadButton(int32_t instance, PadButton button, bool down);
    /// The slot of the controller with SDL instance id `instance`, given the
    /// lowest free one on first sight; −1 when every slot is taken.
    int PadSlot(int32_t instance);
    void FreePadSlot(int32_t instance);

    InputQueue buffered_;
    std::vector<Finger> fingers_;
    std::bitset<256> keysHeld_;
    static constexpr int32_t NO_PAD = -1;
    std::array<int32_t, PAD_COUNT> padInstances_{NO_PAD, NO_PAD, NO_PAD, NO_PAD};
    std::bitset<PAD_COUNT * PAD_BUTTON_COUNT> padButtonsHeld_;
    bool mouseFingerDown_ = false;
    /// The window is minimised or hidden: to the game it is in the background.
    bool windowAway_ = false;
    std::bitset<3> mouseButtons_;
    Vector2 mousePosition_;
    float pointsToPixelsX_ = 1, pointsToPixelsY_ = 1;
    int pixelWidth_ = 0, pixelHeight_ = 0;
};

}  // namespace kav
