#pragma once
// UiTweenPosition: moves its object's local position from `from` to `to`
// (see UiTweener).

#include "platform/engine/Math.h"
#include "platform/ui/UiTweener.h"

namespace kav {

class GameObject;

class UiTweenPosition : public UiTweener {
public:
    Vector3 from{0, 0, 0};
    Vector3 to{0, 0, 0};

    /// Gets (or adds) the object's position tween and plays it from the
    /// current position to `to` in `duration` seconds.
    static UiTweenPosition* Begin(GameObject* object, float duration, Vector3 to);
    void SetStartToCurrentValue();
    void SetEndToCurrentValue();

protected:
    void Apply(float t) override;
};

}  // namespace kav
