#pragma once
// MultiInputEggController: one person's input in a two-player match. It sits
// in the control component under that player's egg (the fight scene puts one
// under each egg of a `Multi` match, in place of the touch input and the
// computer fighter) and drives the EggController of its parent with the
// player's own controls (PlayerControls::Of(player)):
//
// - the keyboard: the jump key dives and kicks, the left and right keys aim
//   (the dive leans by them as the arrows lean a one-player dive; the kick
//   goes at the other egg, shifted by KEY_AIM_SHIFT of the screen per unit
//   of aim), the super key fires the super power;
// - the player's game controller (its pad slot): the jump and super
//   buttons, its left and right buttons or its stick to aim;
// - a touch screen: the player's half of the screen, the half its egg starts
//   on. A half stands for the whole screen, its outer edge for the edge
//   behind that player's egg and the centre line for the far edge, so for
//   both players a tap toward the middle leans and aims toward the other
//   egg. A finger the interface took (a super button) is no jump.
//
// At most one action a frame. The powers a player steers with taps (duck,
// snake, parrot) ask the egg's input for this frame's action and aim
// instead of reading the screen's touches, so each egg's power follows its
// owner. Input is ignored while `InputEggController::ControllerIsPaused`.
// Main thread only.

#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"

namespace kav {

class EggController;

class MultiInputEggController : public Behaviour {
public:
    /// Shift of a keyboard or controller aim, a fraction of the screen width
    /// per unit of aim (the arrows give ±1).
    static constexpr float KEY_AIM_SHIFT = 0.125f;

    /// 0 for player one (the left-hand side of the HUD), 1 for player two.
    /// Set by the fight scene before the first frame.
    int player = 0;
    Ref<EggController> eggControllerToControl;

    /// The player acted this frame (a jump key or button, or a tap in the
    /// player's half). Read in any frame callback; the same all frame.
    bool ActedThisFrame();
    /// Where the action aims, window pixels (origin bottom-left, y up): the
    /// tap's place in the whole screen, or the other egg shifted by the aim.
    Vector2 AimPoint();

    /// The input of `egg`, or null for an egg no person steers with this.
    static MultiInputEggController* Of(const EggController* egg);

    /// Player `player`'s half of the screen is the left one: the half its egg
    /// starts on (player one's when there is no fight scene to tell).
    static bool OwnsLeftHalf(int player);
    /// A touch at `x` pixels in a screen `width` wide is in the left half.
    static bool InLeftHalf(float x, int width) { return x < static_cast<float>(width) * 0.5f; }
    /// The point of the whole screen a touch at `at` in its half stands for.
    static Vector2 FromHalf(Vector2 at, int width);

protected:
    void Start() override;
    void Update() override;

private:
    struct Reading {
        bool acted = false;
        float lean = 0;  ///< −1 … 1, the dive's lean
        Vector2 aim;     ///< window pixels
    };
    /// This frame's reading, made once a frame whoever asks first.
    const Reading& Read();
    float AimAxis() const;
    bool TapInMyHalf(Vector2& at) const;
    Vector2 OtherEggOnScreen() const;
    void FireSuperIfPressed();

    Reading reading_;
    unsigned readFrame_ = ~0u;
};

}  // namespace kav
