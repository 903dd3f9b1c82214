#pragma once
// ObjectivesTabHost: what the objective cards and the level-up card need
// from the top bar that holds them — its objectives tab and the counters the
// reward icons fly to. The top bar implements it; tests use a fake.
//
// A host is a Behaviour (the cards keep a checked handle to it and stop
// calling it once it is destroyed). Main thread only.

#include "platform/engine/Math.h"

namespace kav {

class ObjectivesTabHost {
public:
    virtual ~ObjectivesTabHost() = default;

    /// Slides the objectives tab open or closed in `time` seconds; nothing
    /// when it is already so, or when it is to open while the level-up card
    /// is shown.
    virtual void OpenObjectivesTab(bool open, float time) = 0;
    /// Punches the objectives button to draw the eye.
    virtual void ShakeObjectiveTap() = 0;
    /// Where a flying energy (true) or gold (false) icon lands: the counter's
    /// point in canvas units (the interface root's coordinates, y up).
    virtual Vector2 FlyEndPos(bool energy) const = 0;
};

}  // namespace kav
