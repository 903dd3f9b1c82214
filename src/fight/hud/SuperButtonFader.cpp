/*
 * Makes a panel partly see-through while an egg is behind the button's face. LateUpdate picks the
 * wanted alpha from PlayersEggBehindFace, which tests eggs as circles through Behind, and moves
 * the panel a step towards it.
 */
#include "fight/hud/SuperButtonFader.h"

#include <algorithm>

#include "fight/GameManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Singleton.h"
#include "platform/engine/Time.h"
#include "platform/render/Camera.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiWidget.h"

namespace kav {

bool SuperButtonFader::Behind(const UiCanvasRect& rect, Vector2 centre, float radius) {
    // Clamping finds the rectangle's point nearest the centre. With x from 0 to 10 and a centre at
    // x 13, level with the face, the distance is 3, so a radius of 4 overlaps.
    const float x = Mathf::Clamp(centre.x, rect.min.x, rect.max.x);
    const float y = Mathf::Clamp(centre.y, rect.min.y, rect.max.y);
    return Vector2::Distance({x, y}, centre) < radius;
}

bool SuperButtonFader::PlayersEggBehindFace() const {
    const UiWidget* button = face.get();
    const Camera* cam = Camera::main();
    GameManager* fight = Singleton<GameManager>::TryInstance();
    if (!button || !cam || !fight || !button->isVisible()) return false;
    // World units become screen pixels and then canvas units, to match Bounds; the floor of 0.01
    // prevents a division by zero.
    const float radius = EGG_REACH * cam->PixelsPerUnit() / std::max(UiCanvas::Scale(), 0.01f);
    for (GameObject* egg : {fight->EggObjectUser.get(), eitherEgg ? fight->EggObjectOpponent.get() : nullptr}) {
        if (!egg) continue;
        const Vector2 centre = UiCanvas::FromScreen(cam->WorldToScreenPoint(egg->transform.position()));
        if (Behind(button->Geometry().Bounds(), centre, radius)) return true;
    }
    return false;
}

void SuperButtonFader::LateUpdate() {
    UiPanel* panel = panel_.Of(*gameObject());
    if (!panel) return;
    const float wanted = PlayersEggBehindFace() ? SEE_THROUGH_ALPHA : 1.f;
    // Unscaled time keeps the fade's pace when game time is slowed; the min and max below stop it
    // overshooting.
    const float step = FADE_SPEED * Time::unscaledDeltaTime;
    panel->alpha = panel->alpha < wanted ? std::min(panel->alpha + step, wanted) : std::max(panel->alpha - step, wanted);
}

}  // namespace kav
