#pragma once
// GuiFadeInOutHelper: the screen fade between rounds. `myTween` is an alpha
// tween over a screen-covering black widget (forward: from dark to clear).
// At start it plays forward (the scene fades in); on the hub's CameraFadeOut
// (a round ended and another follows) it plays in reverse after
// FADE_OUT_DELAY seconds, taking FADE_OUT_DURATION, so the screen is dark
// just before the arena reloads 4 s after the round's end.

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"

namespace kav {

class UiTweenAlpha;

class GuiFadeInOutHelper : public Behaviour {
public:
    static constexpr float FADE_OUT_DELAY = 2.8f;
    static constexpr float FADE_OUT_DURATION = 1.1f;

    Ref<UiTweenAlpha> myTween;

    void CameraFadeOut();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    bool subscribed_ = false;
};

}  // namespace kav
