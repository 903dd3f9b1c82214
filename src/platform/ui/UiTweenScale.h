#pragma once
// UiTweenScale: scales its object's local scale from `from` to `to` (see
// UiTweener).

#include "platform/engine/Math.h"
#include "platform/ui/UiTweener.h"

namespace kav {

class GameObject;

class UiTweenScale : public UiTweener {
public:
    Vector3 from{1, 1, 1};
    Vector3 to{1, 1, 1};

    /// Gets (or adds) the object's scale tween and plays it from the current
    /// scale to `to` in `duration` seconds.
    static UiTweenScale* Begin(GameObject* object, float duration, Vector3 to);
    void SetStartToCurrentValue();
    void SetEndToCurrentValue();

protected:
    void Apply(float t) override;
};

}  // namespace kav
