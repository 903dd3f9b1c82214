#pragma once
// SuperButtonFader: on the super button's holder, with a UiPanel there. The
// fight camera keeps the player's egg out from under the button where it
// can; where it cannot (the egg in the air by the wall on the button's side,
// the other egg far below it), the button fades to SEE_THROUGH_ALPHA while
// the egg is behind its face, so the egg shows through it, and comes back
// when the egg has moved on. A faded button still takes taps.
//
// Main thread only.

#include "fight/EggTemplates.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/ComponentCache.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/ui/UiPanel.h"

namespace kav {

class UiWidget;

class SuperButtonFader : public Behaviour {
public:
    static constexpr float SEE_THROUGH_ALPHA = 0.25f;
    /// How fast the alpha follows, in alpha per real second.
    static constexpr float FADE_SPEED = 10.f;
    /// Half the egg's height: the reach of its outline however it is turned (world units).
    static constexpr float EGG_REACH = EggTemplates::EGG_HEIGHT / 2;

    /// The button's face, whose rectangle the egg is tested against.
    Ref<UiWidget> face;
    /// Fade for either egg (a two-player match's buttons), not only the player's.
    bool eitherEgg = false;

    /// Whether a circle of `radius` around `centre` overlaps `rect` (canvas units).
    static bool Behind(const UiCanvasRect& rect, Vector2 centre, float radius);

protected:
    void LateUpdate() override;

private:
    bool PlayersEggBehindFace() const;
    ComponentCache<UiPanel> panel_;
};

}  // namespace kav
