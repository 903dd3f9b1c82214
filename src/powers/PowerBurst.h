#pragma once
// PowerBurst: a ring of light that grows and fades over `duration` seconds
// of game time from when it is played, then stays hidden until played again.
// Used for the chicken's burst and the bursts of the other powers.

#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"

namespace kav {

class MeshRenderer;

class PowerBurst : public Behaviour {
public:
    float duration = 0.8f;
    float startSize = 1.0f;
    float endSize = 5.0f;
    Color color = Color(1.0f, 0.85f, 0.25f, 0.9f);

    /// Starts the burst over from its first size.
    void Play();
    bool isPlaying() const { return playing_; }

protected:
    void OnEnable() override;
    void Update() override;

private:
    void Apply(float t);
    float elapsed_ = 0;
    bool playing_ = false;
};

}  // namespace kav
