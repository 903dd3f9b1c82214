#pragma once
// InputEggController: turns the player's taps into the egg's one action,
// EggController::makeJumpForDiveKick. It sits in the player's control
// component under the player's egg and drives the EggController of its
// parent. The first tap makes a dive jump leaning toward the tapped side of
// the screen, the next a kick toward the finger (the egg decides which).
//
// Every frame, unless `ControllerIsPaused`: with a finger on the screen, the
// first touch of the touch list that began this frame (the mouse's left
// button is a finger too) acts, at s = 2 × x / screen width − 1; with no
// finger, the space key acts at the horizontal axis (left/right keys). At
// most one action a frame; taps while paused are lost, not queued.

#include <cstdint>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"

namespace kav {

class EggController;

/// A tap's moment and place (kept for the record; the input keeps no use for it).
struct TouchTimeHolder {
    float Time = 0;
    float ScreenPositionNormalized = 0;
    TouchTimeHolder(float time, float screenPositionNormalized)
        : Time(time), ScreenPositionNormalized(screenPositionNormalized) {}
};

class InputEggController : public Behaviour {
public:
    enum class EggControlType : std::int32_t { diveAndKick = 0, SwipeAndKick = 1, NaN = 2 };  // NaN: the NAN macro of <cmath> takes the plain name
    static constexpr const char* DIVE_AND_KICK_NAME = "Dive & Kick";

    /// The most recently created input controller (null once it is gone).
    static InputEggController* instance();
    /// While true, input is ignored (set and cleared by the tutorial).
    static bool ControllerIsPaused;

    Ref<EggController> eggControllerToControl;

    EggControlType CurrentControl() const { return EggControlType::diveAndKick; }

    /// −1 at the left edge … +1 at the right edge.
    static float NormalizedScreenX(float pixelX, int screenWidth);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
};

}  // namespace kav
