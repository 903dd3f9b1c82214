#pragma once
// HapticManager: turns the game's vibration requests into vibrations of the
// machine's haptics device (platform/sdk/Haptics). The fight asks for
// LightImpact when the player's egg blocks with its head and, for every
// damaging blow by either egg, HeavyImpact above 5 damage, MediumImpact above
// 3 and LightImpact otherwise.
//
// The impacts (and Selection, a light tick) are one vibration each, of the
// durations and strengths below; success, warning and failure play their
// waveforms segment by segment (HapticsDevice::PlayWaveform, on the engine's
// real-time clock; the host moves them on each frame). None asks for nothing.
//
// The player's switch lives in the plain store under
// "iOSHapticFeedbackDisabled": 1 when haptics are ENABLED, 0 when disabled,
// absent = enabled. It is read once and cached. Main thread only.

#include <array>

namespace kav {

class HapticManager {
public:
    enum class HapticTypes {
        Selection = 0,
        Success = 1,
        Warning = 2,
        Failure = 3,
        LightImpact = 4,
        MediumImpact = 5,
        HeavyImpact = 6,
        None = 7,
    };

    static constexpr const char* DISABLED_KEY = "iOSHapticFeedbackDisabled";

    /// Vibration lengths (milliseconds) and strengths (1..255).
    static constexpr int LightDuration = 20, MediumDuration = 35, HeavyDuration = 50;
    static constexpr int LightAmplitude = 40, MediumAmplitude = 100, HeavyAmplitude = 200;
    /// Waveforms: off and on segments starting with an off one; 0 = off.
    static constexpr std::array<int, 4> _successPattern{0, 20, 20, 50};
    static constexpr std::array<int, 4> _successPatternAmplitude{0, 40, 0, 200};
    static constexpr std::array<int, 4> _warningPattern{0, 50, 20, 35};
    static constexpr std::array<int, 4> _warningPatternAmplitude{0, 200, 0, 100};
    static constexpr std::array<int, 8> _failurePattern{0, 35, 20, 35, 20, 50, 20, 20};
    static constexpr std::array<int, 8> _failurePatternAmplitude{0, 100, 0, 100, 0, 200, 0, 40};

    /// A vibration of that type, unless haptics are disabled or
    /// `defaultToRegularVibrate` is set (then nothing happens).
    static void Haptic(HapticTypes type, bool defaultToRegularVibrate = false);
    /// A plain vibration of MediumDuration.
    static void Vibrate();

    static bool IsDisabled();
    /// Stores 0 for disabled, 1 for enabled.
    static void SetIsDisabled(bool disabled);

    /// Forgets the cached switch (tests).
    static void ResetForTests();

private:
    static bool isDisabled;
    static bool isIsDisabledLoaded;
};

}  // namespace kav
