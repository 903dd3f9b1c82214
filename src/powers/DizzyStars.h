#pragma once
// DizzyStars: the stars of the dizzy marker, circling over the egg's head.
// Each child of the marker is one star; they are spread evenly on a ring of
// `radius` and turn `turnsPerSecond` times a second.

#include "platform/engine/Behaviour.h"

namespace kav {

class DizzyStars : public Behaviour {
public:
    float radius = 0.55f;
    float turnsPerSecond = 0.8f;
    /// The ring is seen a little from above: its depth axis is squashed to this.
    float tilt = 0.35f;

protected:
    void OnEnable() override;
    void Update() override;

private:
    void Place();
    float angle_ = 0;
};

}  // namespace kav
