#pragma once
// Haptics: the machine's vibration output. The game asks for a vibration of
// a length (milliseconds) and a strength (1..255); what feels it depends on
// the device in use:
//   ControllerRumble  the desktop: rumbles every connected game controller
//                     (SDL_GameControllerRumble), nothing without one;
//   SilentHaptics     headless runs and the default: does nothing;
//   RecordingHaptics  tests: keeps every request.
// Haptics::SetDevice chooses (not owned; null goes back to silent).
//
// A waveform (PlayWaveform) is a list of segments, off and on in turn from an
// off one, each with its length and strength (0 = off). Its first on segment
// starts at once; the later ones are started by Update, which the host calls
// once a frame with the same clock (so a segment starts at most a frame
// late). A new waveform replaces one still playing; Cancel drops it too.
// Main thread only.

#include <cstddef>
#include <vector>

namespace kav {

class HapticsDevice {
public:
    /// Strongest amplitude a request may ask for.
    static constexpr int MAX_AMPLITUDE = 255;

    virtual ~HapticsDevice();
    /// One vibration of `milliseconds` at `amplitude` (clamped to 1..255).
    virtual void Vibrate(int milliseconds, int amplitude) = 0;
    /// Stops a vibration that is still running, and any waveform.
    void Cancel();

    /// Plays `pattern` (segment lengths, milliseconds) at `amplitudes` (one
    /// per segment; missing ones are off) from `nowSeconds`.
    void PlayWaveform(const std::vector<int>& pattern, const std::vector<int>& amplitudes, double nowSeconds);
    /// Starts the waveform's segments that are due at `nowSeconds`.
    void Update(double nowSeconds);
    /// On segments still to start.
    std::size_t pendingSegments() const { return pending_.size(); }

protected:
    virtual void StopVibration() = 0;

private:
    struct Segment {
        double startSeconds = 0;
        int milliseconds = 0;
        int amplitude = 0;
    };
    /// Oldest first.
    std::vector<Segment> pending_;
};

class SilentHaptics : public HapticsDevice {
public:
    void Vibrate(int, int) override {}

protected:
    void StopVibration() override {}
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

protected:
    void StopVibration() override { ++cancels; }
};

/// Rumbles the game controllers SDL knows of. Needs SDL's game controller
/// subsystem (the window's input opens the controllers as they connect).
class ControllerRumble : public HapticsDevice {
public:
    void Vibrate(int milliseconds, int amplitude) override;

protected:
    void StopVibration() override;
};

namespace Haptics {
void SetDevice(HapticsDevice* device);
HapticsDevice& Device();
}  // namespace Haptics

}  // namespace kav
