#pragma once
// Where input comes from: the SDL window (SdlInput), a script or a test
// (ScriptedInput). The engine hands its source to Input::BeginFrame once per
// frame; the source appends what happened since its last Poll.

namespace kav {

struct InputQueue;

class InputSource {
public:
    virtual ~InputSource() = default;

    /// Appends every input and application event due at or before
    /// `gameTime` (seconds of game time of the frame about to run) to `queue`.
    /// Called on the main thread, once per frame, before the frame's Update.
    virtual void Poll(InputQueue& queue, double gameTime) = 0;
};

}  // namespace kav
