#pragma once
// MapMainHandler: the arena's own sounds — the eggs rising into the ring
// (1 s after the scene starts, and for every new endless opponent) and the
// thump of an egg landing on the floor, which steps through the arena's
// ground-hit clips in turn at volume 0.2 and a random pitch of 0.5 … 1.2.
//
// One per arena scene, reached through Singleton<MapMainHandler>. Clips are
// named as Audio finds them. Main thread only.

#include <string>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"

namespace kav {

class MapMainHandler : public Behaviour {
public:
    static constexpr float EGG_RISE_DELAY = 1.f;
    static constexpr float GROUND_HIT_VOLUME = 0.2f;
    static constexpr float GROUND_HIT_PITCH_MIN = 0.5f;
    static constexpr float GROUND_HIT_PITCH_MAX = 1.2f;

    std::string EggRiseEffect = "fx/egg_rise";
    std::vector<std::string> GroundHitEffect{"fx/ground_hit1", "fx/ground_hit2", "fx/ground_hit3"};
    int lastPlayed = 0;

    void PlayEggRiseEffect();
    /// The next ground-hit clip, heard where it happened.
    void PlayGroundHitEffect(Vector3 position);

protected:
    void Start() override;
};

}  // namespace kav
