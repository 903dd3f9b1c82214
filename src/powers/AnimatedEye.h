#pragma once
// AnimatedEye: a pair of eyes drawn as shapes that blink now and then (the
// owl's evil eyes in the dark and on the owl egg, the startled eyes on its
// opponent). A blink squeezes the eye shapes (the descendants named "Eye")
// shut and opens them again.
//
// Blinks come every `minBlinkGap` … `maxBlinkGap` seconds of game time, at
// random; each lasts BLINK_TIME.

#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"

namespace kav {

class GameObject;

class AnimatedEye : public Behaviour {
public:
    static constexpr float BLINK_TIME = 0.16f;
    float minBlinkGap = 1.5f;
    float maxBlinkGap = 4.0f;

    /// Closes and opens the eyes once.
    void Blink();

    struct Shape {
        Ref<GameObject> eye;
        Vector3 openScale;
    };

protected:
    void Awake() override;
    void OnEnable() override;

private:
    void ScheduleBlink();
    std::vector<Shape> eyes_;
};

}  // namespace kav
