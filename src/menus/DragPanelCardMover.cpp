/*
 * Poses a card's parts from the parent panel's x. Update does nothing while x stays the same;
 * otherwise it asks FractionAt how near the card is and blends each part between its two poses.
 */
#include "menus/DragPanelCardMover.h"

#include <algorithm>
#include <cmath>

#include "platform/base/Log.h"
#include "platform/engine/GameObject.h"

namespace kav {

// For cell 1 the middle is at x -325; a panel at -241 gives d = 84 and a fraction of 0.5.
float DragPanelCardMover::FractionAt(float panelX) const {
    const float d = std::abs(-CellWidth * static_cast<float>(currentCellIndex) - panelX);
    return d == 0 ? 1.f : std::min(1.f, NEAR_DISTANCE / d);
}

void DragPanelCardMover::Update() {
    const Transform* parent = gameObject()->transform.parent();
    if (!parent) {
        if (!warned_) Log::Warn("DragPanelCardMover: There is no Parent Transform");
        warned_ = true;
        return;
    }
    const float x = parent->localPosition().x;
    if (x == LastX) return;
    LastX = x;
    const float f = FractionAt(x);
    for (const Card& c : cards) {
        GameObject* part = c.part.get();
        if (!part) continue;
        // The floor keeps a zero duration from dividing by zero. A duration of 0.5 completes the
        // move at f = 0.5, while one of 2 stops halfway.
        const float move = std::min(1.f, f / std::max(c.positionDuration, 1e-4f));
        const float turn = std::min(1.f, f / std::max(c.rotationDuration, 1e-4f));
        part->transform.SetLocalPosition(c.startPos + (c.endPos - c.startPos) * move);
        Vector3 angles = part->transform.localEulerAngles();
        angles.z = c.startRotation + (c.endRotation - c.startRotation) * turn;
        part->transform.SetLocalEulerAngles(angles);
    }
}

}  // namespace kav
