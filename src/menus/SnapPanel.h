#pragma once
// SnapPanel: on each race card, it turns a drag of the carousel into a snap
// to one card. On press it notes the time and the panel's local x; on
// release the drag speed is (x at press − x at release) / (release time −
// press time), in canvas units per second (positive: dragged left, toward
// the later cards). The nearest cell is the whole part of |panel x| /
// CellWidth + 0.5; a flick faster than limitVelocity goes one card further
// in its direction, and the cell is kept to the cards that exist. The
// carousel's spring is then aimed at Offset − CellWidth × cell.
//
// Attached to the carousel's spring by CharacterSelectionPanel::Reset.
// Press times are real time (the menu never runs slowed). Main thread only.

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/ui/UiTouchHandler.h"

namespace kav {

class UiSpringMover;

class SnapPanel : public Behaviour, public UiTouchHandler {
public:
    /// Drag speed (canvas units per second) above which a flick passes a card.
    static constexpr float limitVelocity = 500;
    /// Strength of the spring that settles the carousel on a card.
    static constexpr float SNAP_STRENGTH = 5;

    float CellWidth = 600;
    float Offset = -70;
    int currentCellIndex = 0;
    /// Cards in the carousel: the last cell a snap may reach is CellCount − 1.
    int CellCount = 8;

    /// The carousel's spring; its object is the panel that moves.
    void AttachSpring(UiSpringMover* spring, float cellWidth, float offset, int cellCount);
    UiSpringMover* spring() const { return spring_.get(); }

    /// The cell a release at `panelX` with `speed` settles on, kept to 0 … cellCount − 1.
    static int CellFor(float panelX, float speed, float cellWidth, int cellCount);
    /// The panel x that shows `cell`.
    static float TargetX(int cell, float cellWidth, float offset) { return offset - cellWidth * static_cast<float>(cell); }

    void OnUiPress(bool pressed) override;

    // The two halves of a touch, with their real times (tests call these).
    void Pressed(float time);
    void Released(float time);

private:
    Ref<UiSpringMover> spring_;
    bool isPressed = false;
    float pressTime = 0;
    float pressX = 0;
};

}  // namespace kav
