#pragma once
// EggCardModel: the egg standing on an egg card, shown turning about its
// vertical axis: its picture is the egg's turn frame (EggCardArt::TurnFrame)
// for the sum of its stand's turn (the y angle of the ModelPlace object
// above it, degrees) and its own spin. Chooses the frame once a frame, after
// the tweens have moved the spin.
//
// Main thread only.

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"

namespace kav {

class UiSprite;
struct EggGuyData;

class EggCardModel : public Behaviour {
public:
    /// The egg shown; null shows nothing.
    EggGuyData* egg = nullptr;
    /// The model's own spin, degrees (the card's tweens turn it).
    float spinDegrees = 0;
    Ref<UiSprite> picture;

    /// The stand's turn plus the spin.
    float TurnDegrees() const;
    /// Shows the frame of the turn now.
    void ShowTurn();

protected:
    void LateUpdate() override;
};

}  // namespace kav
