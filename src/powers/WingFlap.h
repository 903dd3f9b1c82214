#pragma once
// WingFlap: beats a pair of wings drawn as shapes — the eagle's, spread on
// its egg while the eagle power runs. Every frame the children named "Wing"
// turn about their shoulders by `restAngle` + `beatAngle` × sin(2π ·
// `beatsPerSecond` · game time), mirrored on the −x side, so that the pair
// beats together.

#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"

namespace kav {

class GameObject;

class WingFlap : public Behaviour {
public:
    float restAngle = 12;      ///< degrees above level at the middle of a beat
    float beatAngle = 18;      ///< degrees either way
    float beatsPerSecond = 2.2f;

protected:
    void Awake() override;
    void Update() override;

private:
    struct Wing {
        Ref<GameObject> wing;
        float side;  ///< +1 on the +x side, −1 on the −x side
    };
    std::vector<Wing> wings_;
};

}  // namespace kav
