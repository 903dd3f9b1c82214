#pragma once
// Game time, read by behaviours. Set by the engine once per frame; inside
// FixedUpdate `deltaTime` is the physics step length.
//
// `timeScale` scales game time (the fight runs at 1.2, slow motion lower);
// `fixedDeltaTime` is the physics step in game seconds and may be changed at
// run time (slow motion shortens it with the time scale).

namespace kav {

class Time {
public:
    static float time;               ///< game seconds since start (scaled), at the start of this frame
    static float deltaTime;          ///< game seconds of this frame (scaled)
    static float unscaledDeltaTime;  ///< real seconds of this frame
    static float unscaledTime;       ///< real seconds since start
    static double realtimeSinceStartup;
    static float timeScale;
    static float fixedDeltaTime;
    static float maximumDeltaTime;   ///< a frame never advances game time by more than this (before scaling)
    static unsigned frameCount;
    static bool inFixedStep;

    static void Reset();
};

}  // namespace kav
