#pragma once
// SnakePowerImage: the snake picture of one snake strike. It shoots up out of
// the floor at the strike's x, hangs for a moment and sinks back, then goes
// back to its pool. The strike sets where it starts and ends across the
// arena (both the strike's x); it then rises and sinks on its own.

#include "platform/engine/Behaviour.h"

namespace kav {

class SnakePowerImage : public Behaviour {
public:
    float hiddenY = -10.5f;   ///< below the floor
    float shownY = -4.2f;     ///< head high over the floor
    float riseTime = 0.18f;
    float holdTime = 0.25f;
    float sinkTime = 0.35f;

    /// The horizontal start and end of the picture's move, world x.
    void SetHorizontal(float startX, float endX);

protected:
    void OnEnable() override;
    void Update() override;

private:
    float startX_ = 0, endX_ = 0;
    float elapsed_ = 0;
};

}  // namespace kav
