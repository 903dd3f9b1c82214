#pragma once
// LoadingArrowMover: the loading scene's indicator — four arrows that fill
// one after another. Arrow k fills from Delay k over DurationOfOne seconds,
// (now − start − Delay k) / DurationOfOne clamped to 0..1; Sound k plays at
// Delay k. The backdrop is made as wide as the screen (768 × width / height
// canvas units, whole-number division). Setting Reset starts the timing over;
// JustFillIt fills all four at once.
//
// Game seconds from the moment it starts. Main thread only.

#include <array>
#include <string>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"

namespace kav {

class UiSprite;

class LoadingArrowMover : public Behaviour {
public:
    std::array<Ref<UiSprite>, 4> Arrows{};  ///< Arrow1 … Arrow4
    Ref<UiSprite> Background;
    float Delay1 = 0, Delay2 = 0.25f, Delay3 = 0.5f, Delay4 = 0.75f;
    float DurationOfOne = 0.5f;
    /// Clip names of Sound1 … Sound4 (empty: silent).
    std::array<std::string, 4> Sounds{};
    bool Reset = false;
    float StartTime = 0;

    /// Fills every arrow now.
    void JustFillIt();
    /// Seconds from the start until the last arrow is full.
    float TotalDuration() const { return Delay4 + DurationOfOne; }
    /// The fill arrow `k` (0..3) has at `secondsSinceStart`.
    float FillAt(int k, float secondsSinceStart) const;

protected:
    void Start() override;
    void Update() override;

private:
    void Restart();
    Routine PlaySounds();
    float DelayOf(int k) const;

    bool filled_ = false;
    int soundRoutine_ = -1;
};

}  // namespace kav
