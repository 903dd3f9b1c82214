#pragma once
// GameManager: the single manager of a fight arena scene, made anew with
// every load of the arena (once per round). It builds and dresses the two
// eggs, lifts them into the arena, starts the round 3.5 s after the load,
// runs the 90-second round clock and spawns endless opponents.

#include "platform/engine/Behaviour.h"

namespace kav {

class GameManager : public Behaviour {
public:
    /// True from the start of a round until the round ends; fight logic
    /// everywhere checks it.
    static bool GameInProgress;
};

}  // namespace kav
