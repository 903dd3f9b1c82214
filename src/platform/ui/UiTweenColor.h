#pragma once
// UiTweenColor: moves the colour (alpha included) of the widget on its
// object from `from` to `to` (see UiTweener).

#include "platform/engine/Math.h"
#include "platform/ui/UiTweener.h"

namespace kav {

class GameObject;

class UiTweenColor : public UiTweener {
public:
    Color from = Color::White();
    Color to = Color::White();

    /// Gets (or adds) the object's colour tween and plays it from the
    /// current colour to `to` in `duration` seconds.
    static UiTweenColor* Begin(GameObject* object, float duration, Color to);
    /// The colour it works on now (white without a widget).
    Color value() const;
    void SetStartToCurrentValue() { from = value(); }
    void SetEndToCurrentValue() { to = value(); }

protected:
    void Apply(float t) override;
};

}  // namespace kav
