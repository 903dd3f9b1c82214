/*
 * Plays one alpha tween forward at start and backwards on CameraFadeOut, so both fades share
 * myTween.
 */
#include "fight/hud/GuiFadeInOutHelper.h"

#include "core/GameEventManager.h"
#include "platform/ui/UiTweenAlpha.h"

namespace kav {

void GuiFadeInOutHelper::Start() {
    if (UiTweenAlpha* tw = myTween.get()) {
        tw->ResetToBeginning();
        tw->PlayForward();
    }
    GameEventManager::CameraFadeOut.Subscribe(this, &GuiFadeInOutHelper::CameraFadeOut);
    subscribed_ = true;
}

void GuiFadeInOutHelper::OnDestroy() {
    // The flag covers an object destroyed before Start ran, which has nothing to unsubscribe.
    if (subscribed_) GameEventManager::CameraFadeOut.Unsubscribe(this, &GuiFadeInOutHelper::CameraFadeOut);
    subscribed_ = false;
}

void GuiFadeInOutHelper::CameraFadeOut() {
    UiTweenAlpha* tw = myTween.get();
    if (!tw) return;
    // Waiting 2.8 s and fading for 1.1 s ends at 3.9 s.
    tw->delay = FADE_OUT_DELAY;
    tw->duration = FADE_OUT_DURATION;
    tw->PlayReverse();
}

}  // namespace kav
