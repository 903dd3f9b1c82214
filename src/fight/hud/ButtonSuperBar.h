#pragma once
// ButtonSuperBar: the player's super button. Every CHECK_PERIOD seconds it
// decides whether the button should be live: no super power in play, the
// player's egg known, its super bar exactly full, the egg not dizzy, and a
// round in progress. Going live, it brightens (alpha 0.3 → 1), grows to 0.8
// and after 1 s shows its glow; going dead, it dims, shrinks to 0.7 and
// hides the glow. Pressing it down fires the player's super bar.
// In the endless mode the button is hidden for good.

#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

namespace kav {

class EggController;
class UiButton;
class UiTweenAlpha;

class ButtonSuperBar : public Behaviour {
public:
    static constexpr float CHECK_PERIOD = 0.2f;
    static constexpr float GLOW_DELAY = 1.f;
    static constexpr float SCALE_DURATION = 1.f;
    static constexpr float LIVE_SCALE = 0.8f;
    static constexpr float DEAD_SCALE = 0.7f;
    static constexpr float DEAD_ALPHA = 0.3f;

    Ref<UiButton> buttonSuperBar;
    Ref<UiTweenAlpha> buttonSuperBarColorTween;
    Ref<GameObject> ButtonEffect;
    Ref<EggController> UserController;
    /// The button of player two in a two-player match: it follows the egg
    /// on the opponent's side and fires that side's bar.
    bool ForSecondPlayer = false;

    /// Whether `egg` may fire its super bar now (the rule above; false for none).
    static bool CanFire(const EggController* egg);

    /// The round started: the player's egg is known now.
    void HandleMatchStarted();
    /// The periodic check.
    void CheckSuperButton();
    /// Whether the button should be live now (the rule above).
    bool ShouldBeActive() const;
    void SetButtonActive(bool active);
    bool isButtonActive() const { return active_; }
    void OnButtonPressed(UiButton* button, bool down);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    bool active_ = false;
    bool subscribed_ = false;
};

}  // namespace kav
