#pragma once
// UiTweenAlpha: fades the alpha of the widget on its object — or, with no
// widget there, of the panel on it — from `from` to `to` (see UiTweener).
// A faded widget or panel fades everything under it.

#include "platform/engine/ComponentCache.h"
#include "platform/ui/UiTweener.h"

namespace kav {

class GameObject;
class UiPanel;
class UiWidget;

class UiTweenAlpha : public UiTweener {
public:
    float from = 1;
    float to = 1;

    /// Gets (or adds) the object's alpha tween and plays it from the current
    /// alpha to `to` in `duration` seconds.
    static UiTweenAlpha* Begin(GameObject* object, float duration, float to);
    /// The alpha it works on now (1 with neither a widget nor a panel).
    float value() const;
    void SetStartToCurrentValue() { from = value(); }
    void SetEndToCurrentValue() { to = value(); }

protected:
    void Apply(float t) override;

private:
    // What it fades, asked for on every step.
    ComponentCache<UiWidget> widget_;
    ComponentCache<UiPanel> panel_;
};

}  // namespace kav
