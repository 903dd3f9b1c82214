/*
 * Maps each haptic type to a device call: impacts and selection become one vibration, while
 * success, warning and failure become a waveform. Haptic consults the player's switch first, which
 * is read from the plain store on first need and then served from a cached pair of statics.
 */
#include "core/HapticManager.h"

#include <vector>

#include "platform/engine/Time.h"
#include "platform/prefs/Prefs.h"
#include "platform/sdk/Haptics.h"

namespace kav {

bool HapticManager::isDisabled = false;
bool HapticManager::isIsDisabledLoaded = false;

namespace {

// Sharing N makes a pattern and a strength list of different lengths a compile error. The success
// pair plays 20 ms at strength 40, a 20 ms gap, then 50 ms at 200.
template <size_t N>
void PlayWaveform(const std::array<int, N>& pattern, const std::array<int, N>& amplitudes) {
    Haptics::Device().PlayWaveform(std::vector<int>(pattern.begin(), pattern.end()),
                                   std::vector<int>(amplitudes.begin(), amplitudes.end()), Time::realtimeSinceStartup);
}

}  // namespace

bool HapticManager::IsDisabled() {
    if (!isIsDisabledLoaded) {
        // The stored number has the opposite sense of the variable: 1 or an absent key means
        // enabled, and every other value means disabled.
        isDisabled = Prefs::Plain().GetInt(DISABLED_KEY, 1) != 1;
        isIsDisabledLoaded = true;
    }
    return isDisabled;
}

void HapticManager::SetIsDisabled(bool disabled) {
    isDisabled = disabled;
    // Marks the cache as loaded, so the next IsDisabled answers with this value without reading
    // the store.
    isIsDisabledLoaded = true;
    Prefs::Plain().SetInt(DISABLED_KEY, disabled ? 0 : 1);
}

void HapticManager::ResetForTests() {
    isDisabled = false;
    isIsDisabledLoaded = false;
}

void HapticManager::Vibrate() { Haptics::Device().Vibrate(MediumDuration, MediumAmplitude); }

void HapticManager::Haptic(HapticTypes type, bool defaultToRegularVibrate) {
    if (IsDisabled() || defaultToRegularVibrate) return;
    HapticsDevice& device = Haptics::Device();
    switch (type) {
        case HapticTypes::Selection:
        case HapticTypes::LightImpact: device.Vibrate(LightDuration, LightAmplitude); break;
        case HapticTypes::MediumImpact: device.Vibrate(MediumDuration, MediumAmplitude); break;
        case HapticTypes::HeavyImpact: device.Vibrate(HeavyDuration, HeavyAmplitude); break;
        case HapticTypes::Success: PlayWaveform(_successPattern, _successPatternAmplitude); break;
        case HapticTypes::Warning: PlayWaveform(_warningPattern, _warningPatternAmplitude); break;
        case HapticTypes::Failure: PlayWaveform(_failurePattern, _failurePatternAmplitude); break;
        case HapticTypes::None: break;
    }
}

}  // namespace kav
