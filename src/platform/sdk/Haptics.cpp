/*
 * Turns a waveform's segment lists into timed Vibrate calls. PlayWaveform works out when its on
 * segments start and queues them in pending_; Update, given the same clock, takes the due ones off
 * the front and starts them.
 */
#include "platform/sdk/Haptics.h"

#include <algorithm>

namespace kav {

HapticsDevice::~HapticsDevice() = default;

void HapticsDevice::Cancel() {
    pending_.clear();
    StopVibration();
}

void HapticsDevice::PlayWaveform(const std::vector<int>& pattern, const std::vector<int>& amplitudes,
                                 double nowSeconds) {
    pending_.clear();
    double at = nowSeconds;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const int length = std::max(0, pattern[i]);
        const int amplitude = i < amplitudes.size() ? amplitudes[i] : 0;
        // Off segments are not queued, they just push the later starts back: from 10 s, lengths
        // {0, 50, 100, 50} at {0, 200, 0, 200} give starts of 10.0 and 10.15.
        if (length > 0 && amplitude > 0) pending_.push_back({at, length, amplitude});
        at += length / 1000.0;
    }
    Update(nowSeconds);
}

void HapticsDevice::Update(double nowSeconds) {
    // Starts never decrease, so counting stops at the first segment not yet due.
    std::size_t due = 0;
    while (due < pending_.size() && pending_[due].startSeconds <= nowSeconds + 1e-9) ++due;
    // Taken off the list first: a device may start another waveform from Vibrate.
    const std::vector<Segment> starting(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(due));
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(due));
    for (const Segment& s : starting) Vibrate(s.milliseconds, s.amplitude);
}

namespace {
SilentHaptics silent;
HapticsDevice* current = &silent;
}  // namespace

namespace Haptics {
void SetDevice(HapticsDevice* device) { current = device ? device : &silent; }
HapticsDevice& Device() { return *current; }
}  // namespace Haptics

}  // namespace kav
