#pragma once
// UiTweenFill: moves the fill amount of the sprite on its object from
// `from` to `to` (see UiTweener).

#include "platform/ui/UiTweener.h"

namespace kav {

class GameObject;

class UiTweenFill : public UiTweener {
public:
    float from = 1;
    float to = 1;

    /// Gets (or adds) the object's fill tween and plays it from the current
    /// fill to `to` in `duration` seconds.
    static UiTweenFill* Begin(GameObject* object, float duration, float to);
    /// The fill it works on now (1 without a sprite).
    float value() const;

protected:
    void Apply(float t) override;
};

}  // namespace kav
