#pragma once
// One finger on the screen as the game sees it in one frame.

#include "platform/engine/Math.h"

namespace kav {

/// Where a finger is in its life. Began and Ended each last exactly one frame;
/// a finger that touched down and lifted between two frames is Began in one
/// frame and Ended in the next.
enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    /// Stable for the finger's life. 0 is the mouse (its left button acts as
    /// one finger); real fingers and scripted ones are 1, 2, ... (the lowest
    /// id not in use when the finger touches down).
    int fingerId = 0;
    /// Pixels of the window, origin at the bottom-left corner, y up.
    Vector2 position;
    /// Movement since the previous frame, pixels; zero in the Began frame.
    Vector2 deltaPosition;
    TouchPhase phase = TouchPhase::Began;
};

}  // namespace kav
