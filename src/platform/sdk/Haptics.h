#pragma once
// Haptics: the machine's vibration output. The game asks for a vibration of
// a length (milliseconds) and a strength (1..255); what feels it depends on
// the device in use:
//   ControllerRumble  the desktop: rumbles every connected game controller
//                     (SDL_GameControllerRumble), nothing without one;
//   SilentHaptics     headless runs and the default: does nothing;
//   RecordingHaptics  tests: keeps every request.
// Haptics::SetDevice chooses (not owned; null goes back to silent).
// Main thread only.

#include <vector>

namespace kav {

class HapticsDevice {
public:
    /// Strongest amplitude a request may ask for.
    static constexpr int MAX_AMPLITUDE = 255;

    virtual ~HapticsDevice();
    /// One vibration of `milliseconds` at `amplitude` (clamped to 1..255).
    virtual void Vibrate(int milliseconds, int amplitude) = 0;
    /// Stops a vibration that is still running.
    virtual void Cancel() = 0;
};

class SilentHaptics : public HapticsDevice {
public:
    void Vibrate(int, int) override {}
    void Cancel() override {}
};

class RecordingHaptics : public HapticsDevice {
public:
    struct Request {
        int milliseconds = 0;
        int amplitude = 0;
    };
    std::vector<Request> requests;
    int cancels = 0;

    void Vibrate(int milliseconds, int amplitude) override { requests.push_back({milliseconds, amplitude}); }
    void Cancel() override { ++cancels; }
};

/// Rumbles the game controllers SDL knows of. Needs SDL's game controller
/// subsystem (the window's input opens the controllers as they connect).
class ControllerRumble : public HapticsDevice {
public:
    void Vibrate(int milliseconds, int amplitude) override;
    void Cancel() override;
};

namespace Haptics {
void SetDevice(HapticsDevice* device);
HapticsDevice& Device();
}  // namespace Haptics

}  // namespace kav
