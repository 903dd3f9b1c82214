#pragma once
// BlackOutColliderCloser: an overlay of the menus (the info panel, a
// question, the store) that blocks the buttons behind it. Shown, it counts
// itself in BlackOutCount; hidden or destroyed, it counts itself out. After
// every change the registered buttons (CloseCollidersWithBlackOut) are
// switched on when no overlay is left and off otherwise.
//
// Each instance counts at most once, so the count is the number of overlays
// on screen: never below 0, and 0 in a freshly loaded scene (the old scene's
// overlays were destroyed with it).
//
// The back key: an overlay that closes on the back key takes it for the
// frame (TakeBackKey), so the screen behind does not act on the same press.
//
// Main thread only.

#include "platform/engine/Behaviour.h"

namespace kav {

class BlackOutColliderCloser : public Behaviour {
public:
    /// Overlays shown now.
    static int BlackOutCount;

    /// Switches every registered button on (count 0) or off.
    static void ApplyToColliders();
    /// Marks this frame's back-key press as used by an overlay.
    static void TakeBackKey();
    /// An overlay is up, or one used the back key in this frame.
    static bool BackKeyBlocked();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    bool counted_ = false;
};

}  // namespace kav
