/*
 * Rebuilds the picture from the egg and both angles in each LateUpdate, so a change to egg or
 * spinDegrees needs no further call.
 */
#include "menus/EggCardModel.h"

#include "menus/EggCardArt.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/UiSprite.h"

namespace kav {

float EggCardModel::TurnDegrees() const {
    const Transform* stand = transform().parent();
    // A model without a parent turns by its spin alone.
    return (stand ? stand->localEulerAngles().y : 0.f) + spinDegrees;
}

void EggCardModel::ShowTurn() {
    UiSprite* sprite = picture.get();
    if (!sprite) return;
    if (sprite->enabled() != (egg != nullptr)) sprite->SetEnabled(egg != nullptr);
    if (egg) sprite->textureName = EggCardArt::TurnFrame(*egg, EggCardArt::FrameOfTurn(TurnDegrees()));
}

void EggCardModel::LateUpdate() { ShowTurn(); }

}  // namespace kav
