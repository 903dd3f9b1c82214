/*
 * Turns the end of a drag into a spring that settles the carousel on one card. AttachSpring must
 * come first, as it supplies the panel to move and the row's measures. A press then records the
 * time and the panel's x, and the release derives a speed from them, picks a cell and starts the
 * spring.
 */
#include "menus/SnapPanel.h"

#include "platform/base/Log.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/ui/UiSpringMover.h"

#include <algorithm>
#include <cmath>

namespace kav {

void SnapPanel::AttachSpring(UiSpringMover* spring, float cellWidth, float offset, int cellCount) {
    spring_ = Ref<UiSpringMover>(spring);
    CellWidth = cellWidth;
    Offset = offset;
    CellCount = cellCount;
}

// Rounds the distance to the nearest cell, then lets a flick add or take one. With cells 300 wide,
// x −400 gives 1.83, so cell 1, or 2 after a fast drag to the left. cellWidth must not be zero; an
// empty row gives cell 0.
int SnapPanel::CellFor(float panelX, float speed, float cellWidth, int cellCount) {
    int cell = static_cast<int>(std::fabs(panelX) / cellWidth + 0.5f);
    if (speed > limitVelocity) ++cell;
    if (speed < -limitVelocity) --cell;
    // A carousel of any length: the last card there is, not a fixed eighth.
    return std::clamp(cell, 0, std::max(0, cellCount - 1));
}

void SnapPanel::OnUiPress(bool pressed) {
    if (pressed)
        Pressed(static_cast<float>(Time::realtimeSinceStartup));
    else
        Released(static_cast<float>(Time::realtimeSinceStartup));
}

void SnapPanel::Pressed(float time) {
    UiSpringMover* spring = spring_.get();
    if (!spring) {
        Log::Error("Error - No DraggablePanel : from {}", gameObject()->name);
        return;
    }
    // Set only once a spring is found, so a press without one leaves the release nothing to do.
    isPressed = true;
    pressTime = time;
    pressX = spring->gameObject()->transform.localPosition().x;
}

// The speed is the average over the whole press, positive when the panel moved left: from −300 to
// −400 in 0.2 s is 500 units a second.
void SnapPanel::Released(float time) {
    UiSpringMover* spring = spring_.get();
    if (!isPressed) return;
    // Cleared before the spring is checked, so a spring lost during the drag does not leave the
    // press pending.
    isPressed = false;
    if (!spring) {
        Log::Error("Error - No DraggablePanel : from {}", gameObject()->name);
        return;
    }
    const Vector3 at = spring->gameObject()->transform.localPosition();
    const float held = time - pressTime;
    // A press and release in the same instant has no speed (not a flick).
    const float speed = held > 0 ? (pressX - at.x) / held : 0;
    const int cell = CellFor(at.x, speed, CellWidth, CellCount);
    // Only x is snapped; y and z keep their present values.
    UiSpringMover::Begin(spring->gameObject(), {TargetX(cell, CellWidth, Offset), at.y, at.z}, SNAP_STRENGTH);
}

}  // namespace kav
