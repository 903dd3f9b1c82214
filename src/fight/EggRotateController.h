#pragma once
// EggRotateController: the spin of an egg's shell model. Sits on the model
// object whose renderer draws the shell (turning it about its own vertical
// axis scrolls the skin, so the spin shows on the flat egg).
//
// MakeTornodoEffect starts a spin of `numberOfTurn` full turns over
// `timeForTornadoEffect` seconds; every frame the model's local rotation moves
// 0.3 of the way toward the wanted one, so it eases in and settles back to
// facing front when the spin is over. StopTornadoEffect ends the spin on the
// next frame. Main thread only; driven by its own Update.

#include "platform/engine/Behaviour.h"

namespace kav {

class EggRotateController : public Behaviour {
public:
    float timeForTornadoEffect = 2.0f;  ///< seconds a spin lasts
    int numberOfTurn = 5;               ///< full turns in one spin
    /// Share of the way to the wanted rotation the model moves each frame.
    static constexpr float ROTATION_BLEND_PER_FRAME = 0.3f;

    void MakeTornodoEffect();
    void StopTornadoEffect();

    bool isSpinning() const { return spinning_; }
    /// The turn about the vertical axis the model is moving toward, degrees.
    float wantedTurn() const { return wantedTurn_; }

protected:
    void Update() override;

private:
    bool spinning_ = false;
    float elapsed_ = 0;
    float wantedTurn_ = 0;
};

}  // namespace kav
