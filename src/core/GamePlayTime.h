#pragma once
// GamePlayTime: the player's total play time, in whole seconds, kept under
// "GamePlayTime" in the encrypted store. Total play time is what is stored
// plus the whole seconds of real time since this session's mark; storing
// moves those whole seconds into the store and the mark forward by them.
//
// The behaviour lives on the long-lived managers' object: it stores the
// total when it starts, when the application goes to the background and when
// it quits (each followed by a save of the store). The objective tracker
// reads Total() to stamp an objective's ObjectiveStartTime.
//
// Process-wide; main thread only. Real time is the engine's
// realtimeSinceStartup (unscaled: slow motion and the fight's speed do not
// change it; a headless run counts its frames' real length).

#include <cstdint>

#include "platform/engine/Behaviour.h"

namespace kav {

class GamePlayTime : public Behaviour {
public:
    static constexpr const char* KEY = "GamePlayTime";

    /// Stored seconds plus the whole seconds since the session mark. A stored
    /// value below 0 (tampered) counts as 0.
    static std::int64_t Total();
    /// Adds the whole seconds since the mark to the stored value, moves the
    /// mark, and saves the store.
    static void Store();

protected:
    void Awake() override;
    void Start() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

private:
    static std::int64_t Stored();
    static std::int64_t WholeSecondsSinceMark();
    /// realtimeSinceStartup when play time was last added to the store.
    static double sessionMark_;
};

}  // namespace kav
