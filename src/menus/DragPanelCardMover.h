#pragma once
// DragPanelCardMover: a second carousel effect. While the parent panel moves
// (its x differs from the last seen), with
//   d = |−CellWidth × currentCellIndex − panel x|,  f = min(1, 42 / d) (1 at d = 0)
// every sub-part moves from its start to its end position, and turns from its
// start to its end angle, by the fraction min(1, f / that move's duration).
//
// Without a parent it logs "DragPanelCardMover: There is no Parent Transform".
// Main thread only.

#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"

namespace kav {

class GameObject;

class DragPanelCardMover : public Behaviour {
public:
    static constexpr float CellWidth = 325;
    static constexpr float NEAR_DISTANCE = 42;

    struct Card {
        Ref<GameObject> part;
        Vector3 startPos, endPos;
        float positionDuration = 1;
        float startRotation = 0, endRotation = 0;
        float rotationDuration = 1;
    };
    std::vector<Card> cards;
    int currentCellIndex = 0;
    float LastX = 0;

    /// The fraction the parts are moved by with the panel at `panelX`.
    float FractionAt(float panelX) const;

protected:
    void Update() override;

private:
    bool warned_ = false;
};

}  // namespace kav
